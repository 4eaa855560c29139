/*
 * Moves the aircraft the local player does not fly, one physics step at a time. GoalPos links the
 * parts: patrol legs, the chosen enemy, a formation slot, an evasion or a received network
 * position write it, and the step then steers or glides towards it. Heading and position live on
 * the aircraft's own transform, while banking, evasive rolls and the tumble after death turn only
 * the fighter model below it. ResetFromDataBase has to run before flight, because it sets the
 * cruise speed, shows the right skin and clears the state of evasion and noise. Random choices
 * draw from combat::SimRandom.
 */
#include "combat/AIAirForce.h"

#include "combat/AbstractMissile.h"
#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/Player.h"
#include "combat/SpecialEffects.h"
#include "core/CommonDB.h"
#include "core/GameMode.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Maps an angle to -180 up to but not including 180. fmod keeps the sign of its input, hence the
// correction for negatives: -190 becomes -10, then 350, then 170, and 350 comes out as -10.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

} // namespace

void AIAirForce::ResetFromDataBase(PilotRef pilot, const InstrumentProps& props) {
    AIForce::ResetFromDataBase(FORCE_KIND::Air, std::move(pilot), props);
    engine::RandomSource& sim = combat::SimRandom();
    AIFighter* f = MyFighter.Get();
    if (f) {
        const int uid = props.UID;
        // Without the tables (a scene on its own) the cruise of a slow fighter stands.
        const float speed = uid >= 0 && uid < static_cast<int>(CommonDB::Fighters.size())
                                ? CommonDB::Fighters[static_cast<size_t>(uid)].Speed.Val()
                                : 300.0f;
        // The table speed is scaled to a tenth and varied by up to 20 percent either way, so
        // aircraft of one type do not fly in step: 300 gives 24 to 36.
        f->NormalSpeed = speed * 0.1f * sim.Range(0.8f, 1.2f);
        // At most the skin whose index equals the UID is shown; a UID outside the list hides them
        // all. Colours are restored on the hidden skins as well.
        for (size_t i = 0; i < f->Skins.size(); ++i)
            if (AIFighterSkin* skin = f->Skins[i].Get()) {
                skin->gameObject()->SetActive(static_cast<int>(i) == uid);
                skin->RestoreColours();
            }
        // Removes any bank, roll or tumble left on the model.
        f->transform()->SetLocalRotation(Quaternion::identity);
    }
    if (engine::GameObject* smoke = Smoke1.Get()) smoke->SetActive(false);
    if (MyPilot) MyPilot->AIMode = AI_MODE::Patroling;
    // Zero is already past at the first step, so an aircraft starting in Patroling goes straight
    // on to choose an enemy, unless the player's lock holds it in patrol.
    ChangeStateTime = 0;
    Evading = 0;
    PassiveRoll = 0;
    NoiseTimer = 0;
    EscapeNoise = DesEscapeNoise = Vector3::zero;
    GoalPos = transform()->position() + transform()->forward() * 100.0f;
    // Lower than any real send time, so the first received position is accepted.
    m_lastRemoteTime = -1e300;
    if (IsPlayersAlly()) FindSupportPosition();
    EvadeEnergy = 1;
}

bool AIAirForce::IsPlayersAlly() const {
    const Instrument* local = Battlefield::LocalPlayer.Get();
    return local && local != this && IsFriendOf(*local);
}

void AIAirForce::FindSupportPosition() {
    Player* player = Player::Me;
    if (!player) return;
    // Occupy both tests and claims a slot, so the loop has to stop at the first success or the
    // aircraft would claim several.
    for (const auto& handle : player->SupportPositions)
        if (SupportPosition* slot = handle.Get(); slot && slot->Occupy(this)) return;
}

void AIAirForce::CandidateNewEnemy() {
    RefreshEnemyList();
    if (AllEnemies.empty()) return;
    // The integer Range includes its upper bound, hence the size minus one: three enemies give 0,
    // 1 or 2. With no enemies the method returns earlier and the previous candidate stays.
    const int pick = combat::SimRandom().Range(0, static_cast<int>(AllEnemies.size()) - 1);
    CandidatedEnemy = AllEnemies[static_cast<size_t>(pick)];
}

void AIAirForce::ReceiveRemotePosition(double sentTime, const Vector3& position) {
    // An equal send time passes, so of two positions with the same stamp the later arrival counts.
    if (sentTime < m_lastRemoteTime) return;
    m_lastRemoteTime = sentTime;
    GoalPos = position;
}

