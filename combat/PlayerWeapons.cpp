/*
 * Drives the player's gun, bombs, missiles and support calls from one fixed step: timers advance
 * while the matching stock lasts, and a held button fires once its timer reaches the interval. Gun
 * shots spawn a bullet per active muzzle, while bombs and missiles share one launch path that
 * picks the pylon; both report the shot and take it from stock, lent rounds first.
 * ResetFromDatabase has to run at each spawn after the player's slots and fighter are set, because
 * it reads them to place the muzzles and fill the intervals, which are 0 until then.
 */
#include "combat/PlayerWeapons.h"

#include "combat/AbstractMissile.h"
#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/TurretBullet.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

using engine::Quaternion;
using engine::Vector3;

namespace {

// Upper limit of working muzzles: further gun poses on a fighter are ignored, and muzzles without
// a pose stay inactive.
constexpr int kMuzzleCount = 6;
// Timers summed in float steps land a hair short of a whole number of steps (five
// steps of 0.02 s make less than 0.1 s); this much counts as there.
constexpr float kSlack = 1e-4f;
bool Reached(float timer, float interval) { return timer >= interval - kSlack; }
// A slot without a missile never re-arms.
constexpr float kNoMissileInterval = 10000;

// The id is the row's index. An empty slot (-1) or an id past the table gives null, which Rof and
// ReloadDur turn into 0.
const CommonDB::AmmoData* AmmoRow(int ammoId) {
    if (ammoId < 0 || ammoId >= static_cast<int>(CommonDB::Ammos.size())) return nullptr;
    return &CommonDB::Ammos[static_cast<size_t>(ammoId)];
}
float Rof(int ammoId) {
    const auto* row = AmmoRow(ammoId);
    return row ? row->ROF.Val() : 0.0f;
}
float ReloadDur(int ammoId) {
    const auto* row = AmmoRow(ammoId);
    return row ? row->ReloadDur.Val() : 0.0f;
}

std::string PilotId(const Instrument* unit) {
    return unit && unit->MyPilot ? unit->MyPilot->id : std::string("null");
}

} // namespace

void PlayerTurret::Init() {
    if (engine::ParticleSystem* p = Shells.Get()) p->emission.rateOverTime = 0;
    if (engine::ParticleSystem* p = Ballestics.Get()) p->emission.rateOverTime = 0;
    if (engine::GameObject* flash = MuzzleEffect.Get()) flash->SetActive(false);
    // Being active marks a muzzle as in use; Shoot and ShootTurret pass over inactive ones.
    gameObject()->SetActive(true);
}

void PlayerTurret::Shoot(bool shoot, float rate) {
    if (!gameObject()->activeSelf()) return;
    // This runs on every physics step, so the flash is switched only when its state changes.
    if (engine::GameObject* flash = MuzzleEffect.Get())
        if (flash->activeSelf() != shoot) flash->SetActive(shoot);
    const float r = shoot ? rate : 0.0f;
    if (engine::ParticleSystem* p = Shells.Get()) p->emission.rateOverTime = r;
    if (engine::ParticleSystem* p = Ballestics.Get()) p->emission.rateOverTime = r;
}

void PlayerWeapons::Awake() {
    Me = this;
}

void PlayerWeapons::OnDestroy() {
    // If another instance has taken over Me, destroying this one must not clear it.
    if (Me == this) Me = nullptr;
}

int PlayerWeapons::StockOf(int ammoId) {
    // The check for a negative id matters because an empty loan also has the id -1 and would match
    // an empty slot. With 2 lent and 5 in the profile the result is 7; without a profile it is the
    // 2 lent.
    const int lent = ammoId >= 0 && ammoId == Lent.AmmoId ? Lent.Count : 0;
    const GameClient* profile = Profile ? Profile() : nullptr;
    if (!profile || ammoId < 0 || ammoId >= static_cast<int>(profile->ammo_data.size())) return lent;
    return profile->ammo_data[static_cast<size_t>(ammoId)].Ammo.Val() + lent;
}

void PlayerWeapons::Spend(int ammoId, int count) {
    if (ammoId >= 0 && ammoId == Lent.AmmoId) {
        // Spending 3 with 2 lent empties the loan and leaves 1 for the profile, whose stock stops
        // at 0.
        const int fromLoan = std::min(count, Lent.Count);
        Lent.Count -= fromLoan;
        count -= fromLoan;
    }
    if (count <= 0) return;
    GameClient* profile = Profile ? Profile() : nullptr;
    if (!profile || ammoId < 0 || ammoId >= static_cast<int>(profile->ammo_data.size())) return;
    SafeInt& stock = profile->ammo_data[static_cast<size_t>(ammoId)].Ammo;
    stock = std::max(0, stock.Val() - count);
}

