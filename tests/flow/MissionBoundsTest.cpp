// The borders of the map and the ground: warnings, the turn-back and the crash.
#include "tests/flow/MissionFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mission_testing;

// Parks the player's fighter at chosen places around the map's border and the ground, lets the
// mission run briefly, and reads the alert flags, the fighter's heading and the kill messages. The
// waits are tuned to the mission's own check intervals.
class MissionBoundsTest : public MissionFixture {};

struct OutsideCase {
    float x;
    bool alert;
    bool turned;
    double recheck; // seconds until the next border check
};

TEST_F(MissionBoundsTest, OutsideWarningAndTurnBack) {
    for (const OutsideCase c : {OutsideCase{900, false, false, 0.1}, OutsideCase{1200, true, false, 7},
                                OutsideCase{1600, true, true, 10}}) {
        // The cases share one test body, so the fixture is taken down and set up by hand to give
        // each its own mission.
        TearDown();
        SetUp();
        Start(1);
        Armour();
        RunFor(0.2);
        Park({c.x, 120, 0});
        // Facing along z gives a forward x of 0. From a positive x the way back is towards
        // negative x, so a value below -0.9 shows the turn-back.
        player()->transform()->SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
        RunFor(0.12);
        EXPECT_EQ(MissionManager::OutsideAlertShown, c.alert) << "x " << c.x;
        const engine::Vector3 f = player()->transform()->forward();
        EXPECT_EQ(f.x < -0.9f, c.turned) << "x " << c.x;
        // Back inside: the alert stays until the next check.
        Park({0, 120, 0});
        // Counted from parking outside, this ends 0.03 seconds short of the recheck time (0.12 + 7
        // - 0.15 = 6.97), and the next run ends 0.27 seconds past it.
        RunFor(c.recheck - 0.15);
        EXPECT_EQ(MissionManager::OutsideAlertShown, c.alert) << "x " << c.x;
        RunFor(0.3);
        EXPECT_FALSE(MissionManager::OutsideAlertShown) << "x " << c.x;
    }
}

TEST_F(MissionBoundsTest, LowAltitudeWarnsAndBelowTheGroundKillsWithoutAKiller) {
    Start(1);
    Park({0, kGround + 10, 0});
    RunFor(0.2);
    EXPECT_TRUE(MissionManager::LowAltAlertShown);
    EXPECT_FALSE(player()->IsDead);
    Park({0, kGround + 40, 0});
    RunFor(0.2);
    EXPECT_FALSE(MissionManager::LowAltAlertShown);
    std::vector<KillMessage> messages;
    // The callback refers to the local vector, so it has to be unsubscribed before the test
    // returns.
    int token = MissionManager::KillShown.Subscribe([&](const KillMessage& m) { messages.push_back(m); });
    Park({0, kGround - 1, 0});
    RunFor(0.2);
    MissionManager::KillShown.Unsubscribe(token);
    EXPECT_TRUE(player()->IsDead);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].killerName, "");
    EXPECT_EQ(messages[0].missileIndex, -1);
    EXPECT_EQ(MissionManager::EndReason, END_REASON::Defeat);
}

TEST_F(MissionBoundsTest, LowAltitudeAlertGivesWayToTheOutsideAlert) {
    Start(1);
    Armour();
    Park({1200, kGround + 10, 0});
    RunFor(0.2);
    EXPECT_TRUE(MissionManager::OutsideAlertShown);
    EXPECT_FALSE(MissionManager::LowAltAlertShown);
}

} // namespace
