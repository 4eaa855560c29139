/*
 * Flies a missile from launch to its end. FireMissile arms a copied template; until OnlineTime it
 * coasts at its launcher's speed, then it steers at its goal, speeds up and tests for the ground
 * and the goal. A hit, the ground, the end of its lifetime or a change of game mode all end it
 * through DestroyMissile. The shared list s_live holds fired missiles while they are enabled,
 * which lets LoseTargetsOn take their goal away.
 */
#include "combat/AbstractMissile.h"

#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/Instrument.h"
#include "combat/SpecialEffects.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>

void AbstractMissile::FireMissile(const PilotRef& senderPilot, Instrument* senderInstrument, float firePowerBoost,
                                  float fighterSpeed, float followSat, Instrument* goalBody,
                                  engine::Transform* /*sender*/, int missileID) {
    MissileID = missileID;
    Damage = TableDamage(missileID, firePowerBoost);
    FollowSat = followSat;
    FighterSpeed = fighterSpeed;
    YSpeed = 0;
    GoalBody = goalBody;
    Speed = fighterSpeed;
    MaxSpeed = fighterSpeed + SpeedMax;
    OnlineTime = engine::Time::time + OnlineDuration;
    SenderPilot = senderPilot;
    SenderInstrument = senderInstrument;
    IsOnline = false;
    MisAlignNoise = engine::Vector3::zero;
    m_steps = 0;
    m_spent = false;
    // Set before SetActive, so that OnEnable already lists the missile; the test below covers an
    // object that was active before, and m_listed prevents a second entry.
    m_fired = true;
    gameObject()->tag = kTag;
    gameObject()->SetActive(true);
    if (isActiveAndEnabled() && !m_listed) {
        s_live.push_back(this);
        m_listed = true;
    }
    LookFired();
}

int AbstractMissile::LoseTargetsOn(const Instrument* target) {
    // Missiles without a goal would match a null target and be counted as freed.
    if (!target) return 0;
    int freed = 0;
    for (AbstractMissile* m : s_live) {
        if (m->GoalBody.Get() == target) {
            m->GoalBody.Reset();
            ++freed;
        }
    }
    return freed;
}

void AbstractMissile::OnEnable() {
    if (m_fired && !m_listed) {
        s_live.push_back(this);
        m_listed = true;
    }
}

void AbstractMissile::OnDisable() {
    if (m_listed) std::erase(s_live, this);
    m_listed = false;
}

