/*
 * Mirrors a text field into a label, with each change passed through LangFix; the field itself
 * keeps the raw text.
 */
#include "ui/GUIInput.h"

#include "engine/Object.h"
#include "ui/GUIManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

void GUIInput::Start() {
    if (!input) return;
    // The listener holds a handle, not a bare pointer, so it can tell when this component is gone.
    input->onChange.AddListener([self = engine::Handle<GUIInput>(this)](const std::string&) {
        if (self) self->ShowText();
    });
}

void GUIInput::ShowText() {
    if (input && lblDisplay) lblDisplay->text = GUIManager::LangFix(input->value);
}
