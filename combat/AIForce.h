#pragma once
// Every unit this device does not fly itself: AI aircraft, allied support fighters,
// other players' aircraft, ground units and ships. It finds enemies, aims and fires
// gun bursts, launches missiles and starts evasive manoeuvres, each on its own
// timer, and only on every few of its physics steps.
#include "combat/Instrument.h"

#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <vector>

namespace engine {
class AudioSource;
class Transform;
} // namespace engine

class AbstractMissile;
class TurretBullet;

class AIForce : public Instrument {
public:
    // ---- what the mission and the game around the fight provide ----
    /// Weapon decisions run on every n-th physics step of a unit (the game manager sets it).
    static inline int EnemyWeaponCheckPerFixedUpdate = 10;
    /// The player's locked target; while unset, the local player's own lock.
    static inline std::function<Instrument*()> PlayerLockedEnemy;
    /// Clears the player's locked target; while unset, the local player's own lock is dropped.
    static inline std::function<void()> ClearPlayerLock;
    /// Whether the running operation is an online one (the mission sets it); offline while unset.
    static inline std::function<bool()> IsOnlineOperation;
    /// The mission's start place of an online unit: its team's slot for the unit's participant.
    static inline std::function<engine::Vector3(const AIForce&)> TeamPosOf;
    /// Damage the local player dealt, for the score (the mission sets it).
    static inline std::function<void(float)> PlayerHitSth;

    /// Whether the player's lock holds `unit` now.
    static bool IsLockedByPlayer(const Instrument* unit);
    /// Makes the player lose the lock (the evasive roll's break-off).
    static void BreakPlayerLock();

    // ---- scene values ----
    engine::Handle<TurretBullet> SampleBullet;
    engine::Handle<AbstractMissile> PrimMissile;
    /// Muzzle and launch point; a fixed point of the unit, so the aim never follows a moving model.
    engine::Handle<engine::Transform> PrimMissileTrans;
    engine::AudioClipPtr ClipTurret;
    /// Plays `ClipTurret` (optional).
    engine::Handle<engine::AudioSource> TurretSound;

    // ---- state ----
    /// Target of the last gun burst started.
    engine::Handle<Instrument> EnemyToTurret;
    /// Aim of the last gun burst started.
    engine::Quaternion turretQuat;
    double NextTurretTime = 0;
    double NextMissleTime = 0;
    double NextEvadeTime = 0;
    engine::Vector3 GoalPos;
    engine::Handle<Instrument> CandidatedEnemy;
    std::vector<engine::Handle<Instrument>> AllEnemies;
    /// Physics steps in the mode Strike since the reset.
    int StrikeSteps = 0;

    /// Base reset, then shown, lock cleared and every weapon free to act.
    void ResetFromDataBase(FORCE_KIND kind, PilotRef pilot, const InstrumentProps& props);
    /// An online unit at the start of the fight: at its team's place, missiles 3 to 7 s off, the gun 5 s.
    void InitializeForStrike();
    /// Fire on command of the realtime channel: 1 one gun shot, 2 a missile, 4 flares (a log line).
    void Shoot(Instrument* target, int slotNo);

    /// Every living unit of another team: AI aircraft, then ground units, then the player's fighter.
    void RefreshEnemyList();
    /// The first living enemy of the list within `range` and `angle` degrees of this unit's nose.
    Instrument* FirstEnemyInCone(float range, float angle) const;
    /// One weapon decision: gun burst, missile, evasion, each when its timer has run out.
    void WeaponByAI();
    /// One gun shot of the current aim at `EnemyToTurret`.
    void ShootTurret();
    void LaunchPrimMissile(Instrument* enemy);
    /// Gun shots still to come in the bursts under way.
    int PendingShots() const;

    void FixedUpdate() override;
    void ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) override;

    /// Seconds between the shots of a burst.
    static constexpr float kBurstSpacing = 0.15f;

protected:
    /// The evasive manoeuvre (nothing for units that cannot move).
    virtual void Evade() {}
    /// A shot left the gun (the looks: muzzle flashes).
    virtual void LookGunFired() {}

private:
    struct Burst {
        engine::Handle<Instrument> target;
        engine::Quaternion aim;
        double start = 0;
        int shots = 0;
        int fired = 0;
    };
    void StartBurst(Instrument* enemy);
    void FireDueShots(double now);
    std::vector<Burst> m_bursts;
};
