// The host's bot filling as the match channel uses it: an opponent's details
// are read under the keys the host asks the server for, and a random bot flies
// a released fighter and carries a missile in its third slot.
#include "core/BotRecords.h"
#include "core/CommonDB.h"
#include "net/MatchMessages.h"
#include "tests/core/CommonDBTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class MatchBotFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_fighters = CommonDB::Fighters;
        m_leagues = CommonDB::Leagues;
        m_operations = CommonDB::Operations;
        m_userRow = CommonDB::DefaultUserRow;
        CommonDB::AppVersion = 10;
        CommonDB::Fighters.clear();
        for (int i = 0; i < 12; ++i) {
            CommonDB::FighterData f;
            f.UID = i;
            f.No = i;
            // The strongest fighters come in a later version of the game.
            f.Release = (i == 8 || i >= 10) ? 11 : 1;
            CommonDB::Fighters.push_back(f);
        }
        CommonDB::Leagues.clear();
        for (int i = 0; i < 10; ++i) {
            CommonDB::LeagueData l;
            l.MinTrophy = i * 100;
            CommonDB::Leagues.push_back(l);
        }
        CommonDB::Operations.assign(5, {});
        CommonDB::DefaultUserRow = "Pilot, 0, 500";
        CommonDB::TextLookup = [](const std::string& key) { return key == "Pilot" ? std::string("Ace") : key; };
    }
    void TearDown() override {
        CommonDB::Fighters = m_fighters;
        CommonDB::Leagues = m_leagues;
        CommonDB::Operations = m_operations;
        CommonDB::DefaultUserRow = m_userRow;
    }

    dbtest::DbState m_state;
    dbtest::LogRecorder log;
    engine::RandomSource random{11};
    SharedPlayerData player{"me", "Me", 3, 4, 1, 6, 11, 50};

private:
    std::vector<CommonDB::FighterData> m_fighters;
    std::vector<CommonDB::LeagueData> m_leagues;
    std::vector<CommonDB::OperationData> m_operations;
    std::string m_userRow;
};

TEST_F(MatchBotFillTest, TheHostReadsTheDetailsUnderTheKeysItAsksFor) {
    // What the server answers to "name trophy fighter_id slot_0 slot_1 slot_2 mm_score".
    const std::map<std::string, std::string> asked = {{"name", "Rival"},  {"trophy", "350"}, {"fighter_id", "9"},
                                                      {"slot_0", "2"},    {"slot_1", "7"},   {"slot_2", "12"},
                                                      {"mm_score", "61"}};
    SharedPlayerData bot;
    bot.id = "bot-3";
    bot.team = 4;
    bot.FillOnlineBot(2, &asked, player, random);
    SharedPlayerData expected("bot-3", "Rival", 3, 9, 2, 7, 12, 61);
    expected.team = 4;
    EXPECT_EQ(bot, expected);

    // Through the host's completion: the i-th record gets the i-th opponent, humans keep theirs.
    const std::vector<SharedPlayerData> records = {player, bot};
    const std::string list = net::match::CompletePlayers(records, {asked, asked}, 2, player, random);
    std::string error;
    auto back = BotRecords::ParsePlayersList(list, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0], player);
    EXPECT_EQ((*back)[1].name, "Rival");
}

TEST_F(MatchBotFillTest, ARandomBotFliesAReleasedFighterAndCarriesAMissile) {
    player.mm_score = 95;
    int strongest = 0;
    for (int i = 0; i < 3000; ++i) {
        SharedPlayerData bot;
        bot.id = "bot-1";
        bot.FillOnlineBot(2, nullptr, player, random);
        ASSERT_GE(bot.fighter, 0);
        ASSERT_LT(bot.fighter, 12);
        ASSERT_LE(CommonDB::Fighters[static_cast<size_t>(bot.fighter)].Release, CommonDB::AppVersion)
            << "fighter row " << bot.fighter << " is not released";
        ASSERT_GE(bot.slot3, 10);
        ASSERT_LE(bot.slot3, 14) << "row 15 is the support equipment";
        strongest = std::max(strongest, bot.fighter);
    }
    EXPECT_EQ(strongest, 9) << "the strongest released fighter is still drawn";
}

} // namespace
