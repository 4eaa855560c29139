#pragma once
// The edge arrows beside a horizontal scroll view: both hide when everything
// fits; otherwise each shows while there is more to see on its side.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class GUIScrollViewAdditional : public engine::Component {
public:
    engine::Handle<engine::ui::ScrollBar> scrollBar;
    engine::Handle<engine::GameObject> objLeft;
    engine::Handle<engine::GameObject> objRight;

    void Update() override;
};
