// The tables of an online match: the HUD's list of kills, and the results' table of
// both sides, filled from the participants the mission keeps.
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "flow/MissionLinks.h"
#include "flow/MissionManager.h"
#include "tests/common/SceneFixture.h"
#include "ui/WidgetStrike.h"
#include "ui/WidgetStrikeEnded.h"
#include "ui/screens/ScreenBuilders.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Names(const std::vector<MatchRow>& rows) {
    std::vector<std::string> names;
    for (const MatchRow& r : rows) names.push_back(r.Name);
    return names;
}

const std::vector<MatchRow> kMatch = {
    {"Me", 0, 2, 3, true}, {"Hawk", 4, 5, 1, false}, {"Owl", 0, 4, 0, false},
    {"Kite", 4, 2, 2, false}, {"Lark", 0, 2, 1, false}, {"Crow", 4, 5, 0, false},
};

TEST(MatchTables, EachSideIsRankedByKillsThenDeathsAndADeathmatchFillsTheLeftColumnFirst) {
    const MatchColumns teams = SplitMatchTable(kMatch, 0, true, 4);
    EXPECT_EQ(Names(teams.Left), (std::vector<std::string>{"Owl", "Lark", "Me"}));
    EXPECT_EQ(Names(teams.Right), (std::vector<std::string>{"Crow", "Hawk", "Kite"}));
    // The player on team 4 sees that side on the left.
    EXPECT_EQ(Names(SplitMatchTable(kMatch, 4, true, 4).Left), (std::vector<std::string>{"Crow", "Hawk", "Kite"}));

    const MatchColumns all = SplitMatchTable(kMatch, 0, false, 4);
    EXPECT_EQ(Names(all.Left), (std::vector<std::string>{"Crow", "Hawk", "Owl", "Lark"}));
    EXPECT_EQ(Names(all.Right), (std::vector<std::string>{"Kite", "Me"}));
    // A column never holds more than its rows.
    EXPECT_EQ(SplitMatchTable(std::vector<MatchRow>(7, MatchRow{"x", 0}), 0, true, 4).Left.size(), 4u);
}

class MatchTablesScreens : public testing_support::SceneFixture {
protected:
    void TearDown() override {
        WidgetStrikeEnded::ReadOnlineResults = nullptr;
        SceneFixture::TearDown();
    }
};

// The HUD lists the participants in the match's order; the kills follow the table, and a
// changed line-up starts the list again.
TEST_F(MatchTablesScreens, TheHudListShowsEachParticipantsKills) {
    WidgetStrike* strike = ui::screens::BuildStrike(engine::GameObject::Create("Sections"));
    GUIOnlineTable* table = strike->OnlineTable.Get();
    ASSERT_NE(table, nullptr);
    std::vector<MatchRow> rows(kMatch.begin(), kMatch.begin() + 3);
    table->RefreshTable(rows, 0);
    ASSERT_EQ(table->OnlineItems.size(), 10u);
    auto shown = [&](size_t i) { return table->OnlineItems[i].Root->gameObject()->activeSelf(); };
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(3));
    EXPECT_EQ(table->OnlineItems[1].lblName->text, "Hawk");
    EXPECT_EQ(table->OnlineItems[1].lblScore->text, "5");
    EXPECT_EQ(table->OnlineItems[0].lblName->color, table->colMe);
    EXPECT_EQ(table->OnlineItems[1].lblName->color, table->colEnemy);
    EXPECT_EQ(table->OnlineItems[2].lblName->color, table->colAlly);
    // Rows step down from the first.
    EXPECT_LT(table->OnlineItems[1].Root->anchoredPosition.y, table->OnlineItems[0].Root->anchoredPosition.y);

    rows[1].Kills = 6;
    table->RefreshTable(rows, 0);
    EXPECT_EQ(table->OnlineItems[1].lblScore->text, "6");
    rows.push_back(kMatch[3]);
    table->RefreshTable(rows, 0);
    EXPECT_TRUE(shown(3));
    EXPECT_EQ(table->OnlineItems[3].lblName->text, "Kite");
}

