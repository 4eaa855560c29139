#include "combat/PlayerAutopilot.h"

#include "combat/AIAirForce.h"
#include "combat/Battlefield.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

Instrument* PlayerAutopilot::ChooseTarget(const Player& player) const {
    // The target stays while it lives; a new one is the nearest enemy aircraft, else ground unit.
    if (Instrument* t = m_target.Get(); t && !t->IsDead && t->gameObject()->activeInHierarchy()) return t;
    const Vector3 at = player.transform()->position();
    for (const auto* list : {&Battlefield::AIAirForces, &Battlefield::AIGroundForces}) {
        Instrument* best = nullptr;
        float bestD = 0;
        for (const auto& h : *list) {
            Instrument* u = h.Get();
            if (!u || u->IsDead || player.IsFriendOf(*u) || !u->gameObject()->activeInHierarchy()) continue;
            const float d = (u->transform()->position() - at).sqrMagnitude();
            if (!best || d < bestD) {
                best = u;
                bestD = d;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

bool PlayerAutopilot::Armed() {
    return PlayerWeapons::StockOf(Player::Slot1UID) > 0 ||
           (Player::Slot3UID >= 0 && PlayerWeapons::StockOf(Player::Slot3UID) > 0);
}

void PlayerAutopilot::Drive(Player& player, float dt) {
    (void)dt;
    const engine::Transform* t = player.transform();
    const Vector3 at = t->position();
    // With the stock spent there is nothing to fight with: chasing a tail it cannot hurt would go on
    // for ever, so it cruises the patrol circle and leaves the fight to the enemy.
    Instrument* target = Armed() ? ChooseTarget(player) : nullptr;
    m_target = target;
    const Vector3 aim = target ? target->transform()->position() : Vector3::zero;
    // Without a target it flies long straight legs across the middle of the map, as a patrol would,
    // turning back over the middle once a leg has taken it halfway to the edge.
    const float legEnd = 0.5f * AIAirForce::TerrainSize;
    if (!target && std::max(std::fabs(at.x), std::fabs(at.z)) > legEnd) m_homing = true;
    if (!target && std::max(std::fabs(at.x), std::fabs(at.z)) < 0.1f * AIAirForce::TerrainSize) m_homing = false;
    const Vector3 ahead = at + Vector3(t->forward().x, 0, t->forward().z).normalized() * 300.0f;
    const Vector3 wanted = target ? aim : (m_homing ? Vector3(0, at.y, 0) : ahead);
    m_goal = AIAirForce::ClampGoal(wanted, at);
    // A target near the edge is not followed out: the goal stays inside, short of the outside warning,
    // and when the fighter itself is past that line it turns back towards the middle first.
    const float inside = InsideFrac * AIAirForce::TerrainSize;
    m_goal.x = std::clamp(m_goal.x, -inside, inside);
    m_goal.z = std::clamp(m_goal.z, -inside, inside);
    if (std::max(std::fabs(at.x), std::fabs(at.z)) > inside) m_goal = Vector3(0, m_goal.y, 0);

    const Vector3 d = t->InverseTransformDirection((m_goal - at).normalized());
    const float yawErr = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float pitchErr = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;

    // The fighter turns by banking: bank towards the goal (right positive), level off as it comes round.
    float bankLeft = 0;
    if (player.Fighters) {
        bankLeft = player.Fighters->transform()->localEulerAngles().z;
        if (bankLeft > 180.0f) bankLeft -= 360.0f;
    }
    const float wantRight = std::clamp(yawErr * BankPerDegree, -MaxBank, MaxBank);
    InputControls::RollAmount = std::clamp(-(wantRight + bankLeft) / 25.0f, -1.0f, 1.0f);
    InputControls::RollFast = InputControls::RollAmount;
    float pitch = std::clamp(-pitchErr / 12.0f, -1.0f, 1.0f);
    // Low over the ground the nose comes up whatever the goal says.
    if (at.y < Battlefield::GroundY(at.x, at.z) + 30.0f) pitch = std::min(pitch, -0.8f);
    InputControls::PitchAmount = pitch;

    const float distance = target ? (target->transform()->position() - at).magnitude() : 1e9f;
    const float off = target ? Vector3::Angle(t->forward(), aim - at) : 180.0f;
    InputControls::UserAccBrake = distance < 50.0f ? -0.6f : (distance > 400.0f ? 0.7f : 0.0f);
    InputControls::TurretButtonDown = target && distance < GunRange && off < GunAngle;
    // A missile only on a complete lock of this target: an unguided one is a wasted round.
    InputControls::MissleButtonDown = target && player.LockedEnemy.Get() == target && player.LockComplete() &&
                                      distance < MissileRange && off < MissileAngle;
    // With a missile ready the lock is finished and the missile goes first, as the tutorial's
    // lesson asks; the gun holds meanwhile.
    const PlayerWeapons* w = PlayerWeapons::Me;
    const bool missileReady = w && Player::Slot3UID >= 0 && PlayerWeapons::StockOf(Player::Slot3UID) > 0 &&
                              w->MissleTimer >= w->MissileInterval;
    if (missileReady && target && player.LockedEnemy.Get() == target) InputControls::TurretButtonDown = false;
}
