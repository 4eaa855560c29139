/*
 * Drives the player's target lock through fixed steps of 0.02 s and reads the result from the
 * player, the enemy and the launched missiles. Enemies are placed by angle and distance from a
 * parked player, so the cone and range limits follow from the geometry alone. A lock passes from
 * acquisition through a timed build-up to completion, and the later tests build on that order:
 * missile guidance, the evasive roll and the flight assist. The last tests cover the stored camera
 * view and the AI's access to the lock.
 */
#include "tests/combat/PlayerWeaponsFixture.h"

#include "combat/AIForce.h"

#include "core/Cipher.h"
#include "core/VeltraAnalytics.h"
#include "engine/Overrides.h"

#include <tuple>

namespace {

using namespace combat_testing;

class PlayerLockTest : public PlayerWeaponsFixture {};

// The four cases bracket the limits: 14 degrees is inside the cone and 20 outside, a distance of
// 100 is in range and 160 is not.
TEST_F(PlayerLockTest, AcquiresOnlyInsideTheNarrowConeAndRange) {
    for (auto [angle, distance, acquired] :
         {std::tuple{0.0f, 100.0f, true}, {14.0f, 100.0f, true}, {20.0f, 100.0f, false}, {5.0f, 160.0f, false}}) {
        SCOPED_TRACE(angle);
        Spawn();
        // Empties the list of the previous case's aircraft, so that the new enemy is the one
        // candidate.
        Battlefield::AIAirForces.clear();
        Instrument* enemy = EnemyAt(angle, distance);
        StepFixed(1);
        EXPECT_EQ(player->LockedEnemy.Get() == enemy, acquired);
        // Either way the HUD is shown the enemy.
        EXPECT_EQ(player->CandidatedEnemyTrans.Get(), enemy->transform());
        enemy->gameObject()->SetActive(false);
    }
}

TEST_F(PlayerLockTest, CompletesAfterTheLockTimeAndIsHeldUntilTheWideConeIsLeft) {
    Instrument* enemy = EnemyAt(10, 100);
    StepFixed(1); // acquired this step, no lock time yet
    ASSERT_EQ(player->LockedEnemy.Get(), enemy);
    // 95 steps are 1.9 s of a 2 s lock, hence 0.95. The tolerance allows one step more or less,
    // which is worth 0.01.
    StepFixed(95);
    EXPECT_FALSE(player->LockComplete());
    EXPECT_NEAR(player->LockPercent, 0.95f, 0.011f);
    StepFixed(5);
    EXPECT_TRUE(player->LockComplete());
    EXPECT_FLOAT_EQ(player->LockPercent, 1.0f);

    // 25 degrees off: held; 35: lost, and no new search until the progress has decayed.
    const float a25 = 25 * engine::Mathf::Deg2Rad, a35 = 35 * engine::Mathf::Deg2Rad;
    // Moves along a circle of radius 100 around the parked player, so only the angle changes and
    // never the range.
    enemy->transform()->SetPosition({100 * std::sin(a25), 50, 100 * std::cos(a25)});
    StepFixed(1);
    EXPECT_EQ(player->LockedEnemy.Get(), enemy);
    enemy->transform()->SetPosition({100 * std::sin(a35), 50, 100 * std::cos(a35)});
    StepFixed(1);
    EXPECT_FALSE(player->LockedEnemy);
    // Losing the lock clears the time stored on the enemy at once, while the player's LockPercent
    // runs down gradually and holds back the next search.
    EXPECT_FLOAT_EQ(enemy->LockTimePassed, 0.0f);
    // Straight ahead again, yet still ignored after 20 steps. It is picked up within the 40 that
    // follow.
    enemy->transform()->SetPosition({0, 50, 100});
    StepFixed(20);
    EXPECT_FALSE(player->LockedEnemy) << "searched again at progress " << player->LockPercent;
    StepFixed(40);
    EXPECT_EQ(player->LockedEnemy.Get(), enemy);
}

TEST_F(PlayerLockTest, AMissileBeforeTheLockFliesUnguidedOneAfterItHomesAndHits) {
    Instrument* enemy = EnemyAt(10, 120);
    // The first step acquires and the other 25 count, 0.5 s in all.
    StepFixed(26); // half a second into the lock
    weapons->LaunchMissile(kMissile);
    ASSERT_EQ(launched.size(), 1u);
    // The missile takes its target at launch, and an incomplete lock gives it none.
    EXPECT_FALSE(launched[0]->GoalBody);
    StepFixed(80); // the lock completes while the first missile flies past
    ASSERT_TRUE(player->LockComplete());
    weapons->LaunchMissile(kMissile);
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[1]->GoalBody.Get(), enemy);
    StepFixed(400);
    EXPECT_TRUE(enemy->IsDead);
    // One death record, credited to the player and to the missile's ammo row.
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].KillerIns.Get(), player);
    EXPECT_EQ(deaths[0].missileIndex, kMissile);
}

