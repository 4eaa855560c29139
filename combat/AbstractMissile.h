#pragma once
// Guided missiles and bombs (a bomb is a missile without a target and with strong
// gravity): a short drop beside the launcher, ignition, steering with a limited
// turn rate and a random wobble, and a blast on the target or the ground. Hit
// and ground tests run on every few of the missile's own steps only.
#include "combat/Pilot.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

class Instrument;

class AbstractMissile : public engine::Component {
public:
    /// The scene tag of every missile object.
    static constexpr const char* kTag = "Missile";

    // ---- scene values ----
    /// Exhaust smoke and flame (optional).
    engine::Handle<engine::ParticleSystem> EffSmoke;
    engine::Handle<engine::ParticleSystem> EffLight;
    /// Units per second squared after ignition.
    float Acceleration = 50;
    /// Top speed above the launcher's speed.
    float SpeedMax = 50;
    /// Vertical acceleration: bombs strongly negative, missiles near 0.
    float Gravity = -10;
    /// Seconds of powered flight before self-destruction.
    float Lifetime = 5;
    /// Seconds of drop before ignition.
    float OnlineDuration = 1;
    /// Strength of the random wobble.
    float MisAlignAmount = 1;
    /// Distance to the target that detonates.
    float TriggerRadius = 10;
    /// Blast radius on the ground.
    float ExplosionRadius = 10;
    /// Engine, release click and lock beep (optional).
    engine::Handle<engine::AudioSource> AudMain;
    engine::Handle<engine::AudioSource> AudRelease;
    engine::Handle<engine::AudioSource> AudBeep;
    /// Detailed model before ignition and simple model after, by Ammo row.
    std::vector<engine::Handle<engine::GameObject>> MissileModelsNear;
    std::vector<engine::Handle<engine::GameObject>> MissileModelsFar;

    // ---- flight state ----
    float Damage = 0;
    /// Launcher speed + `SpeedMax`.
    float MaxSpeed = 0;
    /// Turn rate, degrees per second.
    float FollowSat = 0;
    /// Launcher speed at release.
    float FighterSpeed = 0;
    /// Game time of ignition.
    double OnlineTime = 0;
    bool IsOnline = false;
    /// Ammo row.
    int MissileID = -1;
    /// Current wobble, Euler angles.
    engine::Vector3 MisAlignNoise;
    float Speed = 0;
    float YSpeed = 0;
    /// The target, may be absent; anyone may clear it, the missile then flies on unguided.
    engine::Handle<Instrument> GoalBody;
    PilotRef SenderPilot;
    engine::Handle<Instrument> SenderInstrument;

    /// Launches this copy from where it was placed (at the pylon).
    void FireMissile(const PilotRef& senderPilot, Instrument* senderInstrument, float firePowerBoost,
                     float fighterSpeed, float followSat, Instrument* goalBody, engine::Transform* sender,
                     int missileID);

    /// The evasive roll: every missile homing on `target` loses it and flies on unguided.
    /// Gives back how many were freed.
    static int LoseTargetsOn(const Instrument* target);
    /// The live missiles of the scene (those fired and not yet gone).
    static const std::vector<AbstractMissile*>& Live() { return s_live; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void FixedUpdate() override;

    /// Physics steps lived.
    int StepCount() const { return m_steps; }
    /// Whether it is on its way out (hit, blast, burnt out or the fight ended).
    bool Spent() const { return m_spent; }

private:
    void MakeOnline();
    void DestroyMissile();
    void GroundBlast();
    void HitGoal(Instrument* goal);

    // The looks: models, exhaust and sounds (they follow the flight, never change it).
    void LookFired();
    void LookOnline();
    void LookGone();

    static inline std::vector<AbstractMissile*> s_live;
    int m_steps = 0;
    bool m_spent = false;
    bool m_fired = false;
    bool m_listed = false;
    bool m_lookRateSet = false;
    float m_lookBaseRate = 0;
    float m_lookBaseDistanceRate = 0;
};
