/*
 * Checks the timing, damage and stock of the gun, bombs and missiles, and then the support call
 * and the online shot report. Most tests hold a button down in InputControls, advance fixed steps
 * of 0.02 s and compare the magazine, the stock or the launched list with numbers worked out from
 * the ammo table. Changes to the table, the stock or the magazine size come before Spawn, which
 * applies them. The static hooks for support and shots are replaced by lambdas over local counters
 * and removed again in the same test.
 */
#include "tests/combat/PlayerWeaponsFixture.h"

#include <tuple>

namespace {

using namespace combat_testing;

class PlayerWeaponsTest : public PlayerWeaponsFixture {
protected:
    /// Rounds the gun fired so far in this magazine's life.
    int RoundsOut() const { return weapons->TurretMaxMagazine - weapons->Magazine; }
};

TEST_F(PlayerWeaponsTest, HeldGunFiresInTheFirstStepThenOncePerRateOfFire) {
    // Two muzzles: every shot spends two rounds.
    for (auto [rof, stepsBetween] : {std::tuple{0.1f, 5}, {0.08f, 4}, {0.09f, 5}, {0.02f, 1}}) {
        SCOPED_TRACE(rof);
        CommonDB::Ammos[kGun].ROF = rof;
        Spawn();
        InputControls::TurretButtonDown = true;
        std::vector<int> shotSteps;
        for (int step = 1; step <= 30; ++step) {
            const int before = RoundsOut();
            StepFixed(1);
            if (RoundsOut() != before) {
                EXPECT_EQ(RoundsOut() - before, 2);
                shotSteps.push_back(step);
            }
        }
        // With fewer than two shots the loop over the gaps would prove nothing.
        ASSERT_GE(shotSteps.size(), 2u);
        EXPECT_EQ(shotSteps[0], 1);
        for (size_t i = 1; i < shotSteps.size(); ++i) EXPECT_EQ(shotSteps[i] - shotSteps[i - 1], stepsBetween);
    }
}

TEST_F(PlayerWeaponsTest, AnEmptyMagazineSilencesTheGunForTheReloadTimeHalvedByTheBoost) {
    for (auto [boost, reloadSteps] : {std::tuple{1.0f, 150}, {0.5f, 75}}) {
        SCOPED_TRACE(boost);
        PlayerWeapons::ReloadBoost = boost;
        // Set before the spawn, which loads the magazine to this size.
        weapons->TurretMaxMagazine = 10;
        Spawn();
        EXPECT_FLOAT_EQ(weapons->TurretInterval, 0.1f); // the rate of fire never takes the boost
        InputControls::TurretButtonDown = true;
        int step = 0, lastShot = 0;
        // The bound of 200 ends the loop even if the gun never empties.
        while (weapons->Magazine > 0 && step < 200) {
            ++step;
            StepFixed(1);
        }
        lastShot = step;
        // The first shot falls in step 1 and the fifth in step 1 + 4 * 5 = 21.
        EXPECT_EQ(lastShot, 21); // 5 shots of 2 rounds, 5 steps apart
        // Releasing the button does not speed the reload up.
        InputControls::TurretButtonDown = false;
        // One step short of the reload the magazine is still empty. The next step fills it
        // completely: 3 s is 150 steps, or 75 with the boost of 0.5.
        StepFixed(reloadSteps - 1);
        EXPECT_EQ(weapons->Magazine, 0);
        StepFixed(1);
        EXPECT_EQ(weapons->Magazine, 10);
        // The shot timer stood still while the magazine was empty.
        InputControls::TurretButtonDown = true;
        // The full interval of 5 steps is still owed from the last shot, so four pass silently and
        // the fifth fires.
        StepFixed(4);
        EXPECT_EQ(weapons->Magazine, 10);
        StepFixed(1);
        EXPECT_EQ(weapons->Magazine, 8);
    }
}

// Each round deals 10, so two rounds at a boost of 1.5 take 30 and leave 970.
TEST_F(PlayerWeaponsTest, EveryHitDealsTheGunsDamageTimesTheFirePowerBoost) {
    for (float boost : {1.0f, 1.5f, 2.5f}) {
        SCOPED_TRACE(boost);
        PlayerWeapons::FirePowerBoost = boost;
        Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 50, 20}, 1000);
        Spawn();
        // Fires one shot directly, without the button or the shot timer. The bullets cover 4 units
        // a step and reach the enemy at 20 well within the 10 steps.
        weapons->ShootTurret(kGun);
        StepFixed(10);
        EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 1000.0f - 2 * 10.0f * boost); // both muzzles hit
        // Removed so that the next case's bullets meet only their own target.
        enemy->gameObject()->SetActive(false);
        Battlefield::AIAirForces.clear();
    }
}