// The results of an online match list both sides with their scores; the player's row stands out.
// Offline the page holds the earned ammunition alone.
TEST_F(MatchTablesScreens, TheResultsOfAMatchListBothSides) {
    WidgetStrikeEnded* results = ui::screens::BuildStrikeEnd(engine::GameObject::Create("Sections"));
    OnlineResults match;
    match.OperationUID = 2;
    match.MyTeam = 0;
    match.OurScore = 10;
    match.TheirScore = 7;
    match.Rows = kMatch;
    WidgetStrikeEnded::ReadOnlineResults = [&] { return match; };
    results->SetData("Victory");
    ASSERT_TRUE(results->objOnlineTable->gameObject()->activeSelf());
    EXPECT_TRUE(results->objTeamHeaders->activeSelf());
    EXPECT_EQ(results->lblOurScore->text, "10");
    EXPECT_EQ(results->lblTheirScore->text, "7");
    EXPECT_EQ(results->LeftRows[0].lblName->text, "Owl");
    EXPECT_EQ(results->LeftRows[0].lblKills->text, "4");
    EXPECT_EQ(results->LeftRows[0].lblDeaths->text, "0");
    EXPECT_EQ(results->LeftRows[2].lblName->text, "Me");
    EXPECT_EQ(results->LeftRows[2].sprBack->color, results->colMyRow);
    EXPECT_EQ(results->RightRows[0].lblName->text, "Crow");
    EXPECT_EQ(results->RightRows[0].sprBack->color, results->colEnemyRow);
    EXPECT_FALSE(results->LeftRows[3].Root->gameObject()->activeSelf()) << "three on a side";

    // A deathmatch has no sides: no team headers, everyone ranked.
    match.OperationUID = 3;
    results->SetData("Defeat");
    EXPECT_FALSE(results->objTeamHeaders->activeSelf());
    EXPECT_EQ(results->LeftRows[0].lblName->text, "Crow");
    EXPECT_EQ(results->RightRows[1].lblName->text, "Me");

    match.OperationUID = 1;
    results->SetData("Defeat");
    EXPECT_FALSE(results->objOnlineTable->gameObject()->activeSelf());
}

// The results read the match from the mission: every participant with its kills and deaths,
// the player marked, the two sides' scores from the player's point of view.
TEST_F(MatchTablesScreens, TheMissionGivesTheResultsItsParticipants) {
    auto me = std::make_shared<OnlinePlayer>(SharedPlayerData(GameClient::MainId(), "Me", 0, 0, 0, 0, 0, 50));
    auto bot = std::make_shared<OnlinePlayer>(SharedPlayerData("bot-1", "Hawk", 0, 0, 0, 0, 0, 50));
    me->sharedData.team = 4;
    me->Kills = 3;
    me->Deaths = 1;
    bot->sharedData.team = 0;
    MissionManager::OnlinePlayers = {me, bot};
    MissionManager::Context.OperationUID = 2;
    MissionManager::TeamScore[4] = 3;
    MissionManager::TeamScore[0] = 9;
    flow::WireMissionScreens();
    const OnlineResults r = WidgetStrikeEnded::ReadOnlineResults();
    ASSERT_EQ(r.Rows.size(), 2u);
    EXPECT_TRUE(r.Rows[0].IsMe);
    EXPECT_EQ(r.Rows[0].Kills, 3);
    EXPECT_EQ(r.Rows[0].Deaths, 1);
    EXPECT_FALSE(r.Rows[1].IsMe);
    EXPECT_EQ(r.OperationUID, 2);
    EXPECT_EQ(r.MyTeam, 4);
    EXPECT_EQ(r.OurScore, 3);
    EXPECT_EQ(r.TheirScore, 9);

    MissionManager::OnlinePlayers.clear();
    MissionManager::TeamScore = {};
    MissionManager::Context = {};
}

} // namespace
