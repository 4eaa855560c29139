#pragma once
// The hangar's touch area, behind every screen: what a finger or the mouse does
// on the open hangar (not on a button) goes to the navigator as gestures, which
// turn the hangar camera or move the mission map: a short press is a tap, a
// drag reports its smoothed movement every frame and fades out after release.
#include "engine/math/Vector2.h"
#include "engine/ui/Widget.h"

#include <functional>

class GUIFreeTouch : public engine::ui::Widget {
public:
    /// A press shorter than this is a tap (seconds of real time).
    float TapDuration = 0.125f;
    /// Smoothed axis per pixel of drag, on a 960-pixel-wide screen.
    float Sensitivity = 0.1f;
    /// The higher, the longer a drag glides on after release.
    float Smoothing = 6.0f;

    engine::Vector2 SmoothAxis;
    engine::Vector2 ExactDelta;
    bool Dragging() const { return m_dragging; }

    GUIFreeTouch();
    void Update() override;

    const char* Kind() const override { return "FreeTouch"; }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;
    void OnDrag(const engine::ui::PointerEvent& e) override { m_position = e.position; }

private:
    bool m_touched = false;
    bool m_dragging = false;
    double m_pressTime = 0;
    engine::Vector2 m_position, m_previous;
};
