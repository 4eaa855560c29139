// The player's target lock and the dogfight assist: each physics step keeps or
// drops the target, searches a new one in a narrow cone, counts the lock time on
// the target itself, and once the lock is complete steers the fighter towards an
// enemy aircraft that stays close to the nose.
#include "combat/Battlefield.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"

#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

using engine::Mathf;
using engine::Vector3;

namespace {

// A lock time summed in float steps lands a hair short of the full time; this much counts as there.
constexpr float kLockSlack = 1e-4f;
// Ground units searched when no aircraft qualified.
constexpr size_t kGroundSearchCount = 10;

// A null pointer, a dead unit and an inactive one all count as gone, so callers can pass
// LockedEnemy.Get() unchecked.
bool Alive(const Instrument* unit) {
    return unit && !unit->IsDead && unit->gameObject()->activeInHierarchy();
}

} // namespace

float Player::LockRange() const {
    return PlayerWeapons::Me ? PlayerWeapons::Me->LockRange : 150.0f;
}

void Player::AngleAndDistance(const Instrument& unit, float& angle, float& distance) const {
    const Vector3 d = unit.transform()->position() - transform()->position();
    distance = d.magnitude();
    angle = Vector3::Angle(transform()->forward(), d);
}

// The lock time lives on the enemy and grows in TargetSearch. The slack keeps float rounding from
// delaying completion by one more step.
bool Player::LockComplete() const {
    const Instrument* enemy = LockedEnemy.Get();
    return Alive(enemy) && enemy->LockTimePassed >= LockDuration - kLockSlack;
}

// Zeroes the time on the unit before letting go, so a later lock on it starts over, and clears the
// flag so that LockCompleted can be raised again.
void Player::LoseLock() {
    if (Instrument* enemy = LockedEnemy.Get()) enemy->LockTimePassed = 0;
    LockedEnemy.Reset();
    m_lockReported = false;
}

void Player::TargetSearch(float dt) {
    if (GameModeState::Current != GameMODE::Strike) return;
    const float range = LockRange();

    // 1. Keeping.
    Instrument* locked = LockedEnemy.Get();
    if (Alive(locked)) {
        float angle = 0, distance = 0;
        AngleAndDistance(*locked, angle, distance);
        // A held target is judged by LockAngleMax, while the search below admits a new one by
        // LockAngleMin.
        if (angle > LockAngleMax || distance > range) {
            LoseLock();
            locked = nullptr;
        } else if (locked->LockTimePassed < LockDuration - kLockSlack) {
            locked->LockTimePassed += dt;
        } else if (angle < DFCAngle && distance < DFCRange) {
            // Time beyond the full lock is what LockAndAssist turns into assist strength; outside
            // the DFC angle or range it stays where it is.
            locked->LockTimePassed += dt;
        }
        if (locked && !m_lockReported && LockComplete()) {
            m_lockReported = true;
            LockCompleted.Raise(*this, *locked);
        }
    } else {
        locked = nullptr;
    }

    // 2. Search.
    Instrument* candidate = nullptr;
    // After a lost lock LockPercent must first fade in LockAndAssist. From 1, with steps of 0.02
    // s, each step keeps 94 percent, so the search waits 38 steps, about 0.76 s.
    if (!locked && LockPercent < 0.1f) {
        Instrument* found = nullptr;
        auto walk = [&](const std::vector<engine::Handle<Instrument>>& units, size_t count) {
            for (size_t i = 0; i < units.size() && i < count; ++i) {
                Instrument* unit = units[i].Get();
                if (!Alive(unit) || IsFriendOf(*unit)) continue;
                // The first living hostile in list order, not the nearest; it serves the display
                // when nothing gets locked.
                if (!candidate) candidate = unit;
                float angle = 0, distance = 0;
                AngleAndDistance(*unit, angle, distance);
                if (angle < LockAngleMin && distance < range) {
                    found = unit;
                    return;
                }
            }
        };
        walk(Battlefield::AIAirForces, Battlefield::AIAirForces.size());
        // Ground units can be locked only when no aircraft was inside the cone and range; a
        // candidate already taken from the aircraft stays.
        if (!found) walk(Battlefield::AIGroundForces, kGroundSearchCount);
        if (found && found != LockedEnemy.Get()) {
            LockedEnemy = found;
            found->LockTimePassed = 0;
            m_lockReported = false;
            locked = found;
        }
    }

    // 3. What the HUD and the arrow show.
    Instrument* shown = locked ? locked : candidate;
    CandidatedEnemyTrans = shown ? shown->transform() : nullptr;
    if (shown)
        if (engine::Transform* arrow = GoalIndicator.Get()) arrow->LookAt(shown->transform()->position());
}

