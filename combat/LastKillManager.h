#pragma once
// The decisive kill seen again: a camera of its own shows the victim's death in
// slow motion for a fixed stretch of real time, from one of three placements,
// with a zoom and a small swing. Game time bends with a curve while the mission
// goes on underneath; the physics step shrinks with it so physics keeps its
// real-time rate.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/AnimationCurve.h"

#include <vector>

class Instrument;
namespace engine {
class Camera;
} // namespace engine

class LastKillManager : public engine::Component {
public:
    /// Where the effect camera stands.
    enum class Effect { BackOfPlane = 0, FrontPos = 1, EnemyPlayer = 2 };

    static inline LastKillManager* Me = nullptr;

    /// The physics step outside slow motion.
    static constexpr float kBaseFixedDeltaTime = 0.02f;

    // ---- scene values ----
    /// The effect camera; its object is active only while the effect runs (made in Awake when unset).
    engine::Handle<engine::Camera> LastKillCamera;
    /// Game time scale over the effect's progress 0..1; it should end at 1.
    engine::AnimationCurve TimeScaleAnimation{{0.0f, 1.0f}, {0.08f, 0.2f}, {0.75f, 0.2f}, {1.0f, 1.0f}};
    /// Zoom factors over progress; one is picked per effect.
    std::vector<engine::AnimationCurve> CameraFOVAnimations{engine::AnimationCurve::EaseInOut(0, 1.0f, 1, 0.6f),
                                                            engine::AnimationCurve::EaseInOut(0, 0.7f, 1, 1.1f)};
    /// Swing factors over progress about the camera's own x axis; one is picked per effect.
    std::vector<engine::AnimationCurve> CameraXAngleAnimations{engine::AnimationCurve::EaseInOut(0, -1, 1, 1),
                                                               engine::AnimationCurve::EaseInOut(0, 1, 1, -0.5f)};
    /// Swing factors over progress about the camera's own y axis; one is picked per effect.
    std::vector<engine::AnimationCurve> CameraYAngleAnimations{engine::AnimationCurve::EaseInOut(0, 1, 1, -1),
                                                               engine::AnimationCurve::EaseInOut(0, -1, 1, 1),
                                                               engine::AnimationCurve::Constant(0, 1, 0)};
    /// Degrees per unit of swing factor.
    float MaxAngle = 5;
    /// Seconds of real (unscaled) time the effect lasts.
    float AnimationDuration = 3;
    /// Kept for the scene; the effect does not use it.
    engine::AnimationCurve CameraAnimation;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts (or restarts) the effect on the dying unit. `fighterCamera` is the player's
    /// fighter camera; empty, the local player's own camera is used.
    static void StartEffect(Instrument* goalBody, engine::Handle<engine::Camera> fighterCamera = {});

    /// Whether the effect runs (from the start until its end time).
    bool IsRunning() const;
    Effect Placement() const { return m_effect; }
    /// The curves the running effect uses: zoom, swing x, swing y.
    int FovCurve() const { return m_fovCurve; }
    int XCurve() const { return m_xCurve; }
    int YCurve() const { return m_yCurve; }

private:
    void Begin(Instrument* goalBody, engine::Handle<engine::Camera> fighterCamera);
    /// Puts the camera where the placement says (FrontPos only at the start), looking at the
    /// victim; false when the victim is gone.
    bool Place(bool atStart);
    /// The time scale and the physics step for progress t.
    void ApplyTimeScale(float t);
    engine::Camera* FighterCamera() const;

    double m_endTime = -1;
    float m_baseFov = 60.0f;
    engine::Handle<Instrument> m_goal;
    engine::Handle<engine::Camera> m_fighterCamera;
    Effect m_effect = Effect::BackOfPlane;
    int m_fovCurve = 0;
    int m_xCurve = 0;
    int m_yCurve = 0;
};
