// The player's weapon templates from the generated content: a gun muzzle with
// its flash and cases, a glowing tracer bullet with its report, and the missile
// and bomb that the pylons release.
#include "combat/PlayerWeaponsBuilder.h"

#include "combat/AbstractMissile.h"
#include "combat/PlayerWeapons.h"
#include "combat/TurretBullet.h"

#include "content/models/Effects.h"
#include "content/models/Units.h"
#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

using engine::GameObject;

namespace {

// Rows of the ammunition table that have models (bombs and missiles).
constexpr int kStoreRows = 15;

engine::AudioSource* AddSound(GameObject* go, const char* clip, float volume) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClips::Get(clip);
    s->playOnAwake = false;
    s->volume = volume;
    return s;
}

PlayerTurret* BuildTurret() {
    GameObject* go = GameObject::CreateTemplate("Turret");
    auto* turret = go->AddComponent<PlayerTurret>();
    GameObject* flash = content::BuildMuzzleFlash(go);
    // Big enough to read past the nose from the chase view.
    flash->transform()->SetLocalScale(engine::Vector3(1.5f, 1.5f, 2.0f));
    flash->SetActive(false);
    turret->MuzzleEffect = flash;
    GameObject* cases = content::BuildEffect(content::EffectKind::MuzzleSmoke, go);
    turret->Shells = cases->GetComponent<engine::ParticleSystem>();
    return turret;
}

TurretBullet* BuildBullet() {
    GameObject* go = GameObject::CreateTemplate("Bullet");
    auto* bullet = go->AddComponent<TurretBullet>();
    bullet->Speed = 260;
    bullet->LifeTime = 1.2f;
    bullet->HitRadius = 6;
    // A long streak: seen from behind, a bullet's short tracer is end-on and vanishes.
    content::BuildTracer(go)->transform()->SetLocalScale(engine::Vector3(2.5f, 2.5f, 5.0f));
    AddSound(go, "gun_shot", 0.25f);
    return bullet;
}

AbstractMissile* BuildStore(bool bomb) {
    GameObject* go = GameObject::CreateTemplate(bomb ? "Bomb" : "Missile");
    auto* m = go->AddComponent<AbstractMissile>();
    const int rows = std::max(kStoreRows, static_cast<int>(CommonDB::Ammos.size()));
    m->MissileModelsNear.resize(static_cast<size_t>(rows));
    m->MissileModelsFar.resize(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        if (!content::AmmoHasModel(row) || content::AmmoIsBomb(row) != bomb) continue;
        for (bool near : {true, false}) {
            GameObject* model = content::BuildAmmoModel(row, near, go);
            model->SetActive(false);
            (near ? m->MissileModelsNear : m->MissileModelsFar)[static_cast<size_t>(row)] = model;
        }
    }
    m->AudRelease = AddSound(go, bomb ? "bomb_release" : "missile_launch", 0.5f);
    if (bomb) {
        // Falls from the pylon, never ignites an engine, bursts wide on the ground.
        m->Acceleration = 0;
        m->SpeedMax = 0;
        m->Gravity = -18;
        m->OnlineDuration = 0.15f;
        m->Lifetime = 20;
        m->MisAlignAmount = 0.3f;
        m->ExplosionRadius = 28;
        return m;
    }
    m->Acceleration = 90;
    m->SpeedMax = 110;
    m->Gravity = -0.5f;
    m->OnlineDuration = 0.35f;
    m->Lifetime = 5;
    m->MisAlignAmount = 2;
    m->TriggerRadius = 8;
    GameObject* smoke = content::BuildEffect(content::EffectKind::MissileSmoke, go);
    smoke->SetActive(false);
    m->EffSmoke = smoke->GetComponent<engine::ParticleSystem>();
    GameObject* flame = content::BuildEffect(content::EffectKind::MissileFlame, go);
    flame->SetActive(false);
    m->EffLight = flame->GetComponent<engine::ParticleSystem>();
    m->AudMain = AddSound(go, "rocket", 0.5f);
    m->AudBeep = AddSound(go, "lock_beep", 0.5f);
    return m;
}

} // namespace

PlayerWeapons* BuildPlayerWeapons(Player* player) {
    auto* weapons = player->gameObject()->AddComponent<PlayerWeapons>();
    weapons->SampleTurret = BuildTurret();
    weapons->SampleBullet = BuildBullet();
    weapons->Missile = BuildStore(false);
    weapons->Bomb = BuildStore(true);
    weapons->AudReload = AddSound(player->gameObject(), "gun_reload", 0.5f);
    return weapons;
}
