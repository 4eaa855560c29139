#include "combat/TurretBullet.h"

#include "combat/Battlefield.h"
#include "combat/Instrument.h"
#include "combat/SpecialEffects.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

TurretBullet* TurretBullet::Fire(const PilotRef& senderPilot, Instrument* senderInstrument, int turretId, float damage,
                                 float initSpeed, const engine::Vector3& position, const engine::Quaternion& rotation,
                                 Instrument* goalBody, bool playerFiredMe) const {
    if (!gameObject()) return nullptr;
    engine::GameObject* copy = engine::Instantiate(gameObject());
    auto* bullet = copy->GetComponent<TurretBullet>();
    copy->transform()->SetPositionAndRotation(position, rotation);
    bullet->TurretId = turretId;
    bullet->GoalBody = goalBody;
    bullet->Damage = damage;
    bullet->PlayerFiredMe = playerFiredMe;
    bullet->SenderPilot = senderPilot;
    bullet->SenderInstrument = senderInstrument;
    bullet->Speed = Speed + initSpeed;
    bullet->m_steps = 0;
    bullet->m_spent = false;
    bullet->m_fired = true;
    copy->SetActive(true);
    bullet->OnEnable();
    bullet->LookFired();
    engine::Object::Destroy(copy, LifeTime);
    return bullet;
}

void TurretBullet::OnEnable() {
    if (m_fired && !m_listed && isActiveAndEnabled()) {
        s_live.push_back(this);
        m_listed = true;
    }
}

void TurretBullet::OnDisable() {
    if (m_listed) std::erase(s_live, this);
    m_listed = false;
}

bool TurretBullet::HitByContact(Instrument* unit) {
    if (m_spent || !unit) return false;
    const engine::Vector3 at = transform()->position();
    // The distance test measures from the unit's centre; a contact lands where the bullet is.
    m_spent = true;
    if (Battlefield::IsLocalPlayer(unit)) {
        Battlefield::PlayerHitByTurret.Raise();
    } else if (SpecialEffects::Me) {
        if (engine::GameObject* spark = SpecialEffects::Me->ShowFXOn(EffectName::TurretSpark, unit->transform()))
            spark->transform()->SetPosition(at);
    }
    unit->ApplyDamage(SenderPilot, SenderInstrument.Get(), Damage, TurretId);
    engine::Object::Destroy(gameObject());
    return true;
}

void TurretBullet::FixedUpdate() {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * (engine::Time::fixedDeltaTime * Speed));

    if (m_spent || GameModeState::Current != GameMODE::Strike) return;
    ++m_steps;
    const int budget = Battlefield::TurretCheckPerFixedUpdate > 0 ? Battlefield::TurretCheckPerFixedUpdate : 1;
    if (m_steps % budget != 0) return;

    if (!PlayerFiredMe) {
        if (Instrument* goal = GoalBody.Get()) TryHit(goal);
        return;
    }
    const int team = SenderPilot ? SenderPilot->Team : -1;
    auto testList = [&](const std::vector<engine::Handle<Instrument>>& units) {
        for (const auto& handle : units) {
            Instrument* unit = handle.Get();
            if (!unit || unit->IsDead) continue;
            if (SenderPilot && unit->MyPilot && unit->MyPilot->Team == team) continue;
            if (TryHit(unit)) return true;
        }
        return false;
    };
    if (!testList(Battlefield::AIAirForces)) testList(Battlefield::AIGroundForces);
}

bool TurretBullet::TryHit(Instrument* unit) {
    const engine::Vector3 d = unit->transform()->position() - transform()->position();
    if (d.sqrMagnitude() >= HitRadius * HitRadius) return false;
    m_spent = true;
    if (Battlefield::IsLocalPlayer(unit)) {
        Battlefield::PlayerHitByTurret.Raise();
    } else if (SpecialEffects::Me) {
        SpecialEffects::Me->ShowFXOn(EffectName::TurretSpark, unit->transform(),
                                     unit->transform()->forward() * (0.8f * unit->Speed));
    }
    unit->ApplyDamage(SenderPilot, SenderInstrument.Get(), Damage, TurretId);
    engine::Object::Destroy(gameObject());
    return true;
}
