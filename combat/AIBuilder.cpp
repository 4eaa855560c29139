/*
 * Assembles the prototypes behind the AI's bullets, missiles, aircraft and ground units, and the
 * object that holds the special effects. The weapons come first, because both unit builders store
 * references to them. A unit template carries every look it may need as an inactive child, in a
 * list whose index is the fighter's UID or the ground unit's kind; for aircraft,
 * AIAirForce::ResetFromDataBase later shows the one that matches. The order of those lists must
 * therefore stay that of the tables and models they are built from.
 */
#include "combat/AIBuilder.h"

#include "combat/CombatEffects.h"
#include "content/models/Effects.h"
#include "content/models/Fighters.h"
#include "content/models/Library.h"
#include "content/models/Units.h"
#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Rows of the ammunition table that have models (bombs and missiles).
constexpr int kStoreRows = 15;

// The source belongs to the object it is added to; the pointer is returned for callers that keep
// it, as the turret and missile sounds do.
engine::AudioSource* AddSound(GameObject* go, const char* clip, float volume) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClips::Get(clip);
    s->volume = volume;
    s->spatialBlend = 1.0f;
    s->minDistance = 20.0f;
    s->maxDistance = 600.0f;
    return s;
}

} // namespace

TurretBullet* BuildAIBulletTemplate() {
    GameObject* t = GameObject::CreateTemplate("AI Bullet");
    content::BuildTracer(t);
    auto* b = t->AddComponent<TurretBullet>();
    // Speed and LifeTime together set the reach: 330 a second for one second is about 330 units.
    b->Speed = 330;
    b->LifeTime = 1.0f;
    b->HitRadius = 6;
    return b;
}

AbstractMissile* BuildAIMissileTemplate() {
    GameObject* t = GameObject::CreateTemplate("AI Missile");
    auto* m = t->AddComponent<AbstractMissile>();
    m->Gravity = 0;
    m->Acceleration = 60;
    // At this top speed and a life of 6 seconds a missile covers at most about 420 units; from
    // rest, an acceleration of 60 needs a little over a second to get there.
    m->SpeedMax = 70;
    m->OnlineDuration = 0.35f;
    m->Lifetime = 6;
    m->MisAlignAmount = 6;
    m->TriggerRadius = 6;
    m->ExplosionRadius = 15;
    // The lists get at least the 15 rows that have models, even when the table is not loaded, and
    // more if the table is longer, so an ammunition row can serve directly as the index.
    const int rows = std::max(kStoreRows, static_cast<int>(CommonDB::Ammos.size()));
    m->MissileModelsNear.resize(static_cast<size_t>(rows));
    m->MissileModelsFar.resize(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        // Skipped rows keep an empty entry in both lists instead of being closed up, so the later
        // rows stay at their own index. Code that reads the lists must expect empty entries.
        if (!content::AmmoHasModel(row) || content::AmmoIsBomb(row)) continue;
        GameObject* near = content::BuildAmmoModel(row, true, t);
        near->SetActive(false);
        m->MissileModelsNear[static_cast<size_t>(row)] = near;
        GameObject* far = content::BuildAmmoModel(row, false, t);
        far->SetActive(false);
        m->MissileModelsFar[static_cast<size_t>(row)] = far;
    }
    GameObject* smoke = content::BuildEffect(content::EffectKind::MissileSmoke, t);
    // Forward is positive z, so smoke and flame sit behind the missile's origin. Both start
    // inactive.
    smoke->transform()->SetLocalPosition(Vector3(0, 0, -1.0f));
    smoke->SetActive(false);
    m->EffSmoke = smoke->GetComponent<engine::ParticleSystem>();
    GameObject* flame = content::BuildEffect(content::EffectKind::MissileFlame, t);
    flame->transform()->SetLocalPosition(Vector3(0, 0, -0.9f));
    flame->SetActive(false);
    m->EffLight = flame->GetComponent<engine::ParticleSystem>();
    m->AudMain = AddSound(t, "rocket", 0.6f);
    return m;
}

