#pragma once
// A button: a sprite with a look per state, and click, press and release
// events that carry the pointer. A press captures the button: the release
// comes to it wherever the pointer is let go, and a click only when that is
// still over it. A disabled button lets presses through to what lies below.
#include "engine/ui/Event.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ButtonState { Normal, Hover, Pressed, Disabled };

class Button : public Sprite {
public:
    Button();

    /// Sprites of the other states; empty keeps `spriteName`.
    std::string hoverSprite, pressedSprite, disabledSprite;
    Color normalColor = Color::white;
    Color hoverColor{0.86f, 0.93f, 1.0f, 1.0f};
    Color pressedColor{0.68f, 0.74f, 0.82f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.58f, 0.8f};
    bool interactable = true;

    Event<const PointerEvent&> onClick;
    Event<const PointerEvent&> onPress;
    Event<const PointerEvent&> onRelease;

    ButtonState state() const;
    void SetInteractable(bool value) { interactable = value; }
    bool isPressed() const { return m_pressed > 0; }

    const char* Kind() const override { return "Button"; }
    std::string InspectText() const override;
    void Populate(DrawContext& dc) override;

    bool AcceptsPointer() const override { return raycastTarget && interactable; }
    void OnPointerEnter(const PointerEvent&) override { m_hover = true; }
    void OnPointerExit(const PointerEvent&) override { m_hover = false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    bool IsSelectable() const override { return interactable && raycastTarget; }
    void OnSelect(bool selected) override { m_focused = selected; }
    void OnSubmit() override;

protected:
    void OnDisable() override;

private:
    int m_pressed = 0;
    bool m_hover = false;
    bool m_focused = false;
};

} // namespace engine::ui