AIFighterSkin* AIAirForce::ShownSkin() const {
    const AIFighter* f = MyFighter.Get();
    const int uid = MyAIProps.UID;
    if (!f || uid < 0 || uid >= static_cast<int>(f->Skins.size())) return nullptr;
    return f->Skins[static_cast<size_t>(uid)].Get();
}

Transform* AIAirForce::Model() const {
    const AIFighter* f = MyFighter.Get();
    return f ? f->transform() : nullptr;
}

// The floor is measured under the aircraft's present position, not under the goal. With ground at
// 300 and a ceiling of 320, a goal at 500 is first cut to 320 and then raised to 340.
Vector3 AIAirForce::ClampGoal(const Vector3& goal, const Vector3& at) {
    Vector3 g = goal;
    g.x = std::clamp(g.x, -TerrainSize, TerrainSize);
    g.z = std::clamp(g.z, -TerrainSize, TerrainSize);
    // The ground wins over the ceiling: an aircraft never aims into a hill.
    g.y = std::max(std::min(g.y, Player::MaxAltitude), Battlefield::GroundY(at.x, at.z) + 40.0f);
    return g;
}

Vector3 AIAirForce::PatrolGoal() {
    const Transform* t = transform();
    const float normal = MyFighter ? MyFighter->NormalSpeed : 30.0f;
    // A leg is the distance flown at cruise speed in one patrol period. At 30 for 10 seconds it is
    // 300, so the goal lies 450 ahead and up to 300 to either side, too far to be reached before
    // the period ends unless ClampGoal pulls it in.
    const float leg = normal * MyAIProps.PatrolDur;
    return t->position() + t->forward() * (leg * 1.5f) + t->right() * (leg * combat::SimRandom().Range(-1.0f, 1.0f));
}

Quaternion AIAirForce::SteerTowards(const Quaternion& current, const Vector3& toGoal, const Vector3& noise,
                                    float rollChangeSpeed, float satRotationSpeed, float dt) {
    // Noise is added to the unit direction, so it bends the course equally at any distance. If the
    // sum is almost zero there is no direction to look along, and the rotation is kept.
    const Vector3 dir = toGoal.normalized() + noise;
    if (dir.sqrMagnitude() < 1e-10f) return current;
    const Quaternion wanted = Quaternion::LookRotation(dir);
    const float w = current == wanted ? 0.0f : Quaternion::Angle(current, wanted);
    // The turn slows as the remaining angle shrinks, which eases the aircraft onto its course.
    // With 40 and a cap of 50, 45 degrees off turns at 40 degrees a second, and 90 degrees off
    // would give 80 but is held at 50.
    const float rate = std::min(rollChangeSpeed * w / 45.0f, satRotationSpeed);
    return Quaternion::RotateTowards(current, wanted, dt * rate);
}

