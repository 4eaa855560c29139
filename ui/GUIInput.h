#pragma once
// Shows what is typed into a text field, fixed for right-to-left display, in
// a label of its own.
#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/MenuWidget.h"

class GUIInput : public engine::Component {
public:
    engine::Handle<MenuInputField> input;
    engine::Handle<MenuLabel> lblDisplay;

    /// Bound to the field's change: copies its value through LangFix into the label.
    void ShowText();
};
