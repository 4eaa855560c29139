/*
 * Tells whether a unit is the local player's, looks up blow damage and empties the shared battle
 * state, which is static and so lasts until `Reset`.
 */
#include "combat/Battlefield.h"

#include "combat/Instrument.h"
#include "core/CommonDB.h"
#include "core/VeltraDebug.h"

#include <string>

bool Battlefield::IsLocalPlayer(const Instrument* unit) {
    if (!unit) return false;
    // A set handle decides alone; the pilot's mode counts only while the handle is empty.
    if (LocalPlayer) return LocalPlayer.Get() == unit;
    return unit->MyPilot && unit->MyPilot->PilotMode == PILOT::Player;
}

void Battlefield::Reset() {
    TerrainY = nullptr;
    TurretCheckPerFixedUpdate = 2;
    MissileCheckPerFixedUpdate = 10;
    AIAirForces.clear();
    AIGroundForces.clear();
    LocalPlayer.Reset();
    // Listeners are dropped too, so they must subscribe again afterwards.
    PlayerHitByTurret.Clear();
    PlayerHitByMissile.Clear();
}

float TableDamage(int ammoId, float firePowerBoost) {
    if (ammoId < 0 || ammoId >= static_cast<int>(CommonDB::Ammos.size())) {
        VeltraDebug::LogWarning("No Ammo row " + std::to_string(ammoId) + " for the damage of a blow");
        return 0.0f;
    }
    return CommonDB::Ammos[static_cast<size_t>(ammoId)].Damage.Val() * firePowerBoost;
}