// The braces fill AIWeaponTemplates by position, so bullet and missile must stay in the order of
// its members.
AIWeaponTemplates BuildAIWeaponTemplates() { return {BuildAIBulletTemplate(), BuildAIMissileTemplate()}; }

AIAirForce* BuildAIAirForceTemplate(const AIWeaponTemplates& weapons, int fighterCount) {
    engine::World::Batch batch;
    GameObject* root = GameObject::CreateTemplate("AIAirForce");
    auto* unit = root->AddComponent<AIAirForce>();
    unit->SampleBullet = weapons.bullet;
    unit->PrimMissile = weapons.missile;
    unit->ClipTurret = engine::AudioClips::Get("gun");
    unit->TurretSound = AddSound(root, "gun", 0.5f);
    // Missiles start a little below the aircraft's origin and 4.5 units ahead of it.
    unit->PrimMissileTrans = content::AddMarker("PrimMissileTrans", root, Vector3(0, -0.3f, 4.5f))->transform();
    // Gentle nose bobbing: half a degree per second either way over a 6 s cycle.
    unit->curvHeight = engine::AnimationCurve({{0, 0}, {1.5f, 1}, {4.5f, -1}, {6, 0}});
    unit->pitchAdj = engine::Vector2(1.0f, 0.5f);
    unit->NoiseDifficulty = 6;

    // The fighter sits on a child object so that AIAirForce can bank and roll it without turning
    // the root, whose forward axis sets the direction of flight.
    GameObject* holder = GameObject::Create("AIFighter", root);
    auto* fighter = holder->AddComponent<AIFighter>();
    fighter->Acceleration = 15;
    fighter->BrakeAcc = 20;
    // With these two values the turn rate reaches its cap of 50 degrees a second once the goal is
    // 56.25 degrees off the nose, since 40 * 56.25 / 45 = 50.
    fighter->RollChangeSpeed = 40;
    fighter->SatRotationSpeed = 50;
    unit->MyFighter = fighter;

    // A positive argument wins, then the size of the fighter table, then the number of models. So
    // a scene without the tables still gets one skin for each model.
    const int count = fighterCount > 0             ? fighterCount
                      : CommonDB::Fighters.empty() ? content::FighterModelCount()
                                                   : static_cast<int>(CommonDB::Fighters.size());
    fighter->Skins.resize(static_cast<size_t>(count));
    for (int uid = 0; uid < count; ++uid) {
        content::FighterRig rig = content::BuildFighter(uid, holder);
        auto* skin = rig.root->AddComponent<AIFighterSkin>();
        // Passing true includes inactive children, so hidden detail levels are collected as well.
        // Renderers with no material or a transparent one are left out of the body list.
        for (auto* r : rig.model->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->sharedMaterial() && !r->sharedMaterial()->isTransparent()) skin->MainBodyLods.emplace_back(r);
        // The pylons' markers belong to the player's own fighter.
        for (auto* p : rig.missilePoses) skin->DestroyObjects.emplace_back(p->gameObject());
        for (auto* p : rig.bombPoses) skin->DestroyObjects.emplace_back(p->gameObject());
        // The aircraft is only seen flying, so the turning propeller is shown and the still one
        // hidden. A rig without a rotating blade is left as it is.
        if (rig.rotatingBlade) {
            rig.rotatingBlade->gameObject()->SetActive(true);
            if (rig.staticBlade) rig.staticBlade->gameObject()->SetActive(false);
            skin->BladeRotating = rig.rotatingBlade;
        }
        if (!rig.sparkPositions.empty()) {
            // All skins share one SparkPositions on the root: the first rig that has spark points
            // adds it, and later ones find it there.
            auto* sparks = root->GetComponent<SparkPositions>() ? root->GetComponent<SparkPositions>()
                                                                 : root->AddComponent<SparkPositions>();
            // Only the first fighter's points go in. Adding those of every skin would mix in
            // points that belong to hidden models.
            if (uid == 0)
                for (auto* s : rig.sparkPositions) sparks->Positions.emplace_back(s);
        }
        rig.root->SetActive(false);
        fighter->Skins[static_cast<size_t>(uid)] = skin;
    }
    // One smoke effect serves all skins. As a child of the holder it follows the model's roll, and
    // it stays off until AIAirForce::ApplyDamage finds less than half the hitpoints left.
    GameObject* smoke = content::BuildEffect(content::EffectKind::DamageSmoke, holder);
    smoke->transform()->SetLocalPosition(Vector3(0, 0.3f, -3.0f));
    smoke->SetActive(false);
    unit->Smoke1 = smoke;
    root->SetActive(false);
    return unit;
}

