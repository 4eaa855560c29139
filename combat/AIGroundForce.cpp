/*
 * Gives a unit that stays in place its model, its turret movement, its damage looks and its end as
 * a wreck. The reset picks one skin, and m_skin then links the rest: while it is empty, contact
 * hits, damage looks and aiming are skipped. Physics steps run the shared weapon logic and then
 * test bullets against the skin's box; frames turn the turret, scroll the water and time the
 * muzzle flash.
 */
#include "combat/AIGroundForce.h"

#include "combat/Battlefield.h"
#include "combat/SpecialEffects.h"
#include "combat/TurretBullet.h"
#include "core/CommonDB.h"
#include "core/GameMode.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

void Show(const engine::Handle<engine::GameObject>& obj, bool show) {
    if (engine::GameObject* g = obj.Get()) g->SetActive(show);
}

// Turns `current` towards `target` (degrees) by at most `step`, the short way round.
float TurnTowards(float current, float target, float step) {
    // From 350 to 10 the sum is 200, which leaves 20: forward through 0 instead of 340 back. The
    // 540 also keeps the sum from going negative, where fmod would return a negative rest, as long
    // as target - current is not below -540.
    float delta = std::fmod(target - current + 540.0f, 360.0f) - 180.0f;
    return current + std::clamp(delta, -step, step);
}

} // namespace

// ---- AIGroundSkin ----

void AIGroundSkin::Initialize(Instrument* unit) {
    Show(EffHalfLife, false);
    Show(EffMoreLife, false);
    Show(EffDeadLife, false);
    Show(WaterLine, true);
    gameObject()->SetActive(true);
    if (!MyAnimator) MyAnimator = GetComponentInChildren<engine::Animator>(true);
    Unit = unit;
    for (const auto& f : Flashes) Show(f, false);
}

void AIGroundSkin::ShowEffHalfLife() { Show(EffHalfLife, true); }
void AIGroundSkin::ShowEffMoreLife() { Show(EffMoreLife, true); }
void AIGroundSkin::ShowEffDeadLife() { Show(EffDeadLife, true); }

void AIGroundSkin::Burn() {
    for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // Transparent parts keep their look; the test reads the shared material, and only parts
        // that pass are recoloured, through their own.
        engine::Material* m = r->sharedMaterial();
        if (!m || m->isTransparent()) continue;
        r->material()->color = engine::Color(0.16f, 0.14f, 0.12f, 1);
    }
}