TEST_F(PlayerLockTest, TheEvasiveRollFreesEveryMissileHomingOnThePlayerAndDropsTheLock) {
    // The huge hitpoints keep both aircraft alive for the whole test. The one at 40 degrees lies
    // outside the lock cone, so the lock falls on the first.
    Instrument* enemy = EnemyAt(0, 140, 1e6f);
    Instrument* other = EnemyAt(40, 140, 1e6f);
    StepFixed(30); // far enough into the lock that no new search starts at once
    ASSERT_EQ(player->LockedEnemy.Get(), enemy);
    std::vector<engine::Handle<AbstractMissile>> onPlayer;
    // The missiles are instantiated and fired by hand, with the player as their goal, so no AI has
    // to decide to shoot.
    for (Instrument* shooter : {enemy, other}) {
        auto* go = engine::Instantiate(missile->gameObject());
        go->transform()->SetPositionAndRotation(shooter->transform()->position(),
                                                engine::Quaternion::LookRotation(-shooter->transform()->position()));
        auto* m = go->GetComponent<AbstractMissile>();
        m->FireMissile(shooter->MyPilot, shooter, 1, 0, 100, player, nullptr, kMissile);
        onPlayer.emplace_back(m);
    }
    StepFixed(1);
    ASSERT_TRUE(fighters->ManouverRoll(1));
    StepFixed(1);
    for (const auto& m : onPlayer) EXPECT_FALSE(m->GoalBody);
    EXPECT_FALSE(player->LockedEnemy);
    EXPECT_FLOAT_EQ(enemy->LockTimePassed, 0.0f);
    // Ten seconds are enough for a missile still homing to arrive, so full hitpoints show that
    // both really lost their target.
    StepFixed(500);
    EXPECT_FLOAT_EQ(player->Hitpoint.Val(), player->MyAIProps.MaxHitpoint);
}

TEST_F(PlayerLockTest, TheAssistStartsOnlyAfterTheLockOnAnAircraftAndRampsOverItsStartTime) {
    // The fixture parks the fighter, but here the assist needs one that flies and turns.
    fighter->NormalSpeed = 25;
    const engine::Vector3 offset(100 * std::sin(8 * engine::Mathf::Deg2Rad), 0, 100 * std::cos(8 * engine::Mathf::Deg2Rad));
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, offset + engine::Vector3(0, 50, 0));
    // The enemy keeps its place 8 degrees right of the nose.
    auto fly = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            const engine::Transform* t = player->transform();
            // The offset is rotated with the player, so the enemy stays 8 degrees off the nose
            // even while the assist turns towards it.
            enemy->transform()->SetPosition(t->position() + t->rotation() * offset);
            StepFixed(1);
        }
    };
    // One step to acquire plus 2 s of lock. The assist starts from zero only now.
    fly(1 + 100);
    ASSERT_TRUE(player->LockComplete());
    EXPECT_NEAR(player->DFCPercent, 0.0f, 1e-3f);
    // 50 steps are 1 s and give one half, so the full ramp takes 2 s. The next 60 steps pass its
    // end, and the value stays at 1.
    fly(50);
    EXPECT_NEAR(player->DFCPercent, 0.5f, 0.02f);
    EXPECT_LT(player->DfcRoll, 0.0f); // the target is to the right: roll right
    fly(60);
    EXPECT_FLOAT_EQ(player->DFCPercent, 1.0f);

    // A ground target locks but never starts the assist.
    enemy->gameObject()->SetActive(false);
    Battlefield::AIAirForces.clear();
    fighter->NormalSpeed = 0;
    player->Speed = 0;
    StepFixed(300); // the bank of the chase levels out and the turn stops
    const engine::Transform* t = player->transform();
    // Placed along the current nose, since the chase has left the player at an unknown heading.
    Instrument* tank = Unit(FORCE_KIND::Ground, 2, t->position() + t->forward() * 100);
    StepFixed(1 + 150);
    EXPECT_EQ(player->LockedEnemy.Get(), tank);
    EXPECT_FLOAT_EQ(player->LockPercent, 1.0f);
    EXPECT_NEAR(player->DFCPercent, 0.0f, 1e-3f);
}

// Cockpit is stored as 2 and ThirdPerson as 1. Asking for PlayerPref brings back the stored view,
// and NextView cycles through cockpit, third person and far without ever reaching the free view.
TEST_F(PlayerLockTest, TheViewKeepsTheStoredChoiceAndTheFarAndFreeViewsAreNeverStored) {
    engine::Overrides::Set(Cipher::kPasswordSetting, "view-password");
    Player::SetCamView(CameraView::Cockpit);
    EXPECT_EQ(Player::PlayerPrefCamera, 2);
    Player::SetCamView(CameraView::FarCamera);
    Player::SetCamView(CameraView::FreeInspector);
    EXPECT_EQ(Player::PlayerPrefCamera, 2);
    Player::SetCamView(CameraView::PlayerPref);
    EXPECT_EQ(Player::CamView, CameraView::Cockpit);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>(Player::kCamViewTag, 0), 2);
    Player::SetCamView(CameraView::ThirdPerson);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>(Player::kCamViewTag, 0), 1);
    EXPECT_EQ(Player::NextView(CameraView::Cockpit), CameraView::ThirdPerson);
    EXPECT_EQ(Player::NextView(CameraView::ThirdPerson), CameraView::FarCamera);
    EXPECT_EQ(Player::NextView(CameraView::FarCamera), CameraView::Cockpit);
    // The overrides outlive the test body, so they are removed here.
    engine::Overrides::Clear();
}

} // namespace

namespace {

// The AI reads the player's own lock when no mission has put another in its place.
TEST_F(PlayerLockTest, TheAISeesThePlayersOwnLockAndCanBreakIt) {
    // The fallback to the player's own lock applies only while this is empty, so a value left by
    // another test would spoil the check.
    ASSERT_FALSE(AIForce::PlayerLockedEnemy);
    Instrument* enemy = EnemyAt(0, 100);
    StepFixed(1);
    ASSERT_EQ(player->LockedEnemy.Get(), enemy);
    EXPECT_TRUE(AIForce::IsLockedByPlayer(enemy));
    // The break has to reach the player's own lock, not just the AI's view of it.
    AIForce::BreakPlayerLock();
    EXPECT_FALSE(player->LockedEnemy);
    EXPECT_FALSE(AIForce::IsLockedByPlayer(enemy));
}

} // namespace