TEST_F(PlayerWeaponsTest, TheStockDropsByExactlyWhatWasFiredAndNeverBelowZero) {
    struct Case {
        int gun, bomb, missile;
    } cases[] = {{7, 3, 2}, {1, 1, 1}, {0, 0, 0}, {40, 5, 4}};
    // A stock of 7 takes four shots, of 2, 2, 2 and 1 rounds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        SetStock(kGun, c.gun);
        SetStock(kBomb, c.bomb);
        SetStock(kMissile, c.missile);
        Spawn();
        // The list gathers launches across cases, so it starts empty for each.
        launched.clear();
        InputControls::TurretButtonDown = InputControls::BombButtonDown = InputControls::MissleButtonDown = true;
        // Twenty seconds cover the slowest case: five bombs with 2 s between them.
        StepFixed(20 * 50);
        InputControls::TurretButtonDown = InputControls::BombButtonDown = InputControls::MissleButtonDown = false;
        EXPECT_EQ(Stock(kGun), 0);
        EXPECT_EQ(Stock(kBomb), 0);
        EXPECT_EQ(Stock(kMissile), 0);
        // The last odd round goes to one muzzle only; nothing is fired from stock that is not there.
        EXPECT_EQ(RoundsOut(), c.gun);
        EXPECT_EQ(static_cast<int>(launched.size()), c.bomb + c.missile);
    }
}

TEST_F(PlayerWeaponsTest, OutsideTheFightNothingCountsAndNothingFires) {
    GameModeState::Current = GameMODE::StrikeEnding;
    InputControls::TurretButtonDown = InputControls::BombButtonDown = InputControls::MissleButtonDown = true;
    // Four seconds, longer than the reload times in the table, so a timer that still ran would
    // show.
    StepFixed(200);
    EXPECT_EQ(Stock(kGun), 1000);
    EXPECT_EQ(Stock(kBomb), 1000);
    EXPECT_EQ(Stock(kMissile), 1000);
    EXPECT_FLOAT_EQ(weapons->MissleTimer, 0.0f);
}

// The spawn raises the count back to three, which blocks a second call. One of the two supports
// therefore stays in stock.
TEST_F(PlayerWeaponsTest, TheSupportCallWaitsWhileThreeAlliesAreAliveAndSpendsOne) {
    SetStock(CommonDB::EqSupportId, 2);
    int alive = 3, spawned = 0;
    PlayerWeapons::RemainingSupports = [&] { return alive; };
    PlayerWeapons::SpawnSupport = [&] {
        ++spawned;
        ++alive;
    };
    // Set once and not again: the request outlasts the wait and is served when a place becomes
    // free.
    InputControls::CallSupport = true;
    StepFixed(100);
    EXPECT_EQ(spawned, 0);
    alive = 2; // one was shot down
    StepFixed(100);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(Stock(CommonDB::EqSupportId), 1);
    // Both hooks capture locals of this test and must not stay behind.
    PlayerWeapons::RemainingSupports = nullptr;
    PlayerWeapons::SpawnSupport = nullptr;
}

TEST_F(PlayerWeaponsTest, OnlineShotsReportTheSlotAndTheLockedTargetOrNull) {
    std::vector<std::tuple<std::string, int, std::string>> sent;
    PlayerWeapons::SendShot = [&](const std::string& who, int slot, const std::string& target) {
        sent.emplace_back(who, slot, target);
    };
    Instrument* enemy = EnemyAt(5, 100);
    // The first step acquires and the second adds lock time, so the enemy is known but the missile
    // still flies unguided.
    StepFixed(2); // acquired, lock still building
    ASSERT_EQ(player->LockedEnemy.Get(), enemy);
    weapons->LaunchMissile(kMissile);
    weapons->LaunchBomb(kBomb);
    // Cleared ahead of the assertion, which may leave the test early while the hook refers to a
    // local list.
    PlayerWeapons::SendShot = nullptr;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], std::make_tuple(player->MyPilot->id, 2, enemy->MyPilot->id)); // sent though unguided
    // A bomb reports no target even while an enemy is being locked.
    EXPECT_EQ(sent[1], std::make_tuple(player->MyPilot->id, 2, std::string("null")));
}

} // namespace

namespace {

using namespace combat_testing;

TEST_F(PlayerWeaponsFixture, ASpawnBeforeThePlayerHasWokenStillMountsTheGunsOnItsPoses) {
    // A scene built in one batch spawns the fighter before its Awake has run.
    Player::Me = nullptr;
    // The spawn has to set Player::Me itself here, and the turrets must become children of the
    // poses in the same order.
    Spawn();
    EXPECT_EQ(Player::Me, player);
    ASSERT_GE(weapons->Turrets.size(), 2u);
    EXPECT_EQ(weapons->Turrets[0]->transform()->parent(), fighter->TurretPoses[0].Get());
    EXPECT_EQ(weapons->Turrets[1]->transform()->parent(), fighter->TurretPoses[1].Get());
}

} // namespace
