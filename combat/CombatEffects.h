#pragma once
// The small components of effect and weapon models: an effect's drift and sound,
// timed hiding and removal, muzzle flashes, a curve-driven camera wobble, the
// trail reset of the player's fighter, and the smoke and fire of a damaged unit.
// They follow the fight and never change it; random draws use the effects' stream.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioFwd.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Animator.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
} // namespace engine

class Instrument;

/// On every effect template: its drift and the sound it plays once.
class SpecialEffectSample : public engine::Component {
public:
    /// Drift in world units per second, set at spawn.
    engine::Vector3 Velocity;
    /// Set at spawn; scales the sound.
    float Volume = 1;
    float SoundProbabality = 1;
    /// Alternative sounds, one picked at random.
    std::vector<engine::AudioClipPtr> Clips;

    void Start() override;
    void FixedUpdate() override;
};

/// Hides itself `LifeTime` seconds after each time it is shown.
class ImpactEffect : public engine::Component {
public:
    float LifeTime = 1;
    void OnEnable() override;

private:
    engine::Routine HideLater(float seconds);
};

/// Destroys its object `LifeTime` seconds after its first frame.
class ExplosionEffect : public engine::Component {
public:
    float LifeTime = 1;
    void Start() override;
};

/// Counts `LifeTime` down by the frame time after each show, then hides itself.
class DisableLater : public engine::Component {
public:
    float LifeTime = 1;
    void OnEnable() override { m_left = LifeTime; }
    void Update() override;

private:
    float m_left = 0;
};

/// An AI gun's flash: a random twist, sometimes a puff of smoke, gone after `FlashLifeTime`.
class MuzzleFlashBot : public engine::Component {
public:
    float FlashLifeTime = 0.1f;
    engine::Handle<engine::GameObject> SmokeObj;

    void OnEnable() override;
    void Update() override;

private:
    float m_shown = 0;
};

/// The player's gun flash, barrel glow and the smoke after a long burst.
class MuzzleFlashPlayer : public engine::Component {
public:
    float RapidFiringDuration = 5;
    float SmokeDelay = 0.3f;
    std::shared_ptr<engine::Material> GunMaterial;
    engine::AnimationCurve LightCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float GraphTimeMultiplier = 1;
    float GraphIntensityMultiplier = 1;
    engine::Handle<engine::GameObject> FlashObject;
    engine::Handle<engine::GameObject> SmokeObject;

    /// One gun flash; the gun model's scene or animation events call it.
    void Flash();

    void Start() override;
    void Update() override;

    bool RapidFiring() const { return m_rapidFiring; }

private:
    float m_timer = 100;
    float m_flashDuration = 0;
    double m_burstStart = 0;
    bool m_rapidFiring = false;
};

/// A wobble added after every frame on top of whatever placed the object.
class CameraShake : public engine::Component {
public:
    engine::AnimationCurve curvX, curvY;
    /// Time scale and amplitude of the turn.
    engine::Vector2 curvProp{1, 1};
    engine::AnimationCurve curvPosX, curvPosY;
    /// Time scale and amplitude of the shift.
    engine::Vector2 curvPropPos{1, 1};

    void LateUpdate() override;
};

/// Clears every trail of a model: a respawned fighter draws no streak from where it died.
void ClearTrails(engine::GameObject* model);

/// On entering its animation state, clears the trails of the player's current fighter.
class ResetTrail : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const std::string& state) override;
};

/// The smoke and fire of a damaged unit: each stage shows once the unit's hit
/// points fall below its fraction of the maximum, until a repair or respawn.
class DamageEffects : public engine::Component {
public:
    struct Stage {
        /// Fraction of the maximum hit points below which the stage shows.
        float Below = 0.5f;
        engine::Handle<engine::GameObject> Show;
    };
    std::vector<Stage> Stages;

    /// Shows the stages the unit's hit points have crossed; gives back a bit per stage that showed just now.
    unsigned Refresh(const Instrument& unit);
    /// Whether stage `i` is showing.
    bool Showing(size_t i) const;
    /// Hides every stage (respawn, repair).
    void HideAll();
    /// Full hit points again and every stage hidden; thresholds are then crossed again from the top.
    void Repair(Instrument& unit);
};
