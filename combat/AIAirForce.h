#pragma once
// An aircraft that this device does not fly itself: an enemy or an allied support
// fighter flown by the AI, which patrols and engages in turn, or the aircraft of
// another player of an online match, which follows the positions the realtime
// channel receives. Dead aircraft tumble and dive until they are removed.
#include "combat/AIFighter.h"
#include "combat/AIForce.h"
#include "combat/SupportPosition.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

class AIAirForce : public AIForce {
public:
    // ---- what the level and the game around the fight provide ----
    /// Half-width of the playing area (the level's); goals stay inside it.
    static inline float TerrainSize = 1000;

    // ---- scene values ----
    engine::Handle<AIFighter> MyFighter;
    engine::Handle<engine::GameObject> ObjGoal;
    float EvadeDuration = 1.5f;
    /// Roll progress over the normalised time of the evasive roll.
    engine::AnimationCurve curvEvade = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float NoiseDifficulty = 2;
    float NoiseInterval = 2;
    float NoiseDamp = 0.5f;
    /// Nose bobbing: the curve over time x `pitchAdj.x`, times `pitchAdj.y` degrees per second.
    engine::AnimationCurve curvHeight = engine::AnimationCurve::Constant(0, 1, 0);
    engine::Vector2 pitchAdj{1, 1};
    engine::Handle<engine::GameObject> Smoke1;
    float PassiveRollEffect = 5;
    float RollSpeedAfterDeath = 1;
    float PitchSpeedAfterDeath = 1;
    float YawSpeedAfterDeath = 1;

    // ---- state ----
    double ChangeStateTime = 0;
    /// Evasion readiness, 0..1.
    float EvadeEnergy = 1;
    /// 0, or the side (-1, +1) of the evasive roll under way.
    int Evading = 0;
    engine::Handle<SupportPosition> MySupportPos;
    engine::Vector3 EscapeNoise;
    engine::Vector3 DesEscapeNoise;
    float NoiseTimer = 0;
    float PassiveRoll = 0;

    /// Called by the mission set-up after creating the aircraft.
    void ResetFromDataBase(PilotRef pilot, const InstrumentProps& props);
    /// The first free formation slot beside the player's fighter, in list order (none if all are held).
    void FindSupportPosition();
    /// Picks a new target at random among the enemies.
    void CandidateNewEnemy();
    /// A position of another player's aircraft from the realtime channel, stamped with its send time;
    /// positions older than the newest one received are dropped.
    void ReceiveRemotePosition(double sentTime, const engine::Vector3& position);
    /// Whether this aircraft fights on the local player's side.
    bool IsPlayersAlly() const;

    void FixedUpdate() override;
    void ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) override;

    /// The steering of one step towards `goal` with a turn rate that grows with the angle to turn,
    /// capped; shared with the autopilot.
    static engine::Quaternion SteerTowards(const engine::Quaternion& current, const engine::Vector3& toGoal,
                                           const engine::Vector3& noise, float rollChangeSpeed,
                                           float satRotationSpeed, float dt);
    /// `goal` inside the playing area, at least 40 over the ground below `at` and not above the ceiling.
    static engine::Vector3 ClampGoal(const engine::Vector3& goal, const engine::Vector3& at);
    /// The goal of a patrol leg away from where the aircraft points.
    engine::Vector3 PatrolGoal();

protected:
    void Evade() override;
    void OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) override;

private:
    void PilotIsAI(float dt, double now);
    void StepEvasion(double now);
    AIFighterSkin* ShownSkin() const;
    engine::Transform* Model() const;

    double m_evadeStart = 0;
    engine::Vector3 m_evadeStartEuler;
    double m_lastRemoteTime = -1e300;
};