float Player::LockAndAssist(float dt) {
    float speedFactor = 1.0f;
    Instrument* enemy = LockedEnemy.Get();
    bool assisted = false;
    if (GameModeState::Current == GameMODE::Strike && Alive(enemy) && enemy->LockTimePassed > 0.01f) {
        const Vector3 d = enemy->transform()->position() - transform()->position();
        const float dist = d.magnitude();
        LockPercent = LockComplete() ? 1.0f : Mathf::Clamp(enemy->LockTimePassed / LockDuration, 0.0f, 1.0f);
        if (enemy->Kind == FORCE_KIND::Air && dist < DFCRange && dist > 1e-4f) {
            // Runs from 0 at the full lock up to 3. With a DFCStartDuration of 2 s, 3 s beyond the
            // full lock give 1.5 here and 1 in DFCPercent. Both must be set before DFC runs, which
            // scales roll and pitch by DFCPercent; until the lock is full that makes them 0.
            DFCPercentUnclamped = Mathf::Clamp((enemy->LockTimePassed - LockDuration) / DFCStartDuration, 0.0f, 3.0f);
            DFCPercent = Mathf::Clamp(DFCPercentUnclamped, 0.0f, 1.0f);
            speedFactor = DFC(d, d / dist, dist, dt);
            assisted = true;
        }
    } else {
        LockPercent = Mathf::Lerp(LockPercent, 0.0f, 3.0f * dt);
    }
    // Without an assist this step, the values fade out rather than jump to 0, which would jerk the
    // fighter.
    if (!assisted) {
        DFCPercent = Mathf::Lerp(DFCPercent, 0.0f, 3.0f * dt);
        DFCPercentUnclamped = Mathf::Lerp(DFCPercentUnclamped, 0.0f, 4.0f * dt);
        DfcRoll = Mathf::Lerp(DfcRoll, 0.0f, 2.0f * dt);
        DfcPitch = Mathf::Lerp(DfcPitch, 0.0f, 2.0f * dt);
    }
    return speedFactor;
}

float Player::DFC(const Vector3& /*d*/, const Vector3& u, float dist, float dt) {
    Instrument* enemy = LockedEnemy.Get();
    if (!Alive(enemy) || enemy->Kind != FORCE_KIND::Air) return 1.0f;
    const float band = DFCMaxDist - DFCMinDist;
    // This is 0 at DFCMinDist and 1.5 times the enemy's speed at DFCMaxDist; the curve turns it
    // into the speed factor.
    const float x = band != 0 ? (dist - DFCMinDist) * 1.5f * enemy->Speed / band : 0.0f;
    const float a = Mathf::Clamp(DFCSpeedChngScale.Evaluate(x), 0.2f, 2.0f);
    const engine::Transform* t = transform();
    // u has length 1, so an enemy dead ahead gives 0 on both axes and one to the right gives a
    // negative roll.
    DfcRoll = -Vector3::Dot(t->right(), u) * DFCOverrideAmount * DFCPercent;
    DfcPitch = -Vector3::Dot(t->up(), u) * DFCOverrideAmount * DFCPercent;
    const float cap = dt * DFCOverrideSat;
    const float steer = MyFighter ? MyFighter->NormalSpeed / 25.0f : 1.0f;
    // The cap applies before the steer factor, so the result can exceed it: a NormalSpeed of 50
    // allows twice the cap.
    DfcRoll = Mathf::Clamp(DfcRoll, -cap, cap) * steer;
    DfcPitch = Mathf::Clamp(DfcPitch, -cap, cap) * steer;
    DesCamDFCRot = engine::Quaternion::LookRotation(u, Vector3::up);
    return a;
}
