/*
 * Decides when a unit fires its gun, launches a missile or evades, and carries the shots out. The
 * physics step drives it: every few steps the timers are checked, and a gun decision queues a
 * burst whose shots later steps release as they fall due. EnemyToTurret and turretQuat carry
 * target and aim to ShootTurret, so both must be set before it runs. The reset must come before
 * InitializeForStrike, because it sets the timers back to zero.
 */
#include "combat/AIForce.h"

#include "combat/AbstractMissile.h"
#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/Player.h"
#include "combat/TurretBullet.h"
#include "core/GameMode.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"

using engine::Quaternion;
using engine::Vector3;

bool AIForce::IsLockedByPlayer(const Instrument* unit) {
    // Without this test a null unit would count as locked whenever the player has no lock, since
    // null equals null.
    if (!unit) return false;
    if (PlayerLockedEnemy) return PlayerLockedEnemy() == unit;
    return Player::Me && Player::Me->LockedEnemy.Get() == unit;
}

void AIForce::BreakPlayerLock() {
    if (ClearPlayerLock) ClearPlayerLock();
    else if (Player::Me) Player::Me->LoseLock();
}

void AIForce::ResetFromDataBase(FORCE_KIND kind, PilotRef pilot, const InstrumentProps& props) {
    Instrument::ResetFromDataBase(kind, std::move(pilot), props);
    gameObject()->SetActive(true);
    LockTimePassed = 0;
    // A time of 0 counts as already due, so the first weapon decision may act at once.
    NextTurretTime = NextMissleTime = NextEvadeTime = 0;
    StrikeSteps = 0;
    m_bursts.clear();
    EnemyToTurret.Reset();
    CandidatedEnemy.Reset();
    AllEnemies.clear();
}

void AIForce::InitializeForStrike() {
    if (TeamPosOf) transform()->SetPosition(TeamPosOf(*this));
    const double now = engine::Time::time;
    NextMissleTime = now + combat::SimRandom().Range(3.0f, 7.0f);
    NextTurretTime = now + 5.0;
}

void AIForce::Shoot(Instrument* target, int slotNo) {
    switch (slotNo) {
    case 1:
        EnemyToTurret = target;
        // The shot leaves along the unit's own nose; the target is only handed on to the bullet.
        turretQuat = transform()->rotation();
        ShootTurret();
        break;
    case 2: LaunchPrimMissile(target); break;
    case 4: VeltraDebug::Log("Flares"); break;
    default: break;
    }
}

void AIForce::RefreshEnemyList() {
    AllEnemies.clear();
    const int team = MyPilot ? MyPilot->Team : -1;
    // A unit without a pilot has no team and is never listed as an enemy.
    auto otherTeam = [team](const Instrument& unit) { return unit.MyPilot && unit.MyPilot->Team != team; };
    for (const auto* list : {&Battlefield::AIAirForces, &Battlefield::AIGroundForces})
        for (const auto& handle : *list) {
            Instrument* unit = handle.Get();
            if (!unit || unit == this || unit->IsDead || !otherTeam(*unit)) continue;
            AllEnemies.emplace_back(unit);
        }
    // The player's fighter is listed dead or alive; the weapons skip the dead.
    if (Instrument* player = Battlefield::LocalPlayer.Get(); player && player != this && otherTeam(*player))
        AllEnemies.emplace_back(player);
}

Instrument* AIForce::FirstEnemyInCone(float range, float angle) const {
    const Vector3 at = transform()->position();
    const Vector3 nose = transform()->forward();
    // The list order decides, not the distance: an aircraft at 900 is chosen before a ground unit
    // at 100 when both are in the cone.
    for (const auto& handle : AllEnemies) {
        Instrument* enemy = handle.Get();
        if (!enemy || enemy->IsDead) continue;
        const Vector3 d = enemy->transform()->position() - at;
        if (d.sqrMagnitude() >= range * range) continue;
        if (Vector3::Angle(nose, d) >= angle) continue;
        return enemy;
    }
    return nullptr;
}

void AIForce::WeaponByAI() {
    const double now = engine::Time::time;
    engine::RandomSource& sim = combat::SimRandom();
    if (MyAIProps.HasTurret && now >= NextTurretTime) {
        // The timer restarts whether or not an enemy is found, so an empty cone costs a wait too;
        // an interval of 4 gives 2 to 4 seconds.
        NextTurretTime = now + MyAIProps.TurrIntrvl * sim.Range(0.5f, 1.0f);
        RefreshEnemyList();
        if (Instrument* enemy = FirstEnemyInCone(MyAIProps.TurrRange, MyAIProps.TurrAngle)) StartBurst(enemy);
    }
    if (MyAIProps.HasMissile && MyAIProps.MissileID > 0 && now >= NextMissleTime) {
        NextMissleTime = now + MyAIProps.MslIntrvl * sim.Range(0.5f, 2.0f);
        RefreshEnemyList();
        if (Instrument* enemy = FirstEnemyInCone(MyAIProps.MslRange, MyAIProps.MslAngle)) LaunchPrimMissile(enemy);
    }
    if (MyAIProps.CanEvade && now >= NextEvadeTime) {
        NextEvadeTime = now + MyAIProps.EvadeIntrvl;
        Evade();
    }
}

