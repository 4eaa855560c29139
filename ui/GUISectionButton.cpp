/*
 * Ties the button's click to section navigation through a handle, so a click after this component
 * is gone does nothing.
 */
#include "ui/GUISectionButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

void GUISectionButton::Start() {
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) return;
    button->onClick.AddListener([self = engine::Handle<GUISectionButton>(this)](const engine::ui::PointerEvent&) {
        if (self) self->OnClick();
    });
}
