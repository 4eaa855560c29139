/*
 * Uses up one repair item from the profile's stock to restore a unit, through DamageEffects if
 * given, otherwise by setting Hitpoint to its maximum.
 */
#include "combat/Repair.h"

#include "combat/CombatEffects.h"
#include "combat/Instrument.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"

namespace {
constexpr size_t kFix = static_cast<size_t>(CommonDB::EqFixId);
}

bool HasRepairItem(const GameClient& profile) {
    return kFix < profile.ammo_data.size() && profile.ammo_data[kFix].Ammo > 0;
}

bool RepairFromStock(Instrument& unit, DamageEffects* effects, GameClient& profile) {
    if (!HasRepairItem(profile)) return false;
    ClientAmmo& stock = profile.ammo_data[kFix];
    // The check above guarantees at least 1, so this cannot go negative.
    stock.Ammo = stock.Ammo - 1;
    if (effects) {
        effects->Repair(unit);
    } else {
        unit.Hitpoint = unit.MyAIProps.MaxHitpoint;
    }
    return true;
}