void AIAirForce::PilotIsAI(float dt, double now) {
    Transform* t = transform();
    NoiseTimer += dt;
    const Quaternion startRot = t->rotation();

    if (now > ChangeStateTime && MyPilot) {
        const bool online = IsOnlineOperation && IsOnlineOperation();
        // Tested before the normal alternation, so offline an aircraft locked by the player gets
        // another patrol leg whenever its timer runs out instead of engaging.
        if (!online && IsLockedByPlayer(this)) {
            GoalPos = PatrolGoal();
            MyPilot->AIMode = AI_MODE::Patroling;
            ChangeStateTime = now + MyAIProps.PatrolDur;
        } else if (MyPilot->AIMode == AI_MODE::Patroling) {
            CandidateNewEnemy();
            MyPilot->AIMode = AI_MODE::Engauging;
            ChangeStateTime = now + MyAIProps.EngaugeDur;
        } else if (MyPilot->AIMode == AI_MODE::Engauging) {
            MyPilot->AIMode = AI_MODE::Patroling;
            GoalPos = PatrolGoal();
            ChangeStateTime = now + MyAIProps.PatrolDur;
        }
    }

    if (MyPilot && MyPilot->AIMode == AI_MODE::Engauging) {
        // During an evasion the goal set by Evade must stand, so the enemy's position is not
        // copied over it.
        if (Evading == 0) {
            if (!CandidatedEnemy) CandidateNewEnemy();
            if (Instrument* enemy = CandidatedEnemy.Get()) GoalPos = enemy->transform()->position();
        }
    } else if (MyPilot && MyPilot->AIMode == AI_MODE::Patroling) {
        if (const SupportPosition* slot = MySupportPos.Get(); slot && IsPlayersAlly())
            GoalPos = slot->transform()->position() + slot->transform()->forward() * 50.0f;
    }

    GoalPos = ClampGoal(GoalPos, t->position());
    if (VeltraDebug::InDebugMode())
        if (engine::GameObject* marker = ObjGoal.Get()) marker->transform()->SetPosition(GoalPos);

    engine::RandomSource& sim = combat::SimRandom();
    if (NoiseTimer > NoiseInterval) {
        NoiseTimer = 0;
        // Three separate draws fix which value goes to which axis; C++ leaves the evaluation order
        // of constructor arguments open.
        const float r1 = sim.Range(-1.0f, 1.0f), r2 = sim.Range(-1.0f, 1.0f), r3 = sim.Range(-1.0f, 1.0f);
        DesEscapeNoise = Vector3(r1, r2, r3) * (dt * NoiseDifficulty);
    }
    EscapeNoise = DesEscapeNoise + (EscapeNoise - DesEscapeNoise) * std::clamp(dt * NoiseDamp, 0.0f, 1.0f);

    const AIFighter* f = MyFighter.Get();
    t->SetRotation(SteerTowards(t->rotation(), GoalPos - t->position(), EscapeNoise, f ? f->RollChangeSpeed : 10.0f,
                                f ? f->SatRotationSpeed : 50.0f, dt));

    t->Rotate(Vector3::right, dt * curvHeight.Evaluate(static_cast<float>(now) * pitchAdj.x) * pitchAdj.y,
              engine::Space::Self);

    // The bank follows the heading change of this step.
    const float yaw = WrapDegrees((Quaternion::Inverse(startRot) * t->rotation()).eulerAngles().y);
    const float d = -yaw;
    // PassiveRoll drifts towards the negated yaw of one step, so a steady turn of 0.5 degrees per
    // step settles at a bank of -45 degrees. As the yaw is per step and not per second, a
    // different fixed time step changes how far aircraft bank.
    PassiveRoll = PassiveRoll + (d - PassiveRoll) * dt * PassiveRollEffect;
    if (Transform* model = Model()) model->SetLocalEulerAngles(Vector3(0, 0, 90.0f * PassiveRoll));
}

void AIAirForce::Evade() {
    // Evasion needs nearly full energy and a lock by the player. It spends all the energy, and
    // FixedUpdate refills it by CommonDB::EnergyAdd a second: at 0.1 the next evasion has to wait
    // about 9.9 seconds.
    if (EvadeEnergy <= 0.99f || !IsLockedByPlayer(this)) return;
    const int lr = combat::SimRandom().Range(0, 1) == 0 ? -1 : 1;
    EvadeEnergy = 0;
    Evading = lr;
    const Transform* t = transform();
    GoalPos = t->position() + t->right() * (100.0f * static_cast<float>(lr)) - t->forward() * 200.0f;
    AbstractMissile::LoseTargetsOn(this);
    m_evadeStart = engine::Time::time;
    m_evadeStartEuler = Model() ? Model()->localEulerAngles() : Vector3::zero;
}

void AIAirForce::StepEvasion(double now) {
    if (Evading == 0) return;
    // Progress runs from 0 to 1; a duration of zero counts as finished, which also avoids the
    // division.
    const float t = EvadeDuration > 0 ? static_cast<float>((now - m_evadeStart) / EvadeDuration) : 1.0f;
    Transform* model = Model();
    if (t >= 1.0f) {
        if (model) model->SetLocalEulerAngles(Vector3(m_evadeStartEuler.x, m_evadeStartEuler.y, 0));
        Evading = 0;
        return;
    }
    if (model) {
        Vector3 e = model->localEulerAngles();
        // Replaces the bank PilotIsAI has just written. With Evading at 1 and the curve at 0.5 the
        // model stands at -180 degrees, and a curve value of 1 completes the turn.
        e.z = -360.0f * static_cast<float>(Evading) * curvEvade.Evaluate(t);
        model->SetLocalEulerAngles(e);
    }
    // The lock is broken only in the middle of the roll, from 0.6 to 1.05 seconds with a duration
    // of 1.5. The test repeats each step, so a lock regained in that span is broken again.
    if (t > 0.4f && t < 0.7f && IsLockedByPlayer(this)) {
        LockTimePassed = 0;
        BreakPlayerLock();
    }
}

