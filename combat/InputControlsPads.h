#pragma once
// The touch pads and the tilt reader behind the phone's input methods. Each reads
// engine::Input itself; the interface layer only draws them (knob, rim, background).
#include "engine/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// Drag anywhere on the pad to look and steer: the finger's movement per frame drives the axes.
class GUILookTouchPad : public engine::Component {
public:
    float Sensitivity = 2;
    /// Blend divisor of the axes per frame; values below 1 overshoot, so scenes choose above 1.
    float Smoothing = 0.1f;
    /// The settings' three-level sensitivity switch.
    float SettingSensitivity = 1;
    /// Axis over the absolute drag (normalised pixels per frame).
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 40, 1);
    /// Screen rectangle of the pad in pixels (min, max); an empty one is the whole screen.
    engine::Vector2 AreaMin, AreaMax;

    float AxisX = 0, AxisY = 0;
    bool IsTouched = false;
    int FingerId = -1;
    engine::Vector2 PrevPosition;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    /// The pad's press event: pressed or released; takes the touches that began this frame.
    void OnPress(bool pressed);
    /// One frame's drag step: the finger is at `position` (also for tests).
    void Drag(engine::Vector2 position);

private:
    bool Contains(engine::Vector2 p) const;
};

/// The on-screen stick: the knob follows the finger up to the rim; the axes follow the offset.
class GUIMoveTouchPad : public engine::Component {
public:
    float XScale = 1, YScale = 1;
    /// Axis over the offset in radii (the offset is not limited to the rim).
    engine::AnimationCurve Distribution = engine::AnimationCurve::Linear(-1, -1, 1, 1);
    /// Blend rate of the axes towards their targets, per second.
    float Sharpness = 1;
    /// Pad centre in screen pixels and the rim's distance from it.
    engine::Vector2 Center{160, 160};
    float PxRadiusWalk = 1;

    float AxisX = 0, AxisY = 0;
    float NewAxisX = 0, NewAxisY = 0;
    bool IsTouched = false;
    int FingerId = -1;
    /// Where the knob is drawn, in screen pixels.
    engine::Vector2 KnobPosition;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnPress(bool pressed);
    /// The finger is at `position` this frame.
    void Track(engine::Vector2 position);
    /// The per-frame blend of the axes towards the targets (outside a fight both rest at 0).
    void Blend(float frameTime, bool inStrike);

    float Radius() const { return PxRadiusWalk > 0 ? PxRadiusWalk : 1.0f; }
};

/// The phone's tilt away from the calibrated attitude: 45 degrees give full deflection.
class Accelometer : public engine::Component {
public:
    engine::Vector3 Calibration{0, -1, 0};
    float AccH = 0, AccV = 0;
    bool Calibrated = false;

    void Update() override;
    /// The present acceleration vector becomes the neutral attitude.
    void Calibrate();
    /// Readings for the acceleration vector `g` against the calibration.
    void Read(const engine::Vector3& g);
};
