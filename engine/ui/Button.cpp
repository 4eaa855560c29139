/*
 * Chooses a button's sprite and tint from its press, hover and focus state, and passes pointer and
 * submit input on as events. The pointer handlers update the state, and Populate works it out
 * afresh for each draw.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

Button::Button() {
    raycastTarget = true;
    type = SpriteType::Sliced;
    sizeDelta = {200, 64};
}

ButtonState Button::state() const {
    if (!interactable) return ButtonState::Disabled;
    // A press dragged off the button stops looking pressed, though it is still counted.
    if (m_pressed > 0 && m_hover) return ButtonState::Pressed;
    if (m_hover || m_focused) return ButtonState::Hover;
    return ButtonState::Normal;
}

std::string Button::InspectText() const {
    // Indexed by the enum's value, so the order must match ButtonState.
    static const char* const kNames[] = {"normal", "hover", "pressed", "disabled"};
    return std::string("state=") + kNames[static_cast<int>(state())];
}

void Button::Populate(DrawContext& dc) {
    const std::string* name = &spriteName;
    Color tint = normalColor;
    switch (state()) {
    case ButtonState::Normal:
        break;
    case ButtonState::Hover:
        if (!hoverSprite.empty()) name = &hoverSprite;
        tint = hoverColor;
        break;
    case ButtonState::Pressed:
        if (!pressedSprite.empty()) name = &pressedSprite;
        tint = pressedColor;
        break;
    case ButtonState::Disabled:
        if (!disabledSprite.empty()) name = &disabledSprite;
        tint = disabledColor;
        break;
    }
    tint = Color(tint.r * color.r, tint.g * color.g, tint.b * color.b, tint.a * color.a);
    DrawNamed(dc, *name, tint);
}

void Button::OnPointerDown(const PointerEvent& e) {
    // A count rather than a flag: with two fingers down, lifting one leaves the button pressed.
    ++m_pressed;
    m_hover = true;
    onPress.Invoke(e);
}

void Button::OnPointerUp(const PointerEvent& e) {
    // OnDisable may have zeroed the count during a press, and the late release must not make it
    // negative.
    if (m_pressed > 0) --m_pressed;
    onRelease.Invoke(e);
}

void Button::OnPointerClick(const PointerEvent& e) { onClick.Invoke(e); }

void Button::OnSubmit() {
    if (!interactable) return;
    PointerEvent e;
    e.fingerId = -1;
    e.position = e.pressPosition = screenRect().center();
    // Listeners get the full sequence of a tap, but m_pressed stays untouched.
    onPress.Invoke(e);
    onRelease.Invoke(e);
    onClick.Invoke(e);
}

void Button::OnDisable() {
    Sprite::OnDisable();
    m_pressed = 0;
    m_hover = false;
    m_focused = false;
}

} // namespace engine::ui
