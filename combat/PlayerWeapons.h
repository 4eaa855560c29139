#pragma once
// The local player's weapons: the gun (one or more muzzles) firing from a
// magazine that reloads on its own, bombs, missiles that home only once the lock
// is complete, and the call for an allied fighter. Every round comes out of the
// profile's stock at once, so a mission spends real ammunition.
#include "combat/CombatEvent.h"

#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

class AbstractMissile;
class GameClient;
class Instrument;
class TurretBullet;
namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
} // namespace engine

/// One gun muzzle: its flash, the ejected cases and the tracer streak.
class PlayerTurret : public engine::Component {
public:
    engine::Handle<engine::GameObject> MuzzleEffect;
    engine::Handle<engine::ParticleSystem> Shells;
    engine::Handle<engine::ParticleSystem> Ballestics;

    /// Shown, with every effect off.
    void Init();
    /// Flash shown exactly while `shoot`; cases and tracers at `rate` per second.
    void Shoot(bool shoot, float rate);
};

/// Rounds of one `Ammo` row lent for a flight.
struct AmmoLoan {
    int AmmoId = -1;
    int Count = 0;
};

class PlayerWeapons : public engine::Component {
public:
    static inline PlayerWeapons* Me = nullptr;
    /// Damage factor of all the player's weapons (the mission set-up sets it).
    static inline float FirePowerBoost = 1;
    /// Factor on every re-arm time (0.5 with the reload equipment).
    static inline float ReloadBoost = 1;

    // ---- what the game around the fight provides ----
    /// The profile whose stock the weapons spend; none spends nothing and fires nothing.
    static inline std::function<GameClient*()> Profile;
    /// The mission spawns one allied support fighter.
    static inline std::function<void()> SpawnSupport;
    /// Allied fighters spawned minus allied fighters killed.
    static inline std::function<int()> RemainingSupports;
    /// The realtime channel's shot report (shooter's pilot id, slot, target's pilot id or "null");
    /// set only while an online match runs.
    static inline std::function<void(const std::string&, int, const std::string&)> SendShot;
    /// Rounds lent for one mission on top of the profile's stock (the tutorial's practice
    /// missiles): spent first, never stored. The mission set-up clears the loan.
    static inline AmmoLoan Lent;
    /// After every shot and at reset: the HUD refreshes its counts and timers.
    static inline CombatEvent<> GUIInfoChanged;
    /// Every missile and bomb that leaves a pylon (traces, sounds).
    static inline CombatEvent<AbstractMissile&> Launched;

    // ---- scene values ----
    engine::Handle<PlayerTurret> SampleTurret;
    engine::Handle<TurretBullet> SampleBullet;
    engine::Handle<AbstractMissile> Bomb;
    engine::Handle<AbstractMissile> Missile;
    int TurretMaxMagazine = 100;
    float SupportInterval = 1;
    engine::Handle<engine::AudioSource> AudReload;

    // ---- state of one life ----
    float TurretInterval = 0;
    float TurretReloadInterval = 0;
    float BombInterval = 0;
    float MissileInterval = 0;
    float LockRange = 150;
    int Magazine = 0;
    float TurretReloadTimer = 0, TurretTimer = 0, BombTimer = 0, MissleTimer = 0, SupportTimer = 0;
    std::vector<engine::Handle<PlayerTurret>> Turrets;
    int MissileIdx = 0;
    int BombIdx = 0;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    /// At every spawn, after the fighter model is chosen: muzzles on the gun poses, intervals from the tables.
    void ResetFromDatabase();
    void ShootTurret(int ammoId);
    void LaunchBomb(int ammoId);
    void LaunchMissile(int ammoId);

    /// The profile's stock of an `Ammo` row (0 without a profile or row), with any rounds lent.
    static int StockOf(int ammoId);

private:
    static void Spend(int ammoId, int count);
    AbstractMissile* Launch(AbstractMissile* sample, int& index, bool bomb, int ammoId, Instrument* goal);
    void Report(int slot, const Instrument* target) const;

    bool m_turretsMade = false;
};