void AIAirForce::FixedUpdate() {
    AIForce::FixedUpdate();
    const GameMODE mode = GameModeState::Current;
    Transform* t = transform();
    // The intro: allies sit on their slots, so they appear beside the player when the fight starts.
    if (mode == GameMODE::StrikeBegining && !IsDead)
        if (const SupportPosition* slot = MySupportPos.Get(); slot && IsPlayersAlly())
            t->SetPositionAndRotation(slot->transform()->position(), slot->transform()->rotation());
    if (mode != GameMODE::Strike) return;

    const float dt = engine::Time::fixedDeltaTime;
    const double now = engine::Time::time;
    if (IsDead) {
        if (Transform* model = Model())
            model->Rotate(Vector3(PitchSpeedAfterDeath, YawSpeedAfterDeath, RollSpeedAfterDeath) * dt,
                          engine::Space::Self);
        // The nose drops by 10 degrees a second until it points 30 degrees below the horizon,
        // where forward.y is -0.5. This turns the aircraft itself, so the flight path bends down
        // while the model tumbles.
        if (t->forward().y > -0.5f) t->Rotate(Vector3::right, dt * 10.0f, engine::Space::Self);
    } else if (MyPilot && MyPilot->PilotMode == PILOT::Human) {
        // Closes half the gap per second: a gap of 100 shrinks by 1 in a step of 0.02 seconds,
        // which smooths the jumps between received positions.
        t->SetPosition(t->position() + (GoalPos - t->position()) * std::clamp(dt * 0.5f, 0.0f, 1.0f));
    } else if (MyPilot && MyPilot->PilotMode == PILOT::AI) {
        PilotIsAI(dt, now);
        // Has to follow PilotIsAI, which writes the model's bank each step and would otherwise
        // wipe out the evasive roll.
        StepEvasion(now);
    }

    const AIFighter* f = MyFighter.Get();
    const float normal = f ? f->NormalSpeed : 30.0f;
    // Speed eases towards cruise, within the limits of engine and brake. With a cruise of 30 and a
    // brake of 20, a speed of 40 slows by 10 a second and a speed of 60 by 20. Dead aircraft pass
    // through here too and keep moving along their nose.
    Acceleration = std::min(f ? f->Acceleration : 100.0f, std::max(-(f ? f->BrakeAcc : 100.0f), normal - Speed));
    Speed += dt * Acceleration;
    t->SetPosition(t->position() + t->forward() * (dt * Speed));

    EvadeEnergy = std::min(1.0f, EvadeEnergy + dt * CommonDB::EnergyAdd);
}

void AIAirForce::ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) {
    // The base class handles the hit first, so the half-strength test below sees the resulting
    // Hitpoint.
    AIForce::ApplyDamage(hitter, hitterIns, damage, missileIndex);
    if (Hitpoint < 0.5f * MyAIProps.MaxHitpoint)
        if (engine::GameObject* smoke = Smoke1.Get()) smoke->SetActive(true);
}

void AIAirForce::OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) {
    AIForce::OnDead(killer, killerIns, missileIndex);
    engine::RandomSource& sim = combat::SimRandom();
    // FixedUpdate reads these as degrees per second: a slow pitch and yaw either way, and a roll
    // of 200 to 359 in a random direction.
    PitchSpeedAfterDeath = static_cast<float>(sim.Range(-40, 39));
    YawSpeedAfterDeath = static_cast<float>(sim.Range(-40, 39));
    RollSpeedAfterDeath = static_cast<float>(sim.Range(200, 359)) * (sim.Range(0, 1) == 0 ? -1.0f : 1.0f);
    if (AIFighterSkin* skin = ShownSkin()) skin->DestroyEffect();
    RefreshEnemyList();
    if (SpecialEffects* fx = SpecialEffects::Me) {
        fx->ShowFXOn(EffectName::ExplosionBig, transform(), transform()->forward() * (0.2f * Speed));
        fx->PutFXOn(EffectName::SmokeBlack, transform());
    }
    // The slot is given up at once, not when the wreck goes, so another ally can take it.
    if (IsPlayersAlly())
        if (SupportPosition* slot = MySupportPos.Get()) slot->UnOccupy();
    // The ten seconds leave time for the fall, which FixedUpdate goes on moving while IsDead is
    // set.
    engine::Object::Destroy(gameObject(), 10.0f);
}
