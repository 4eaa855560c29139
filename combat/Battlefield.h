#pragma once
// What the projectiles and effects ask of the mission and the level: the ground
// height, the test budgets, the mission's unit lists and the local player's
// fighter. The level, the game manager and the mission set these from above, so
// the fight reads plain queries and never includes them.
#include "combat/CombatEvent.h"
#include "engine/Object.h"

#include <functional>
#include <vector>

class Instrument;

struct Battlefield {
    /// Height of the ground under world (x, z); the level sets it, flat ground at 0 until then.
    static inline std::function<float(float x, float z)> TerrainY;
    /// Bullets test for hits on every n-th physics step of their own life.
    static inline int TurretCheckPerFixedUpdate = 2;
    /// Missiles test for hits and the ground on every n-th physics step of their own life.
    static inline int MissileCheckPerFixedUpdate = 10;
    /// Every AI aircraft of the mission, enemy or ally; entries may be empty.
    static inline std::vector<engine::Handle<Instrument>> AIAirForces;
    /// Every ground unit and ship; entries may be empty.
    static inline std::vector<engine::Handle<Instrument>> AIGroundForces;
    /// The local player's fighter (empty outside a mission).
    static inline engine::Handle<Instrument> LocalPlayer;

    /// A gun bullet hit the local player's fighter (the HUD's hit indicator listens).
    static inline CombatEvent<> PlayerHitByTurret;
    /// A missile exploded on the local player's fighter.
    static inline CombatEvent<> PlayerHitByMissile;

    /// The ground height through `TerrainY`.
    static float GroundY(float x, float z) { return TerrainY ? TerrainY(x, z) : 0.0f; }
    /// Whether the unit is the local player's fighter.
    static bool IsLocalPlayer(const Instrument* unit);
    /// Back to an empty field (tests, leaving a mission).
    static void Reset();
};

/// The damage of one blow of the `Ammo` row, times the shooter's fire-power factor
/// (0, with a log line, for a row the table does not have).
float TableDamage(int ammoId, float firePowerBoost);
