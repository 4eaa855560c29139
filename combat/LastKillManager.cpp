/*
 * Plays a slow-motion camera shot of a dying unit. StartEffect hands over to the instance that
 * Awake registered; Begin picks a placement and curves and sets the end time; FixedUpdate then
 * derives the progress from unscaled time, bends the time scale, places the camera and applies
 * zoom and swing. A negative m_endTime means that no effect is pending. The time scale and physics
 * step are global, so OnDisable restores them if the component goes away in mid-effect.
 */
#include "combat/LastKillManager.h"

#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/Instrument.h"
#include "combat/Player.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace {

int PickIndex(size_t count) {
    // Index 0 of an empty list is out of range, so EvaluateOr returns its neutral fallback: zoom
    // 1, swing 0.
    if (count == 0) return 0;
    return combat::FxRandom().Range(0, static_cast<int>(count) - 1);
}

float EvaluateOr(const std::vector<engine::AnimationCurve>& curves, int index, float t, float fallback) {
    if (index < 0 || static_cast<size_t>(index) >= curves.size()) return fallback;
    return curves[static_cast<size_t>(index)].Evaluate(t);
}

} // namespace

void LastKillManager::Awake() {
    Me = this;
    if (!LastKillCamera) {
        engine::GameObject* go = engine::GameObject::Create("LastKillCamera", gameObject());
        auto* cam = go->AddComponent<engine::Camera>();
        // Drawn over the player's view while it runs.
        cam->depth = 10.0f;
        LastKillCamera = cam;
    }
    // Taken before any effect runs, because FixedUpdate overwrites the camera's own field of view.
    // It serves as the base when there is no fighter camera.
    m_baseFov = LastKillCamera->fieldOfView;
    LastKillCamera->gameObject()->SetActive(false);
}

void LastKillManager::OnDestroy() {
    // An instance that has already been replaced must not clear its successor's registration.
    if (Me == this) Me = nullptr;
}

void LastKillManager::OnDisable() {
    // A mission left in slow motion must not leave the next one slow or stepping too often.
    engine::Time::timeScale = 1.0f;
    engine::Time::fixedDeltaTime = kBaseFixedDeltaTime;
    m_endTime = -1;
    if (LastKillCamera && LastKillCamera->gameObject()->activeSelf()) LastKillCamera->gameObject()->SetActive(false);
}

void LastKillManager::StartEffect(Instrument* goalBody, engine::Handle<engine::Camera> fighterCamera) {
    if (!Me) {
        engine::Log::Warning("LastKillManager: no last-kill camera in this scene");
        return;
    }
    Me->Begin(goalBody, std::move(fighterCamera));
}

// Turns false as soon as the end time passes, although time scale and camera are restored only by
// the next FixedUpdate.
bool LastKillManager::IsRunning() const { return m_endTime >= 0 && engine::Time::unscaledTime < m_endTime; }

engine::Camera* LastKillManager::FighterCamera() const {
    if (m_fighterCamera) return m_fighterCamera.Get();
    if (Player::Me && Player::Me->PlayerCamera) return Player::Me->PlayerCamera.Get();
    return nullptr;
}

void LastKillManager::Begin(Instrument* goalBody, engine::Handle<engine::Camera> fighterCamera) {
    if (!goalBody || !LastKillCamera) return;
    m_effect = static_cast<Effect>(combat::FxRandom().Range(0, 2));
    m_goal = goalBody;
    m_fighterCamera = std::move(fighterCamera);
    m_endTime = engine::Time::unscaledTime + std::max(AnimationDuration, 0.0f);
    // FrontPos chooses its position only in this call, and placing the camera before it is
    // activated keeps it from showing its old position.
    Place(true);
    m_fovCurve = PickIndex(CameraFOVAnimations.size());
    m_xCurve = PickIndex(CameraXAngleAnimations.size());
    m_yCurve = PickIndex(CameraYAngleAnimations.size());
    LastKillCamera->gameObject()->SetActive(true);
}

