/*
 * Turns pointer events into tap and drag calls on GUIManager. The pointer handlers only record
 * positions and times, apart from the tap, which is sent on release; Update compares positions
 * once a frame and sends the drag calls. A drag outlives the release: it glides until the smoothed
 * axis has faded, and only then ends.
 */
#include "ui/GUIFreeTouch.h"

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "ui/GUIManager.h"

#include <algorithm>

namespace {
engine::Vector3 At(engine::Vector2 p) { return engine::Vector3(p.x, p.y, 0); }
float SqrLength(engine::Vector2 v) { return v.x * v.x + v.y * v.y; }
} // namespace

GUIFreeTouch::GUIFreeTouch() { raycastTarget = true; }

void GUIFreeTouch::OnPointerDown(const engine::ui::PointerEvent& e) {
    m_touched = true;
    m_pressTime = engine::Time::realtimeSinceStartup;
    // Both positions start at the press point, so the jump from the previous touch is not taken
    // for a drag.
    m_position = m_previous = e.position;
}

void GUIFreeTouch::OnPointerUp(const engine::ui::PointerEvent& e) {
    m_touched = false;
    const bool quick = engine::Time::realtimeSinceStartup - m_pressTime < TapDuration;
    // A finger rarely stays quite still, so a short press that moved still counts as a tap if the
    // last smoothed step was under about 0.14, some 1.4 pixels on a 960-pixel screen.
    if (quick && (!m_dragging || SqrLength(SmoothAxis) < 0.02f) && GUIManager::Me) GUIManager::Me->FreeTouch_Tap(At(e.position));
    // The exact movement stops at once on release, while SmoothAxis is left for Update to fade.
    ExactDelta = {};
}

void GUIFreeTouch::Update() {
    GUIManager* nav = GUIManager::Me;
    if (m_touched) {
        ExactDelta = m_position - m_previous;
        m_previous = m_position;
        // Measured on a 960-pixel-wide screen, so a drag turns as far on any screen.
        const float scale = Sensitivity * 960.0f / static_cast<float>(std::max(1, engine::Screen::width));
        // With the default sensitivity, 20 pixels on a 1920-pixel screen give 1.0, the same as 10
        // pixels on a 960-pixel one.
        SmoothAxis = ExactDelta * scale;
        if (!m_dragging && SqrLength(ExactDelta) > 0) {
            m_dragging = true;
            if (nav) nav->FreeTouch_BeginMove(At(m_position));
        }
    } else if (m_dragging) {
        // At 60 frames a second and Smoothing 6 each frame takes away a sixth of the axis. The
        // clamp makes a long frame stop the glide instead of reversing it.
        const float t = engine::Mathf::Clamp01(60.0f / Smoothing * engine::Time::unscaledDeltaTime);
        SmoothAxis = SmoothAxis * (1.0f - t);
        if (SqrLength(SmoothAxis) < 0.01f) {
            m_dragging = false;
            SmoothAxis = {};
            if (nav) nav->FreeTouch_EndMove(At(m_position));
            // Returns so that no move follows the end of the drag.
            return;
        }
    }
    if (m_dragging && nav) nav->FreeTouch_Move(SmoothAxis, ExactDelta, At(m_position));
}
