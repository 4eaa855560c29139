/*
 * Turns touches and the phone's acceleration into axis values in each component's Update. Both
 * pads scan the frame's touches for one that begins on them, follow it by finger id, and release
 * it when it ends, is cancelled or drops out of the list. The look pad works from the finger's
 * movement since the last step, the stick from its offset to the centre. Outside Strike mode both
 * pads keep their axes at zero. The tilt reader compares the present acceleration with a stored
 * calibration.
 */
#include "combat/InputControlsPads.h"

#include "core/GameMode.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

using engine::Input;
using engine::Mathf;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {
bool InStrike() {
    return GameModeState::Current == GameMODE::Strike;
}
const engine::Touch* FindTouch(int fingerId) {
    for (const engine::Touch& t : Input::touches())
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}
} // namespace

// ---- look pad ----

void GUILookTouchPad::Start() {
    // Drags are measured on a 960-pixel-wide screen whatever the real width.
    Sensitivity = Sensitivity * 960.0f / static_cast<float>(std::max(1, engine::Screen::width));
}

void GUILookTouchPad::OnEnable() {
    AxisX = AxisY = 0;
    IsTouched = false;
    FingerId = -1;
}

bool GUILookTouchPad::Contains(Vector2 p) const {
    if (AreaMax.x <= AreaMin.x || AreaMax.y <= AreaMin.y) return true;
    return p.x >= AreaMin.x && p.x <= AreaMax.x && p.y >= AreaMin.y && p.y <= AreaMax.y;
}

// If several touches begin on the pad in one frame, the last one listed is followed. PrevPosition
// starts at that touch, so putting a finger down is not itself a drag.
void GUILookTouchPad::OnPress(bool pressed) {
    IsTouched = pressed;
    for (const engine::Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && Contains(t.position)) {
            FingerId = t.fingerId;
            PrevPosition = t.position;
        }
}

void GUILookTouchPad::Drag(Vector2 position) {
    // The curve takes only the size of the drag, so the sign is put back afterwards: with the
    // default curve a scaled drag of -20 gives -0.5.
    auto f = [this](float v) { return v == 0 ? 0.0f : Mathf::Sign(v) * curve.Evaluate(std::fabs(v)); };
    const Vector2 delta = (position - PrevPosition) * (SettingSensitivity * Sensitivity);
    // The blend fraction is 1 / Smoothing, unclamped: the scene picks a value above 1.
    AxisX = AxisX + (f(delta.x) - AxisX) / Smoothing;
    AxisY = AxisY + (f(delta.y) - AxisY) / Smoothing;
    // A finger held still gives a zero delta next frame, so with Smoothing above 1 the axes sink
    // back towards 0.
    PrevPosition = position;
}

void GUILookTouchPad::Update() {
    // The pad's own press and release: a touch beginning inside it, the tracked finger lifting.
    bool began = false;
    for (const engine::Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && Contains(t.position)) began = true;
    // A new touch takes over even while another finger is followed; the lookup below must come
    // after this, as OnPress stores the new id.
    if (began) OnPress(true);
    const engine::Touch* finger = IsTouched ? FindTouch(FingerId) : nullptr;
    if (IsTouched &&
        (!finger || finger->phase == TouchPhase::Ended || finger->phase == TouchPhase::Canceled)) {
        if (finger) Drag(finger->position);
        OnPress(false);
    }
    if (!IsTouched || !InStrike()) {
        AxisX = AxisY = 0;
        return;
    }
    Drag(finger ? finger->position : Vector2());
}

// ---- stick pad ----

void GUIMoveTouchPad::Start() {
    if (PxRadiusWalk <= 0) PxRadiusWalk = 1;
    KnobPosition = Center;
}

void GUIMoveTouchPad::OnEnable() {
    AxisX = AxisY = NewAxisX = NewAxisY = 0;
    IsTouched = false;
    FingerId = -1;
    KnobPosition = Center;
}

void GUIMoveTouchPad::OnPress(bool pressed) {
    IsTouched = pressed;
    float best = -1;
    for (const engine::Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began) continue;
        const float d = (t.position - Center).sqrMagnitude();
        if (best < 0 || d < best) {
            best = d;
            FingerId = t.fingerId;
        }
    }
    if (!pressed) {
        // The targets drop at once; the axes follow at the pad's sharpness.
        NewAxisX = NewAxisY = 0;
        KnobPosition = Center;
    }
}

void GUIMoveTouchPad::Track(Vector2 position) {
    const Vector2 offset = position - Center;
    const float r = Radius();
    // Only the drawn knob stops at the rim. With radius 100 and the finger 150 pixels to the
    // right, the knob sits 100 out while the curve is read at 1.5.
    KnobPosition = offset.magnitude() > r ? Center + offset.normalized() * r : position;
    NewAxisX = Distribution.Evaluate(offset.x / r);
    NewAxisY = Distribution.Evaluate(offset.y / r);
}

void GUIMoveTouchPad::Blend(float frameTime, bool inStrike) {
    if (!inStrike) {
        AxisX = AxisY = 0;
        return;
    }
    // Sharpness 10 and a 0.02 s frame close a fifth of the gap; the clamp makes a long frame land
    // on the target instead of passing it.
    const float k = Mathf::Clamp(Sharpness * frameTime, 0.0f, 1.0f);
    AxisX = (AxisX + (NewAxisX - AxisX) * k) * XScale;
    AxisY = (AxisY + (NewAxisY - AxisY) * k) * YScale;
}

void GUIMoveTouchPad::Update() {
    bool began = false;
    // A press may begin up to half a radius outside the rim. Unlike on the look pad, a second
    // finger cannot take the stick from the first.
    for (const engine::Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && (t.position - Center).magnitude() <= Radius() * 1.5f)
            began = true;
    if (began && !IsTouched) OnPress(true);
    if (IsTouched) {
        const engine::Touch* finger = FindTouch(FingerId);
        if (!finger || finger->phase == TouchPhase::Ended || finger->phase == TouchPhase::Canceled)
            OnPress(false);
        else
            Track(finger->position);
    }
    Blend(engine::Time::deltaTime, InStrike());
}

// ---- tilt ----

void Accelometer::Calibrate() {
    Calibration = Input::acceleration();
    Calibrated = true;
}

void Accelometer::Read(const Vector3& g) {
    using engine::Quaternion;
    const Quaternion gravity = Quaternion::LookRotation(Calibration, Vector3::up);
    // Held flat or upright, looking along g with world up would flip: use -forward as up there.
    const Vector3 up = std::fabs(g.y) >= 0.94f ? -Vector3::forward : Vector3::up;
    const Quaternion mobile = Quaternion::LookRotation(g, up);
    const Vector3 e = (Quaternion::Inverse(gravity) * mobile).eulerAngles();
    // Brings angles above 180 to their negative equivalent: 350 becomes -10, which reads as about
    // 0.22 after the division and sign change.
    auto wrap = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    AccH = -Mathf::Clamp(wrap(e.y) / 45.0f, -1.0f, 1.0f);
    AccV = -Mathf::Clamp(wrap(e.x) / 45.0f, -1.0f, 1.0f);
}

void Accelometer::Update() {
    if (!Calibrated) Calibrate();
    Read(Input::acceleration());
}