void AIForce::StartBurst(Instrument* enemy) {
    EnemyToTurret = enemy;
    const Vector3 from = PrimMissileTrans ? PrimMissileTrans->position() : transform()->position();
    // The aim is fixed here for the whole burst; later shots do not follow a target that moves on.
    turretQuat = Quaternion::LookRotation(enemy->transform()->position() - from);
    // Each further shot needs a fresh draw above its number: 5 to 14 shots, long bursts rarer.
    Burst burst;
    burst.target = enemy;
    burst.aim = turretQuat;
    burst.start = engine::Time::time;
    engine::RandomSource& sim = combat::SimRandom();
    while (burst.shots < sim.Range(5, 14)) ++burst.shots;
    m_bursts.push_back(burst);
}

void AIForce::FireDueShots(double now) {
    for (size_t i = 0; i < m_bursts.size();) {
        // Shot number `fired` is due at start + 0.15 * fired: a burst begun at 10.0 fires its
        // third shot at 10.3. After a long gap several shots leave in one step, so none is lost.
        Burst& b = m_bursts[i];
        // A little slack so a shot due on a step's time is not put off by rounding.
        while (b.fired < b.shots && now + 1e-6 >= b.start + kBurstSpacing * b.fired) {
            EnemyToTurret = b.target;
            turretQuat = b.aim;
            ShootTurret();
            ++b.fired;
        }
        // Erasing moves the next burst into place i, so the index advances only when nothing was
        // removed.
        if (b.fired >= b.shots)
            m_bursts.erase(m_bursts.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

int AIForce::PendingShots() const {
    int n = 0;
    for (const Burst& b : m_bursts) n += b.shots - b.fired;
    return n;
}

void AIForce::ShootTurret() {
    engine::RandomSource& fx = combat::FxRandom();
    if (engine::AudioSource* source = TurretSound.Get(); source && ClipTurret && fx.Range(0, 9) == 0) {
        source->pitch = fx.Range(0.8f, 1.2f);
        source->PlayOneShot(ClipTurret);
    }
    LookGunFired();
    const TurretBullet* sample = SampleBullet.Get();
    if (!sample) return;
    engine::RandomSource& sim = combat::SimRandom();
    // Drawn one after another into variables because C++ leaves the evaluation order of function
    // arguments open; the same random sequence thus gives the same spread, at most 0.3 degrees
    // about each axis.
    const float r1 = sim.Range(-1.0f, 1.0f), r2 = sim.Range(-1.0f, 1.0f), r3 = sim.Range(-1.0f, 1.0f);
    const Quaternion rotation = turretQuat * Quaternion::Euler(0.3f * r1, 0.3f * r2, 0.3f * r3);
    const Vector3 from = PrimMissileTrans ? PrimMissileTrans->position() : transform()->position();
    // AI guns use no magazine and no stock.
    sample->Fire(MyPilot, this, MyAIProps.TurretID, TableDamage(MyAIProps.TurretID, 3.0f), Speed, from, rotation,
                 EnemyToTurret.Get(), false);
}

void AIForce::LaunchPrimMissile(Instrument* enemy) {
    const AbstractMissile* sample = PrimMissile.Get();
    if (!sample || !sample->gameObject()) return;
    const Vector3 at = transform()->position();
    const Quaternion rotation =
        enemy ? Quaternion::LookRotation(enemy->transform()->position() - at) : transform()->rotation();
    const Vector3 from = PrimMissileTrans ? PrimMissileTrans->position() : at;
    engine::GameObject* copy = engine::Instantiate(sample->gameObject());
    // Placed before FireMissile, which switches the copy on.
    copy->transform()->SetPositionAndRotation(from, rotation);
    auto* missile = copy->GetComponent<AbstractMissile>();
    missile->FireMissile(MyPilot, this, 1.0f, Speed, 100.0f, enemy, transform(), MyAIProps.MissileID);
}

void AIForce::FixedUpdate() {
    if (GameModeState::Current != GameMODE::Strike) return;
    ++StrikeSteps;
    if (IsDead) {
        m_bursts.clear();
        return;
    }
    if (!MyPilot || MyPilot->PilotMode != PILOT::AI) return;
    const int every = EnemyWeaponCheckPerFixedUpdate > 0 ? EnemyWeaponCheckPerFixedUpdate : 1;
    // Decisions wait for the n-th step, by default 10, 20 and so on, while due shots are checked
    // on each step, so the spacing within a burst does not hang on the decision rate.
    if (StrikeSteps % every == 0) WeaponByAI();
    FireDueShots(engine::Time::time);
}

void AIForce::ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) {
    Instrument::ApplyDamage(hitter, hitterIns, damage, missileIndex);
    const Instrument* local = Battlefield::LocalPlayer.Get();
    // Pilot ids are compared, so the damage counts for the player whichever instrument dealt it;
    // the amount passed on is not capped by the hitpoints left.
    if (hitter && local && local->MyPilot && hitter->id == local->MyPilot->id && PlayerHitSth) PlayerHitSth(damage);
}