bool LastKillManager::Place(bool atStart) {
    Instrument* goal = m_goal.Get();
    if (!goal) return false;
    engine::Transform* cam = LastKillCamera->transform();
    const engine::Vector3 p = goal->transform()->position();
    switch (m_effect) {
    case Effect::EnemyPlayer: {
        // 30 units beyond the victim, on the line from a point behind the player.
        Instrument* player = Battlefield::LocalPlayer.Get();
        if (!player) break;
        const engine::Transform* pt = player->transform();
        // With the player at the origin facing +z and the victim at z = 100, this point is z = -50
        // and the camera goes to z = 130, looking back past the victim towards the player.
        const engine::Vector3 q = pt->position() - pt->forward() * 50.0f;
        engine::Vector3 away = p - q;
        away = away.magnitude() > 1e-5f ? away.normalized() : engine::Vector3::back;
        cam->SetPosition(p + away * 30.0f);
        break;
    }
    case Effect::FrontPos:
        if (atStart) {
            engine::RandomSource& rng = combat::FxRandom();
            // Seconds of flight ahead of the victim: at speed 40 and u = 2 the camera waits 80
            // units in front, plus the jitter, which never lowers it. Later steps only turn it to
            // follow.
            const float u = rng.Range(1.0f, 5.0f);
            const engine::Vector3 jitter(20.0f * rng.Range(-1.0f, 1.0f), 20.0f * rng.Range(0.0f, 1.0f),
                                         20.0f * rng.Range(-1.0f, 1.0f));
            cam->SetPosition(p + goal->transform()->forward() * (goal->Speed * u) + jitter);
        }
        break;
    case Effect::BackOfPlane:
        if (engine::Camera* fc = FighterCamera()) cam->SetPosition(fc->transform()->position());
        break;
    }
    if ((p - cam->position()).magnitude() > 1e-5f) cam->LookAt(p);
    return true;
}

void LastKillManager::ApplyTimeScale(float t) {
    const float scale = std::max(TimeScaleAnimation.Evaluate(t), 0.0f);
    engine::Time::timeScale = scale;
    // Steps shrink with game time, so physics keeps running 50 times a real second.
    engine::Time::fixedDeltaTime = kBaseFixedDeltaTime * (scale > 0.0f ? scale : 1.0f);
}

void LastKillManager::FixedUpdate() {
    if (m_endTime < 0 || !LastKillCamera) return;
    const double now = engine::Time::unscaledTime;
    if (now >= m_endTime) {
        // The end: time follows the curve's end (1 by the scene's contract) and the camera goes.
        ApplyTimeScale(1.0f);
        m_endTime = -1;
        if (LastKillCamera->gameObject()->activeSelf()) LastKillCamera->gameObject()->SetActive(false);
        return;
    }
    const float duration = std::max(AnimationDuration, 1e-6f);
    // With a duration of 3 and 0.75 seconds left, progress is 0.75.
    const float t = std::clamp(1.0f - static_cast<float>(m_endTime - now) / duration, 0.0f, 1.0f);
    ApplyTimeScale(t);
    // A victim already gone leaves the camera where it was.
    if (!Place(false)) return;
    const engine::Camera* fc = FighterCamera();
    const float fov = fc ? fc->fieldOfView : m_baseFov;
    // Multiplies the fighter camera's view rather than this camera's last value, so the zoom does
    // not compound from step to step: 60 degrees at factor 0.6 gives 36.
    LastKillCamera->fieldOfView = fov * EvaluateOr(CameraFOVAnimations, m_fovCurve, t, 1.0f);
    // Must follow Place, whose LookAt aims the camera afresh; the swing is then an offset from
    // that aim, not a growing turn. A factor of -1 gives -5 degrees at the default MaxAngle.
    LastKillCamera->transform()->Rotate(engine::Vector3(EvaluateOr(CameraXAngleAnimations, m_xCurve, t, 0.0f) * MaxAngle,
                                                        EvaluateOr(CameraYAngleAnimations, m_yCurve, t, 0.0f) * MaxAngle,
                                                        0.0f));
}