AIGroundForce* BuildAIGroundForceTemplate(const AIWeaponTemplates& weapons) {
    engine::World::Batch batch;
    GameObject* root = GameObject::CreateTemplate("AIGroundForce");
    auto* unit = root->AddComponent<AIGroundForce>();
    unit->SampleBullet = weapons.bullet;
    unit->PrimMissile = weapons.missile;
    unit->ClipTurret = engine::AudioClips::Get("gun");
    unit->TurretSound = AddSound(root, "gun", 0.6f);
    unit->PrimMissileTrans = content::AddMarker("PrimMissileTrans", root, Vector3(0, 1.5f, 0))->transform();
    // The number comes from the models alone, not from a table as with fighters, and the kind is
    // the index into Skins.
    const int count = content::GroundUnitModelCount();
    unit->Skins.resize(static_cast<size_t>(count));
    for (int kind = 0; kind < count; ++kind) {
        content::GroundUnitRig rig = content::BuildGroundUnit(kind, root);
        // The skin takes over the parts and sizes the rig found while building; the rig itself is
        // a local that ends with each pass of the loop.
        auto* skin = rig.root->AddComponent<AIGroundSkin>();
        skin->EffHalfLife = rig.effHalfLife;
        skin->EffMoreLife = rig.effMoreLife;
        skin->EffDeadLife = rig.effDeadLife;
        skin->WaterLine = rig.waterLine;
        skin->MyAnimator = rig.animator;
        skin->VolumeCenter = rig.volumeCenter;
        skin->VolumeSize = rig.volumeSize;
        skin->GunPoint = rig.gunPoint;
        skin->Turret = rig.turret;
        skin->Barrel = rig.barrel;
        for (auto* f : rig.muzzleFlashes) skin->Flashes.emplace_back(f);
        // Ships get two seconds more than the other ground units.
        skin->DestroyAfterDead = rig.isShip ? 12.0f : 10.0f;
        rig.root->SetActive(false);
        unit->Skins[static_cast<size_t>(kind)] = skin;
    }
    root->SetActive(false);
    return unit;
}

SpecialEffects* BuildSpecialEffects(GameObject* parent) {
    engine::World::Batch batch;
    GameObject* go = GameObject::Create("SpecialEffects", parent);
    auto* fx = go->AddComponent<SpecialEffects>();
    // Entry i belongs to effect i, and the loop casts the same i to both content::EffectKind and
    // SpecialEffects::EffectName. The three orders must agree, so a new effect has to be added at
    // the same place in each. Every entry needs a string, because its first character decides
    // whether the effect has a sound.
    static constexpr const char* kSounds[SpecialEffects::kEffectCount] = {
        "", "", "explosion", "explosion", "explosion", "explosion", "explosion", ""};
    for (int i = 0; i < SpecialEffects::kEffectCount; ++i) {
        GameObject* t = content::BuildEffect(static_cast<content::EffectKind>(i), go);
        auto* sample = t->AddComponent<SpecialEffectSample>();
        if (kSounds[i][0]) {
            sample->Clips.push_back(engine::AudioClips::Get(kSounds[i]));
            AddSound(t, kSounds[i], 1.0f);
        }
        t->SetActive(false);
        // The samples are children of the effects object and stay inactive; TemplateOf gives the
        // place where each one is stored under its name.
        fx->TemplateOf(static_cast<SpecialEffects::EffectName>(i)) = t;
    }
    return fx;
}