void PlayerWeapons::ResetFromDatabase() {
    Me = this;
    Player* player = Player::Me;
    PlayerFighter* fighter = player ? player->MyFighter.Get() : nullptr;

    // The muzzles are made at the first reset only; later resets move the same ones to the current
    // fighter's poses.
    if (!m_turretsMade) {
        m_turretsMade = true;
        Turrets.clear();
        for (int i = 0; i < kMuzzleCount; ++i) {
            engine::GameObject* copy = SampleTurret ? engine::Instantiate(SampleTurret->gameObject())
                                                    : engine::GameObject::Create("Turret");
            auto* turret = copy->GetComponent<PlayerTurret>();
            if (!turret) turret = copy->AddComponent<PlayerTurret>();
            copy->transform()->SetParent(transform(), false);
            Turrets.emplace_back(turret);
        }
    }
    // All go off first, since the new fighter may have fewer gun poses than the last.
    for (const auto& t : Turrets)
        if (PlayerTurret* turret = t.Get()) turret->gameObject()->SetActive(false);
    if (fighter) {
        size_t next = 0;
        for (const auto& pose : fighter->TurretPoses) {
            if (next >= Turrets.size()) break;
            // The index advances even past an empty pose, so muzzle and pose numbers stay matched.
            PlayerTurret* turret = Turrets[next++].Get();
            if (!pose || !turret) continue;
            engine::Transform* mt = turret->transform();
            mt->SetParent(pose.Get(), false);
            mt->SetLocalPosition(Vector3::zero);
            mt->SetLocalRotation(Quaternion::identity);
            turret->Init();
        }
    }

    // ROF is used as seconds between shots, not shots per second, and ReloadBoost leaves it alone.
    TurretInterval = Rof(Player::Slot1UID);
    TurretReloadInterval = ReloadDur(Player::Slot1UID) * ReloadBoost;
    BombInterval = ReloadDur(Player::Slot2UID) * ReloadBoost;
    MissileInterval = Player::Slot3UID < 0 ? kNoMissileInterval : ReloadDur(Player::Slot3UID) * ReloadBoost;

    LockRange = 150;
    // Gun, bomb and support start with full timers and are ready at once; the missile starts at 0
    // and must first wait out MissileInterval.
    TurretTimer = TurretInterval;
    BombTimer = BombInterval;
    MissleTimer = 0;
    SupportTimer = SupportInterval;
    TurretReloadTimer = 0;
    MissileIdx = 0;
    Magazine = TurretMaxMagazine;

    // Clears the input flags so that a button held before the spawn does not fire straight away.
    InputControls::TurretButtonDown = InputControls::BombButtonDown = false;
    InputControls::MissleButtonDown = InputControls::CallSupport = false;
    InputControls::UserAccBrake = 0;
    GUIInfoChanged.Raise();
}

void PlayerWeapons::FixedUpdate() {
    if (GameModeState::Current != GameMODE::Strike) return;
    Player* player = Player::Me;
    if (!player || player->IsDead) return;
    const float dt = engine::Time::fixedDeltaTime;

    SupportTimer += dt;
    const bool gunStock = StockOf(Player::Slot1UID) > 0;
    if (gunStock) {
        if (Magazine <= 0) {
            // The shot timer stands still during a reload. The shot that emptied the magazine left
            // it at 0, so one more TurretInterval passes between the refill and the next shot.
            TurretReloadTimer += dt;
            if (Reached(TurretReloadTimer, TurretReloadInterval)) {
                Magazine = TurretMaxMagazine;
                TurretReloadTimer = 0;
            }
        } else {
            TurretTimer += dt;
        }
    }
    const bool bombStock = StockOf(Player::Slot2UID) > 0;
    if (bombStock) BombTimer += dt;
    const bool missileFitted = Player::Slot3UID >= 0 && StockOf(Player::Slot3UID) > 0;
    if (missileFitted) MissleTimer += dt;

    // Stays true between shots while the button is held, so the muzzle effects run on instead of
    // blinking with each round.
    const bool firing = gunStock && InputControls::TurretButtonDown && Magazine > 0;
    if (firing && Reached(TurretTimer, TurretInterval)) {
        TurretTimer = 0;
        ShootTurret(Player::Slot1UID);
    }
    // An interval of 0.1 s gives 10 per second; the check avoids dividing by 0.
    const float rate = TurretInterval > 0 ? 1.0f / TurretInterval : 0.0f;
    for (const auto& t : Turrets)
        if (PlayerTurret* turret = t.Get()) turret->Shoot(firing, rate);

    if (bombStock && InputControls::BombButtonDown && Reached(BombTimer, BombInterval)) {
        BombTimer = 0;
        LaunchBomb(Player::Slot2UID);
    }
    if (missileFitted && InputControls::MissleButtonDown && Reached(MissleTimer, MissileInterval)) {
        MissleTimer = 0;
        LaunchMissile(Player::Slot3UID);
    }
    if (InputControls::CallSupport && StockOf(CommonDB::EqSupportId) > 0 && SpawnSupport &&
        (!RemainingSupports || RemainingSupports() <= 2) && Reached(SupportTimer, SupportInterval)) {
        // A call with 2 supports remaining is still granted, one with 3 is not. Without a
        // RemainingSupports function there is no such limit.
        SupportTimer = 0;
        SpawnSupport();
        Spend(CommonDB::EqSupportId, 1);
        GUIInfoChanged.Raise();
    }
}

