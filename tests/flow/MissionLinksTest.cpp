#include "flow/MissionLinks.h"

#include "core/GameDic.h"
#include "core/GameLang.h"
#include "core/TextShaper.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Label.h"
#include "flow/MissionManager.h"
#include "flow/TutorialMissions.h"
#include "ui/GUITypeWrite.h"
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

// The tutorial's objective and messages are typed in display order: in Persian they are shaped first,
// so the typewriter reveals the sentence from its first word, the way it is read.
TEST(MissionLinks, TheTutorialsObjectiveIsTypedShapedInARightToLeftLanguage) {
    GameLang fa;
    fa.EnumLang = EnumLangs::fa;
    fa.LangAlign = Alignment::RightToLeft;
    GameDic::Lang = &fa;
    engine::GameObject* go = engine::GameObject::Create("Strike");
    auto* hud = go->AddComponent<WidgetStrike>();
    engine::GameObject* objective = engine::GameObject::Create("Objective", go);
    auto* writer = objective->AddComponent<GUITypeWrite>();
    writer->label = objective->AddComponent<engine::ui::Label>();
    hud->lblMissionObjective = writer;

    flow::WireTutorialView();
    const std::string text = "هواپیمای دشمن را قفل کن";
    Missions::View.ShowObjective(text);
    EXPECT_EQ(writer->FullText(), TextShaper::LangFix(text));
    EXPECT_NE(writer->FullText(), text);
    EXPECT_TRUE(writer->label->rightToLeft) << "a long objective wraps from its right end";

    engine::World::Clear();
    GameDic::Lang = nullptr;
}
