#pragma once
// Shows what is typed into a text field, fixed for right-to-left display, in
// a label of its own.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class GUIInput : public engine::Component {
public:
    engine::Handle<engine::ui::InputField> input;
    engine::Handle<engine::ui::Label> lblDisplay;

    /// Listens to the field's changes.
    void Start() override;
    /// Copies the field's value through LangFix into the label.
    void ShowText();
};