bool AIGroundSkin::SegmentInVolume(const Vector3& a, const Vector3& b) const {
    const Transform* t = transform();
    // In the skin's own space the volume is an axis-aligned box: a slab test along the segment.
    const Vector3 p = t->InverseTransformPoint(a) - VolumeCenter;
    const Vector3 q = t->InverseTransformPoint(b) - VolumeCenter;
    const Vector3 d = q - p;
    const float half[3] = {VolumeSize.x * 0.5f, VolumeSize.y * 0.5f, VolumeSize.z * 0.5f};
    const float from[3] = {p.x, p.y, p.z}, dir[3] = {d.x, d.y, d.z};
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces would divide by zero; it can only pass if it
        // already lies between them. A segment of no length thus becomes a point test.
        if (std::fabs(dir[i]) < 1e-9f) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        // The stretch of the segment between this pair of faces: from -5 to 5 with a half size of
        // 2 it runs from 0.3 to 0.7. The box is hit if the stretches of all three axes overlap.
        float ta = (-half[i] - from[i]) / dir[i], tb = (half[i] - from[i]) / dir[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// ---- AIGroundForce ----

void AIGroundForce::Awake() { m_movementId = engine::Material::PropertyToID("_Movement"); }

void AIGroundForce::ResetFromDataBase(PilotRef pilot, const InstrumentProps& props) {
    AIForce::ResetFromDataBase(FORCE_KIND::Ground, std::move(pilot), props);
    for (const auto& s : Skins)
        if (AIGroundSkin* skin = s.Get()) skin->gameObject()->SetActive(false);
    m_skin.Reset();
    // The UID serves as both numbers when the table has no such row.
    int skin = props.UID, spr = props.UID;
    if (props.UID >= 0 && props.UID < static_cast<int>(CommonDB::GroundUnits.size())) {
        const auto& row = CommonDB::GroundUnits[static_cast<size_t>(props.UID)];
        skin = row.Skin;
        spr = row.SprNo;
    } else {
        VeltraDebug::LogWarning("No Ground Units row " + std::to_string(props.UID) + "; its own skin stands");
    }
    // With a number out of range or an empty entry no skin is shown and m_skin stays empty, so
    // ContactTest ends at once.
    if (skin >= 0 && skin < static_cast<int>(Skins.size()))
        if (AIGroundSkin* s = Skins[static_cast<size_t>(skin)].Get()) {
            s->Initialize(this);
            m_skin = s;
            if (Transform* gun = PrimMissileTrans.Get()) {
                // One launch point serves all skins, so it moves to the place the chosen model
                // needs.
                gun->SetLocalPosition(s->GunPoint);
                gun->SetLocalRotation(Quaternion::identity);
            }
        }
    RadarSprNo = spr;
}

void AIGroundForce::FixedUpdate() {
    // Never moves and never evades: the weapons are all there is.
    AIForce::FixedUpdate();
    // The base call stops early for a dead unit, but this test goes on, so bullets are still
    // checked against the wreck until it is removed.
    if (GameModeState::Current == GameMODE::Strike) ContactTest();
}

void AIGroundForce::ContactTest() {
    const AIGroundSkin* skin = m_skin.Get();
    if (!skin) return;
    const float dt = engine::Time::fixedDeltaTime;
    // Most bullets are far away: a sphere around the volume turns them down before the box test.
    const Vector3 centre = skin->transform()->TransformPoint(skin->VolumeCenter);
    // Half the box's diagonal: the default 4 by 2 by 4 has a diagonal of 6 and so a reach of 3.
    const float reach = skin->VolumeSize.magnitude() * 0.5f;
    // A hit only marks the bullet (it leaves the list at the end of the frame), so the list holds
    // still; shots fired meanwhile by a dying unit's effects wait for the next step.
    const std::vector<TurretBullet*>& bullets = TurretBullet::Live();
    const size_t n = bullets.size();
    for (size_t i = 0; i < n && i < bullets.size(); ++i) {
        TurretBullet* b = bullets[i];
        const Vector3& now = b->Position();
        // The bullet may have started the step this far back, so the sphere grows by it: at speed
        // 300 and a step of 0.02 s, by 6.
        const float travel = b->Speed * dt;
        const float r = reach + travel;
        if ((now - centre).sqrMagnitude() > r * r) continue;
        if (b->HasHit()) continue;
        // A gun never hits its own unit, whose volume its shots start inside.
        if (b->SenderInstrument.Get() == this) continue;
        // Testing the whole path flown in the step catches a bullet that would otherwise jump
        // across the box between two positions.
        const Vector3 before = now - b->Forward() * travel;
        if (skin->SegmentInVolume(before, now)) b->HitByContact(this);
    }
}

void AIGroundForce::ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) {
    AIForce::ApplyDamage(hitter, hitterIns, damage, missileIndex);
    AIGroundSkin* skin = m_skin.Get();
    if (!skin) return;
    const float max = MyAIProps.MaxHitpoint;
    // Read after the base call has dealt with the damage. With a maximum of 200 the light effect
    // starts below 130 and the heavy one joins it below 70; both stay on until the next
    // Initialize.
    if (Hitpoint < 0.65f * max) skin->ShowEffHalfLife();
    if (Hitpoint < 0.35f * max) skin->ShowEffMoreLife();
}

void AIGroundForce::OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) {
    AIForce::OnDead(killer, killerIns, missileIndex);
    if (SpecialEffects* fx = SpecialEffects::Me)
        fx->ShowFXOn(EffectName::ExplosionHuge, transform(), transform()->forward() * (0.2f * Speed));
    float removeAfter = 10;
    if (AIGroundSkin* skin = m_skin.Get()) {
        skin->ShowEffDeadLife();
        skin->Burn();
        Show(skin->WaterLine, false);
        if (engine::Animator* a = skin->MyAnimator.Get()) a->SetTrigger("Death");
        removeAfter = skin->DestroyAfterDead;
    }
    engine::Object::Destroy(gameObject(), removeAfter);
}

