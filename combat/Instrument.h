#pragma once
// Every combat unit of a mission: the player's fighter, AI aircraft, ground units
// and ships. One damage path for every weapon; a unit dies exactly once per spawn.
#include "combat/CombatEvent.h"
#include "combat/InstrumentProps.h"
#include "combat/Pilot.h"
#include "core/SafeNumbers.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

/// A participant of an online match; the mission set-up owns the definition.
class OnlinePlayer;

class Instrument;

/// What the mission rules learn of one death.
struct DeathReport {
    PilotRef KilledPilot;
    /// Absent for a kill by the mission itself (a crash into the ground).
    PilotRef KillerPilot;
    engine::Handle<Instrument> KilledIns;
    engine::Handle<Instrument> KillerIns;
    /// Ammo row of the killing weapon, -1 for a kill by the mission.
    int missileIndex = -1;
};

class Instrument : public engine::Component {
public:
    FORCE_KIND Kind = FORCE_KIND::Air;
    PilotRef MyPilot;
    InstrumentProps MyAIProps;
    /// The match slot that spawned the unit; empty for units without one.
    std::shared_ptr<OnlinePlayer> MyOnlinePlayer;
    SafeFloat Hitpoint = 0.0f;
    /// Along the unit's forward axis, units per second squared.
    float Acceleration = 0;
    /// Along the unit's forward axis, world units per second.
    float Speed = 0;
    /// Set by the killing blow; cleared only by a reset.
    bool IsDead = false;
    /// Seconds the local player's lock has held this unit (0 when it holds none).
    float LockTimePassed = 0;

    /// Every death, once per spawn; the mission rules subscribe (their `SomeOneIsDead`).
    static inline CombatEvent<const DeathReport&> Died;

    /// Prepares the unit for a (re)spawn; every subclass's reset calls this first.
    void ResetFromDataBase(FORCE_KIND kind, PilotRef pilot, const InstrumentProps& aiProps);

    /// Takes one blow. Hit points go down without a floor; the first blow that
    /// brings them to zero or below kills the unit.
    virtual void ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex);
    /// A blow of `MaxHitpoint + 1` through the class's own damage path.
    virtual void Kill(const PilotRef& killer, Instrument* killerIns, int missileIndex);

    /// Friends share a team; a unit without a pilot is nobody's friend.
    bool IsFriendOf(const Instrument& other) const;
    /// Hit points as a fraction of the maximum (0 when the maximum is 0).
    float HitpointFraction() const;

protected:
    /// Death handling, called only by `ApplyDamage`; the base raises `Died`.
    virtual void OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex);
};
