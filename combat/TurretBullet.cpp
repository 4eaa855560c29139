/*
 * Moves gun bullets, tests them for hits and recycles them. Fire, called on the template, takes a
 * copy from the shared pool or makes a new one, fills in the shot and activates it. FixedUpdate
 * then moves the copy and runs the distance tests, while HitByContact reports a touch from
 * outside. Either kind of hit sets m_spent and brings m_retireAt forward, and the next Update puts
 * the copy back in the pool. s_live lists the fired copies that are enabled.
 */
#include "combat/TurretBullet.h"

#include "combat/Battlefield.h"
#include "combat/Instrument.h"
#include "combat/SpecialEffects.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

TurretBullet* TurretBullet::Fire(const PilotRef& senderPilot, Instrument* senderInstrument, int turretId, float damage,
                                 float initSpeed, const engine::Vector3& position, const engine::Quaternion& rotation,
                                 Instrument* goalBody, bool playerFiredMe) const {
    if (!gameObject()) return nullptr;
    TurretBullet* bullet = nullptr;
    // A pooled copy may have been destroyed meanwhile, which leaves an empty handle; such entries
    // are dropped until a live one turns up.
    while (!bullet && !m_pool->empty()) {
        bullet = m_pool->back().Get();
        m_pool->pop_back();
    }
    engine::GameObject* copy = nullptr;
    if (bullet) {
        // A reused copy starts as a fresh one would: the template's values, then the shot's.
        copy = bullet->gameObject();
        engine::World::MoveToBack(copy);
        // These two are not among the shot's arguments, so they are taken from the template again.
        bullet->LifeTime = LifeTime;
        bullet->HitRadius = HitRadius;
    } else {
        copy = engine::Instantiate(gameObject());
        bullet = copy->GetComponent<TurretBullet>();
    }
    copy->transform()->SetPositionAndRotation(position, rotation);
    bullet->m_position = copy->transform()->position();
    bullet->m_forward = copy->transform()->forward();
    bullet->TurretId = turretId;
    bullet->GoalBody = goalBody;
    bullet->Damage = damage;
    bullet->PlayerFiredMe = playerFiredMe;
    bullet->SenderPilot = senderPilot;
    bullet->SenderInstrument = senderInstrument;
    // Built from the template's Speed, so a reused copy doesn't add up earlier shots: 100 plus an
    // initSpeed of 60 gives 160 each time.
    bullet->Speed = Speed + initSpeed;
    bullet->m_steps = 0;
    bullet->m_spent = false;
    // Must be set before activation, because OnEnable lists only fired copies.
    bullet->m_fired = true;
    copy->SetActive(true);
    // Covers a copy that was active already, for which SetActive changes nothing; m_listed
    // prevents a double entry.
    bullet->OnEnable();
    bullet->LookFired();
    // A LifeTime of zero or less makes the bullet due at its next Update.
    bullet->m_retireAt = engine::Time::time + (LifeTime > 0 ? LifeTime : 0.0);
    return bullet;
}

void TurretBullet::Update() {
    // The same moment a timed destroy would take: the end of the first frame at or past the time.
    if (m_fired && engine::Time::time >= m_retireAt) Retire();
}

void TurretBullet::Retire() {
    m_fired = false;
    gameObject()->SetActive(false);
    // The identities are renewed before the pool's handle is made. Handles held elsewhere then
    // read as empty, while the one in the pool stays valid.
    RenewIdentity();
    gameObject()->RenewIdentity();
    m_pool->emplace_back(this);
}

void TurretBullet::OnEnable() {
    if (m_fired && !m_listed && isActiveAndEnabled()) {
        s_live.push_back(this);
        m_listed = true;
    }
}

void TurretBullet::OnDisable() {
    // This shortens s_live, so a loop over Live() must not disable bullets on its way.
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
    // Only the deadline moves here; the copy stays in s_live until Update retires it.
    m_retireAt = engine::Time::time;
    // Damage comes last: with m_spent already set, a further contact raised during this call
    // returns false.
    unit->ApplyDamage(SenderPilot, SenderInstrument.Get(), Damage, TurretId);
    return true;
}

void TurretBullet::FixedUpdate() {
    engine::Transform* t = transform();
    // At speed 160 and a step of 0.02 seconds the bullet advances 3.2 units. It keeps moving after
    // a hit, until it is retired.
    t->SetPosition(t->position() + t->forward() * (engine::Time::fixedDeltaTime * Speed));
    m_position = t->position();
    m_forward = t->forward();

    if (m_spent || GameModeState::Current != GameMODE::Strike) return;
    ++m_steps;
    // A setting of zero or less becomes 1, which also avoids a division by zero below. With 3, the
    // bullet is tested on its steps 3, 6, 9 and so on.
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
            // Team is compared only when both sides have a pilot, so a unit without one can be hit
            // by anybody's bullet.
            if (SenderPilot && unit->MyPilot && unit->MyPilot->Team == team) continue;
            // Returning at once keeps the bullet to one hit and leaves the list alone after
            // ApplyDamage has run.
            if (TryHit(unit)) return true;
        }
        return false;
    };
    // Aircraft come first, and within a list the first unit in range wins, not the nearest.
    if (!testList(Battlefield::AIAirForces)) testList(Battlefield::AIGroundForces);
}

bool TurretBullet::TryHit(Instrument* unit) {
    const engine::Vector3 d = unit->transform()->position() - transform()->position();
    // Squared lengths save the root. With a radius of 10, a centre 9.9 units away is hit and one
    // exactly 10 away is not.
    if (d.sqrMagnitude() >= HitRadius * HitRadius) return false;
    m_spent = true;
    if (Battlefield::IsLocalPlayer(unit)) {
        Battlefield::PlayerHitByTurret.Raise();
    } else if (SpecialEffects::Me) {
        SpecialEffects::Me->ShowFXOn(EffectName::TurretSpark, unit->transform(),
                                     unit->transform()->forward() * (0.8f * unit->Speed));
    }
    m_retireAt = engine::Time::time;
    unit->ApplyDamage(SenderPilot, SenderInstrument.Get(), Damage, TurretId);
    return true;
}