void AIGroundForce::LookGunFired() {
    AIGroundSkin* skin = m_skin.Get();
    if (!skin) return;
    for (const auto& f : skin->Flashes) Show(f, true);
    // Each shot restarts the count; 0.06 s is shorter than the 0.15 s between a burst's shots, so
    // the flashes go dark in between.
    m_flashLeft = 0.06f;
}

void AIGroundForce::AimTurret(float dt) {
    AIGroundSkin* skin = m_skin.Get();
    if (!skin || IsDead) return;
    Transform* turret = skin->Turret.Get();
    if (!turret) return;
    // The turret follows the target of the last burst while it lives and is in reach, else the player.
    const Instrument* target = EnemyToTurret.Get();
    // Half as far again as the longer weapon range, so the turret can already be on a target
    // before it comes within range.
    const float reach = std::max(MyAIProps.TurrRange, MyAIProps.MslRange) * 1.5f;
    auto inReach = [&](const Instrument* u) {
        return u && !u->IsDead && u->gameObject()->activeInHierarchy() &&
               (u->transform()->position() - transform()->position()).sqrMagnitude() < reach * reach;
    };
    if (!inReach(target)) {
        const Instrument* local = Battlefield::LocalPlayer.Get();
        target = local && !IsFriendOf(*local) && inReach(local) ? local : nullptr;
    }
    if (!target) return;
    const Vector3 at = target->transform()->position();
    const Transform* parent = turret->parent();
    // Measured in the parent's space, so the yaw found does not depend on how far the turret has
    // already turned.
    const Vector3 local = parent ? parent->InverseTransformPoint(at) - turret->localPosition() : at;
    const float yaw = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
    Vector3 e = turret->localEulerAngles();
    e.y = TurnTowards(e.y, yaw, TurretTurnSpeed * dt);
    turret->SetLocalEulerAngles(Vector3(0, e.y, 0));
    if (Transform* barrel = skin->Barrel.Get()) {
        const Vector3 l = turret->InverseTransformPoint(at) - barrel->localPosition();
        // The level distance takes in x as well as z, so the lift is right even while the turret
        // still lags behind the target.
        const float flat = std::sqrt(l.x * l.x + l.z * l.z);
        // Negative x lifts the barrel; it stays between level and near vertical.
        const float lift = std::clamp(std::atan2(l.y, flat) * engine::Mathf::Rad2Deg, 0.0f, 80.0f);
        Vector3 be = barrel->localEulerAngles();
        // An angle of 350 becomes -10, the signed form that -lift uses.
        float cur = be.x > 180.0f ? be.x - 360.0f : be.x;
        cur = TurnTowards(cur, -lift, TurretTurnSpeed * 0.6f * dt);
        barrel->SetLocalEulerAngles(Vector3(cur, 0, 0));
    }
}

void AIGroundForce::Update() {
    const float dt = engine::Time::deltaTime;
    // The wake scrolls every frame, looped into 0..1.
    Movement += dt * WaterSpeed;
    // One subtraction is enough as long as a frame adds no more than 1.
    if (Movement > 1) Movement -= 1;
    if (matWater) matWater->SetFloat(m_movementId, Movement);
    AimTurret(dt);
    if (m_flashLeft > 0) {
        m_flashLeft -= dt;
        if (m_flashLeft <= 0)
            if (AIGroundSkin* skin = m_skin.Get())
                for (const auto& f : skin->Flashes) Show(f, false);
    }
}
