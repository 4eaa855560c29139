#pragma once
// Effect templates made of particle systems (and a few glowing meshes): the
// combat effects in the order of their effect numbers, and the ones that live
// on models (damage smoke and fire, afterburners, missile exhaust, muzzle
// flashes, ship wakes) and on the level (rain).
#include "engine/GameObject.h"

namespace content {

enum class EffectKind {
    TurretSpark = 0,
    SmokeBlack = 1,
    ExplosionSmall = 2,
    ExplosionBig = 3,
    ExplosionHuge = 4,
    ExplosionSmallPlayer = 5,
    ExplosionBigPlayer = 6,
    Flare = 7,
    DamageSmoke,
    DamageFire,
    BurningWreck,
    MissileSmoke,
    MissileFlame,
    MuzzleSmoke,
    WaterWake,
    Rain,
};

/// The effect as a new object under `parent` (playing from its start when it becomes active).
engine::GameObject* BuildEffect(EffectKind kind, engine::GameObject* parent = nullptr);
/// A gun flash: a star of light and a short flame cone, pointing along the parent's forward.
engine::GameObject* BuildMuzzleFlash(engine::GameObject* parent);
/// An afterburner flame of nozzle radius `radius`, pointing backwards.
engine::GameObject* BuildAfterburner(engine::GameObject* parent, float radius);
/// A gun bullet's glowing tracer (a mesh, merged into one draw call with the rest).
engine::GameObject* BuildTracer(engine::GameObject* parent = nullptr);
/// Names of the effects, as the content viewer shows them.
const char* EffectName(EffectKind kind);

} // namespace content