void AbstractMissile::FixedUpdate() {
    if (!m_fired || m_spent) return;
    const float dt = engine::Time::fixedDeltaTime;
    const double now = engine::Time::time;
    engine::Transform* t = transform();

    if (GameModeState::Current != GameMODE::Strike) DestroyMissile();

    ++m_steps;
    const int budget = Battlefield::MissileCheckPerFixedUpdate > 0 ? Battlefield::MissileCheckPerFixedUpdate : 1;
    // With a budget of 5 the ground and the goal are tested on steps 5, 10 and so on, while the
    // flight itself runs on every step.
    const bool testStep = m_steps % budget == 0;

    if (!IsOnline) {
        if (now > OnlineTime) {
            MakeOnline();
            return;
        }
        // Keeps pace with the launcher and sinks slowly until it ignites.
        t->SetPosition(t->position() + (t->forward() * FighterSpeed - t->up() * 0.4f) * dt);
        return;
    }

    if (testStep && !m_spent) {
        const engine::Vector3 p = t->position();
        if (p.y < Battlefield::GroundY(p.x, p.z)) {
            GroundBlast();
            return;
        }
    }

    engine::RandomSource& sim = combat::SimRandom();
    MisAlignNoise.x += dt * MisAlignAmount * sim.Range(-1.0f, 1.0f);
    MisAlignNoise.y += dt * MisAlignAmount * sim.Range(-1.0f, 1.0f);
    MisAlignNoise.z += dt * MisAlignAmount * sim.Range(-1.0f, 1.0f);
    // The noise is a random walk that loses a share dt each step, 2 percent at 0.02 s, so old
    // draws fade; the clamp keeps a step above 1 s from flipping its sign.
    MisAlignNoise = MisAlignNoise - MisAlignNoise * std::clamp(dt, 0.0f, 1.0f);
    const engine::Quaternion wobble = engine::Quaternion::Euler(MisAlignNoise);

    Instrument* goal = GoalBody.Get();
    if (goal) {
        const engine::Vector3 to = goal->transform()->position() - t->position();
        const engine::Quaternion wanted = engine::Quaternion::LookRotation(to) * wobble;
        t->SetRotation(engine::Quaternion::RotateTowards(t->rotation(), wanted, dt * FollowSat));
    } else {
        t->SetRotation(t->rotation() * wobble);
    }

    Speed = std::min(Speed + dt * Acceleration, MaxSpeed);
    // This vertical speed builds up apart from Speed, so MaxSpeed does not limit it.
    YSpeed += dt * Gravity;
    t->SetPosition(t->position() + (engine::Vector3::up * YSpeed + t->forward() * Speed) * dt);

    if (testStep && goal && !m_spent) {
        const engine::Vector3 d = goal->transform()->position() - t->position();
        // Only the position at a test step counts, not the path between tests: at speed 200, steps
        // of 0.02 s and a budget of 5 these lie 20 units apart, which the trigger radius has to
        // allow for.
        if (d.sqrMagnitude() < TriggerRadius * TriggerRadius) {
            HitGoal(goal);
            return;
        }
    }

    // Counted from ignition, not from launch; a missile that runs out ends with no blast and no
    // damage.
    if (now > OnlineTime + Lifetime) DestroyMissile();
}

void AbstractMissile::MakeOnline() {
    IsOnline = true;
    // A missile (not a bomb) leaves the weapon layer of the pylon once it flies on its own.
    if (std::abs(Gravity) < 1) gameObject()->SetLayerRecursively(0);
    LookOnline();
}

void AbstractMissile::GroundBlast() {
    const float r2 = ExplosionRadius * ExplosionRadius;
    const engine::Vector3 p = transform()->position();
    // Each living enemy ground unit within the radius takes the full damage, with no fall-off; if
    // either side has no pilot, the team test does not spare the unit.
    for (const auto& handle : Battlefield::AIGroundForces) {
        Instrument* unit = handle.Get();
        if (!unit || unit->IsDead) continue;
        if (SenderPilot && unit->MyPilot && unit->MyPilot->Team == SenderPilot->Team) continue;
        if ((unit->transform()->position() - p).sqrMagnitude() < r2)
            unit->ApplyDamage(SenderPilot, SenderInstrument.Get(), Damage, MissileID);
    }
    if (SpecialEffects::Me) SpecialEffects::Me->ShowFXOn(EffectName::ExplosionBig, transform());
    DestroyMissile();
}

void AbstractMissile::HitGoal(Instrument* goal) {
    goal->ApplyDamage(SenderPilot, SenderInstrument.Get(), Damage, MissileID);
    const bool onPlayer = Battlefield::IsLocalPlayer(goal);
    if (SpecialEffects::Me)
        SpecialEffects::Me->ShowFXOn(onPlayer ? EffectName::ExplosionSmallPlayer : EffectName::ExplosionSmall,
                                     goal->transform(), goal->transform()->forward() * (0.3f * goal->Speed));
    if (onPlayer) Battlefield::PlayerHitByMissile.Raise();
    DestroyMissile();
}

void AbstractMissile::DestroyMissile() {
    // More than one ending can come up for the same missile; only the first one counts, so
    // LookGone runs once.
    if (m_spent) return;
    m_spent = true;
    LookGone();
    engine::Object::Destroy(gameObject());
}
