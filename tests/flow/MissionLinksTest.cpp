#include "flow/MissionLinks.h"

#include "flow/MissionManager.h"
#include "ui/WidgetStrike.h"

#include <gtest/gtest.h>

namespace {

// The HUD reads the running mission through one record; a field left out shows as zero on screen.
TEST(MissionLinks, TheHudReadsTheRunningMissionsCountsAndKillTable) {
    MissionManager::Context.OperationUID = 3;
    MissionManager::MissionScore = 240;
    MissionManager::WaveNo = 4;
    MissionManager::EnemySpawned = 5;
    MissionManager::EnemyKilled = 2;
    MissionManager::TeamScore[0] = 6;
    MissionManager::TeamScore[4] = 9;
    auto me = std::make_shared<OnlinePlayer>(SharedPlayerData("me", "Me", 0, 0, 0, 0, 0, 50));
    auto bot = std::make_shared<OnlinePlayer>(SharedPlayerData("bot-1", "Hawk", 0, 0, 0, 0, 0, 50));
    MissionManager::PlayerScores = {{me, 7}, {bot, 5}};
    MissionManager::OutsideAlertShown = true;

    flow::WireStrikeHud();
    const StrikeMissionState s = StrikeLinks::Read();
    EXPECT_EQ(s.OperationUID, 3);
    EXPECT_EQ(s.MissionScore, 240);
    EXPECT_EQ(s.WaveNo, 4);
    EXPECT_EQ(s.RemainingEnemies, 3);
    EXPECT_EQ(s.TeamScore[0], 6);
    EXPECT_EQ(s.TeamScore[4], 9);
    EXPECT_TRUE(s.OutsideAlertShown);
    ASSERT_EQ(s.PlayerScores.size(), 2u);
    // The deathmatch panel then shows the bot, not the leading player.
    const StrikeMissionState::Score* best = BestOpponent(s.PlayerScores, "me");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Name, "Hawk");
    EXPECT_EQ(best->Score, 5);

    MissionManager::PlayerScores.clear();
    MissionManager::TeamScore = {};
    MissionManager::MissionScore = 0;
    MissionManager::WaveNo = 0;
    MissionManager::EnemySpawned = MissionManager::EnemyKilled = 0;
    MissionManager::OutsideAlertShown = false;
    MissionManager::Context = {};
    StrikeLinks::Mission = nullptr;
}

} // namespace
