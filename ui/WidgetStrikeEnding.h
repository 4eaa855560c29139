#pragma once
// The moment between the end of the fight and the results (section
// StrikeEnding): the HUD is gone and the far camera's finishing shot plays
// under an empty layer that fades with the screen.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetStrikeEnding : public MenuWidget {
public:
    engine::Handle<engine::ui::Panel> contMain;

    void Update() override;
};
