#pragma once
// Bars: a progress bar shows a value (values above 1 are kept and show full);
// a slider is a bar the player drags, with a change event.
#include "engine/ui/Event.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

enum class BarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class ProgressBar : public Widget {
public:
    ProgressBar();

    std::string backSprite = "bar back";
    std::string fillSprite = "bar fill";
    Color backColor = Color::white;
    Color fillColor = Color::white;
    float value = 0.0f;
    BarDirection direction = BarDirection::LeftToRight;
    /// Space between the back's edge and the fill, in interface units.
    float fillInset = 3.0f;

    /// The share drawn: the value within 0..1 (NaN shows empty).
    float shownValue() const;
    /// The fill's rectangle in local space.
    Rect FillRect() const;

    const char* Kind() const override { return "ProgressBar"; }
    std::string InspectText() const override;
    void Populate(DrawContext& dc) override;
};

class Slider : public ProgressBar {
public:
    Slider();

    std::string thumbSprite = "slider thumb";
    Vector2 thumbSize{40.0f, 40.0f};
    /// Values snap to this many steps from 0 to 1 (0: no snapping).
    int numberOfSteps = 0;
    /// Change of value for one left or right press of the keyboard or game pad.
    float keyStep = 0.05f;
    Event<float> onValueChanged;

    /// Sets the value (clamped to 0..1 and snapped); notifies listeners when it changed.
    void SetValue(float v, bool notify = true);

    const char* Kind() const override { return "Slider"; }
    void Populate(DrawContext& dc) override;
    void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e.position); }
    bool WantsDrag() const override { return true; }
    void OnDrag(const PointerEvent& e) override { SetFromPointer(e.position); }
    bool IsSelectable() const override { return raycastTarget; }
    void OnSelect(bool selected) override { m_focused = selected; }
    bool OnNavigate(Vector2 direction) override;

private:
    void SetFromPointer(Vector2 screen);
    bool m_focused = false;
};

} // namespace engine::ui
