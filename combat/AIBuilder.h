#pragma once
// Builds the templates a mission copies for its AI units: the aircraft with one
// skin per fighter model, the ground unit with one skin per ground model, and the
// bullet and missile they fire; and the combat effects' templates. The templates
// are never updated; copies of them are (Instantiate, then the unit's reset).
#include "combat/AIAirForce.h"
#include "combat/AIGroundForce.h"
#include "combat/AbstractMissile.h"
#include "combat/SpecialEffects.h"
#include "combat/TurretBullet.h"

namespace engine {
class GameObject;
}

/// The weapons an AI template fires.
struct AIWeaponTemplates {
    TurretBullet* bullet = nullptr;
    AbstractMissile* missile = nullptr;
};

/// A tracer bullet fast enough for the longest AI gun range within its life.
TurretBullet* BuildAIBulletTemplate();
/// A missile with a detailed and a far model for every missile row, exhaust smoke and flame.
AbstractMissile* BuildAIMissileTemplate();
AIWeaponTemplates BuildAIWeaponTemplates();
/// The AI aircraft template (`fighterCount` skins; 0: one per model the content makes).
AIAirForce* BuildAIAirForceTemplate(const AIWeaponTemplates& weapons, int fighterCount = 0);
/// The ground-unit template with one skin per ground model.
AIGroundForce* BuildAIGroundForceTemplate(const AIWeaponTemplates& weapons);
/// The effects' templates under a live SpecialEffects (hidden until spawned).
SpecialEffects* BuildSpecialEffects(engine::GameObject* parent = nullptr);