void PlayerWeapons::Report(int slot, const Instrument* target) const {
    if (!SendShot || !Player::Me || !Player::Me->MyPilot) return;
    SendShot(Player::Me->MyPilot->id, slot, PilotId(target));
}

void PlayerWeapons::ShootTurret(int ammoId) {
    Player* player = Player::Me;
    const TurretBullet* sample = SampleBullet.Get();
    if (!player) return;
    Instrument* target = player->LockedEnemy.Get();
    const float damage = TableDamage(ammoId, FirePowerBoost);
    engine::RandomSource& sim = combat::SimRandom();
    for (const auto& t : Turrets) {
        PlayerTurret* turret = t.Get();
        if (!turret || !turret->gameObject()->activeSelf()) continue;
        // The last rounds go to as many muzzles as there are rounds.
        if (StockOf(ammoId) <= 0) break;
        // Drawn even when there is no sample bullet, so the numbers taken from the shared source
        // do not depend on it.
        const float r1 = sim.Range(-1.0f, 1.0f), r2 = sim.Range(-1.0f, 1.0f), r3 = sim.Range(-1.0f, 1.0f);
        const engine::Transform* mt = turret->transform();
        if (sample) {
            // Starts the bullet 0.01 s of flight ahead of the muzzle: 2.6 units at a speed of 260.
            const Vector3 at = mt->position() + mt->forward() * (sample->Speed * 0.01f);
            const Quaternion aim = mt->rotation() * Quaternion::Euler(0.2f * r1, 0.2f * r2, 0.2f * r3);
            sample->Fire(player->MyPilot, player, ammoId, damage, player->Speed, at, aim, target, true);
        }
        player->CamHitNoiseStatic = 0.0015f;
        Report(1, target);
        Spend(ammoId, 1);
        // Each muzzle uses one round, so a volley can take Magazine below 0: six muzzles with 4
        // left end at -2. Only the step from 1 to 0 passes this test, so the reload sound plays
        // once.
        const bool hadRounds = Magazine > 0;
        --Magazine;
        if (hadRounds && Magazine <= 0) {
            if (engine::AudioSource* s = AudReload.Get()) s->Play();
            TurretReloadTimer = 0;
        }
    }
    GUIInfoChanged.Raise();
}

AbstractMissile* PlayerWeapons::Launch(AbstractMissile* sample, int& index, bool bomb, int ammoId, Instrument* goal) {
    Player* player = Player::Me;
    if (!player || !sample) return nullptr;
    PlayerFighter* fighter = player->MyFighter.Get();
    const auto* pylons = fighter ? (bomb ? &fighter->BombPoses : &fighter->MissilePoses) : nullptr;
    const auto* stores = fighter ? (bomb ? &fighter->Bombs : &fighter->Missiles) : nullptr;
    const int count = pylons ? static_cast<int>(pylons->size()) : 0;
    // Advances before use, so two pylons starting from index 0 release in the order 1, 0, 1.
    // Without pylons the store leaves from the player's own transform.
    index = count > 0 ? (index + 1) % count : 0;
    engine::Transform* pylon = count > 0 ? (*pylons)[static_cast<size_t>(index)].Get() : nullptr;
    if (!pylon) pylon = player->transform();

    engine::GameObject* copy = engine::Instantiate(sample->gameObject());
    copy->transform()->SetPositionAndRotation(pylon->position(), pylon->rotation());
    auto* missile = copy->GetComponent<AbstractMissile>();
    missile->FireMissile(player->MyPilot, player, FirePowerBoost, player->Speed, bomb ? 0.0f : 100.0f, goal, pylon,
                         ammoId);
    // There may be fewer displays than pylons. The fired store stays hidden for half the table's
    // reload time, 2 s for 4 s, whatever ReloadBoost is.
    if (stores && index < static_cast<int>(stores->size()))
        if (engine::GameObject* shown = (*stores)[static_cast<size_t>(index)].Get())
            if (auto* display = shown->GetComponent<PlayerStoreDisplay>()) display->Hide(0.5f * ReloadDur(ammoId));
    Launched.Raise(*missile);
    return missile;
}

void PlayerWeapons::LaunchMissile(int ammoId) {
    Player* player = Player::Me;
    if (!player) return;
    // Only a complete lock guides the missile; before that it flies on unguided.
    Instrument* goal = player->LockComplete() ? player->LockedEnemy.Get() : nullptr;
    Launch(Missile.Get(), MissileIdx, false, ammoId, goal);
    // Names the held target even if the lock was incomplete and the missile got no goal.
    Report(2, player->LockedEnemy.Get());
    Spend(ammoId, 1);
    GUIInfoChanged.Raise();
}

void PlayerWeapons::LaunchBomb(int ammoId) {
    if (!Player::Me) return;
    // Bombs step through their own pylon index and get no goal, even with a complete lock.
    Launch(Bomb.Get(), BombIdx, true, ammoId, nullptr);
    // A bomb goes out with the missile's slot number.
    Report(2, nullptr);
    Spend(ammoId, 1);
    GUIInfoChanged.Raise();
}
