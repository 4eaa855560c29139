#include "combat/PlayerAutopilot.h"

#include "combat/AIAirForce.h"
#include "combat/Battlefield.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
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

void PlayerAutopilot::Drive(Player& player, float dt) {
    (void)dt;
    const engine::Transform* t = player.transform();
    const Vector3 at = t->position();
    Instrument* target = ChooseTarget(player);
    m_target = target;
    // Without a target it circles over the middle of the map, as a patrol would.
    const Vector3 wanted = target ? target->transform()->position() : Vector3(0, at.y, 0) + t->right() * 300.0f;
    m_goal = AIAirForce::ClampGoal(wanted, at);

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
    const float off = target ? Vector3::Angle(t->forward(), target->transform()->position() - at) : 180.0f;
    InputControls::UserAccBrake = distance < 50.0f ? -0.6f : (distance > 400.0f ? 0.7f : 0.0f);
    InputControls::TurretButtonDown = target && distance < GunRange && off < GunAngle;
    InputControls::MissleButtonDown = target && distance < MissileRange && off < MissileAngle;
}
