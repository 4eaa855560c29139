// Participant records in their text form, and the bots of a match made without
// the network: unique bot ids, the team split of each mode, the cap of eight,
// the host's filling rules and the file of records with its errors.
#include "core/BotRecords.h"

#include "core/CommonDB.h"
#include "core/VeltraDebug.h"
#include "tests/core/CommonDBTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

// Replaces the static CommonDB tables and the debug mode with small known values for each test and
// puts the saved ones back afterwards. The ranges and names the tests expect all follow from the
// tables built here.
class BotRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_fighters = CommonDB::Fighters;
        m_leagues = CommonDB::Leagues;
        m_operations = CommonDB::Operations;
        m_userRow = CommonDB::DefaultUserRow;
        m_mode = VeltraDebug::DebugMode;
        CommonDB::Fighters.clear();
        // UID, No and row index are all equal, so a fighter id in a test is also its number, and
        // 11 is the highest.
        for (int i = 0; i < 12; ++i) {
            CommonDB::FighterData f;
            f.UID = i;
            f.No = i;
            CommonDB::Fighters.push_back(f);
        }
        CommonDB::Leagues.clear();
        // League i starts at i * 100 trophies, so a score of 350 belongs to league 3.
        for (int i = 0; i < 10; ++i) {
            CommonDB::LeagueData l;
            l.MinTrophy = i * 100;
            CommonDB::Leagues.push_back(l);
        }
        CommonDB::Operations.assign(5, {});
        // Only operation 4 asks for a least fighter; the tests of FillOnlineBot use it for that
        // reason.
        CommonDB::Operations[4].MinFighterNo = 2;
        CommonDB::DefaultUserRow = "Pilot, 0, 500";
        // Turns the name in the default user row into "Ace", so a name that starts with "Ace "
        // shows that the bot was generated and not read from given details.
        CommonDB::TextLookup = [](const std::string& key) { return key == "Pilot" ? std::string("Ace") : key; };
        VeltraDebug::DebugMode = DebugMODE::DefaultDebug;
        // After id and name come league 3, fighter 4, the slots 1, 6 and 11, and the score 50. The
        // team is not among the arguments.
        player = SharedPlayerData("p-main", "Me", 3, 4, 1, 6, 11, 50);
    }
    void TearDown() override {
        // The chosen source of records is static too; without this the next test could start with
        // BotRecords::Active() true.
        BotRecords::Clear();
        CommonDB::Fighters = m_fighters;
        CommonDB::Leagues = m_leagues;
        CommonDB::Operations = m_operations;
        CommonDB::DefaultUserRow = m_userRow;
        VeltraDebug::DebugMode = m_mode;
    }

    SharedPlayerData player;
    dbtest::DbState m_state;
    dbtest::LogRecorder log;
    engine::RandomSource random{7};

private:
    std::vector<CommonDB::FighterData> m_fighters;
    std::vector<CommonDB::LeagueData> m_leagues;
    std::vector<CommonDB::OperationData> m_operations;
    std::string m_userRow;
    DebugMODE m_mode = DebugMODE::NoDebug;
};

// ---- one record's text ----------------------------------------------------------

TEST_F(BotRecordsTest, ARecordReadAndWrittenAgainGivesTheSameText) {
    // The final comparison is on the exact text, so the field order, the single quotes and the
    // lack of spaces here are all part of what Serialize must write.
    const std::string text =
        "{'id':'bot-7','name':'x','team':4,'league':0,'fighter':2,'slot1':0,'slot2':5,'slot3':10,'mm_score':40}";
    SharedPlayerData r;
    ASSERT_TRUE(r.Deserialize(text));
    EXPECT_EQ(r.id, "bot-7");
    EXPECT_EQ(r.team, 4);
    EXPECT_EQ(r.slot3, 10);
    EXPECT_EQ(r.Serialize(), text);
}

TEST_F(BotRecordsTest, ReadingOverwritesOnlyTheFieldsPresentAndTakesBackslashesForQuotes) {
    SharedPlayerData r = player;
    // The text starts with {\team\:4 once C++ has read the escapes. The unknown key 'colour' is
    // skipped without an error, and the fields not named keep the player's values.
    ASSERT_TRUE(r.Deserialize("{\\team\\:4,'name':'Bo','colour':'red'}"));
    SharedPlayerData expected = player;
    expected.team = 4;
    expected.name = "Bo";
    EXPECT_EQ(r, expected);
}

TEST_F(BotRecordsTest, TextThatIsNoRecordIsRefusedAndLeavesTheRecordAsItWas) {
    // Numbers are not converted from text or rounded, and 3000000000 is above the int limit of
    // 2147483647. The name of 65 bytes is one over its limit. The name of 1100 breaks both limits,
    // and the expected message shows that the length of the whole text is checked first.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "does not parse"},
        {"{'id':'a'", "does not parse"},
        {"[1,2]", "no object"},
        {"{'team':'4'}", "'team' must be a whole number"},
        {"{'team':1.5}", "'team' must be a whole number"},
        {"{'mm_score':3000000000}", "'mm_score' must be a whole number"},
        {"{'id':5}", "'id' must be text"},
        {"{'name':'" + std::string(65, 'n') + "'}", "'name' is longer than 64 bytes"},
        {"{'name':'" + std::string(1100, 'n') + "'}", "at most 1024 characters"},
    };
    for (const auto& c : cases) {
        // Starts from a filled record, so a refused text that cleared or changed a field would
        // show in the last comparison.
        SharedPlayerData r = player;
        std::string error;
        EXPECT_FALSE(r.Deserialize(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(r, player) << c.text;
    }
}

TEST_F(BotRecordsTest, EveryWrittenRecordReadsBackAndSplitsWhereItEnds) {
    // Names as players type them: the text form's own quotes and separators would break a match list.
    const std::string names[] = {"O'Brien", "say \"hi\"", "back\\slash", "#1 ace", "tab\there",
                                 "\xff\xfe broken", std::string(40, 'x') + "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85" +
                                                       std::string(30, 'y')};
    std::vector<SharedPlayerData> list;
    // The last name has 40 + 8 + 30 = 78 bytes, more than the 64 that Deserialize accepts, so
    // Serialize has to shorten it for the text to read back.
    for (const std::string& n : names) {
        SharedPlayerData r = player;
        r.name = n;
        const std::string text = r.Serialize();
        SharedPlayerData back;
        std::string error;
        ASSERT_TRUE(back.Deserialize(text, &error)) << text << ": " << error;
        // Compares the texts and not the names, because writing may change a name that is too long
        // or is not valid UTF-8.
        EXPECT_EQ(back.Serialize(), text);
        EXPECT_EQ(back.id, player.id);
        list.push_back(r);
    }
    std::string error;
    // All seven records carry the player's id and are still accepted: this parser does not refuse
    // repeated ids, as ParseMatchFile does. One name holds a '#', the record separator, so a wrong
    // split would change the count.
    auto parsed = BotRecords::ParsePlayersList(BotRecords::FormatPlayersList(list), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->size(), list.size());
}

// ---- bots -----------------------------------------------------------------------

TEST_F(BotRecordsTest, BotsGetUniqueIdsAndTheTeamsOfTheMode) {
    // The length of `teams` is also the expected length of the list, the player included.
    // Operations 2 and 4 alternate the teams 0 and 4; operation 3 gives each participant a team of
    // its own. Asking for 20 bots yields 7, since the player takes one of the eight places.
    const struct {
        int op, bots;
        std::vector<int> teams;
    } cases[] = {
        {2, 7, {0, 4, 0, 4, 0, 4, 0, 4}},
        {4, 3, {0, 4, 0, 4}},
        {2, 1, {0, 4}},
        {3, 7, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, 20, {0, 1, 2, 3, 4, 5, 6, 7}}, // the cap: eight in all
        {2, 0, {0}},
    };
    for (const auto& c : cases) {
        const auto list = BotRecords::FillBots(c.op, player, c.bots, random);
        ASSERT_EQ(list.size(), c.teams.size()) << c.op << " " << c.bots;
        EXPECT_EQ(list[0].id, player.id);
        std::set<std::string> ids;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].team, c.teams[i]) << c.op << " participant " << i;
            ids.insert(list[i].id);
            if (i > 0) {
                EXPECT_TRUE(BotRecords::IsBot(list[i].id)) << list[i].id;
                EXPECT_EQ(list[i].name.rfind("Ace ", 0), 0u) << list[i].name;
            }
        }
        // The set drops repeats, so equal sizes mean that no two participants share an id, the
        // player included.
        EXPECT_EQ(ids.size(), list.size());
    }
}

TEST_F(BotRecordsTest, RandomBotsStayNearTheLocalScoreWithinTheTables) {
    // A score this near the top shows both limits: the lowest bot is 95 - 20 = 75, while the
    // highest stops at 100.
    player.mm_score = 95;
    int highest = 0, lowest = 100;
    for (int i = 0; i < 2000; ++i) {
        SharedPlayerData bot;
        bot.id = "bot-1";
        bot.team = 4;
        // Without details the whole bot is drawn at random. The id and team set by the caller must
        // survive the call.
        bot.FillOnlineBot(4, nullptr, player, random);
        ASSERT_EQ(bot.id, "bot-1");
        ASSERT_EQ(bot.team, 4);
        highest = std::max(highest, bot.mm_score);
        lowest = std::min(lowest, bot.mm_score);
        ASSERT_GE(bot.league, 0);
        ASSERT_LE(bot.league, 9);
        ASSERT_GE(bot.fighter, 2) << "the naval battle's least fighter";
        ASSERT_LE(bot.fighter, 11);
        // The three slots draw from separate ranges, 0 to 4, 5 to 9 and 10 to 15.
        ASSERT_GE(bot.slot1, 0);
        ASSERT_LE(bot.slot1, 4);
        ASSERT_GE(bot.slot2, 5);
        ASSERT_LE(bot.slot2, 9);
        ASSERT_GE(bot.slot3, 10);
        ASSERT_LE(bot.slot3, 15);
    }
    // Both ends must be reached, not just respected. The generator has a fixed seed, so the 2000
    // draws are the same in each run.
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(lowest, 75);
}

TEST_F(BotRecordsTest, AnOpponentsDetailsAreKeptOnlyWhenSoundAndNotTooStrong) {
    const std::map<std::string, std::string> good = {{"name", "Rival"},          {"score", "350"},
                                                     {"fighter_id", "9"},        {"missile_slot_1", "2"},
                                                     {"missile_slot_2", "7"},    {"missile_slot_3", "12"},
                                                     {"mm_score", "61"}};
    // Returns a copy of the good details with one key replaced, or removed when the value is null,
    // so each case has a single fault.
    auto with = [&](const char* key, const char* value) {
        auto d = good;
        if (value) d[key] = value;
        else d.erase(key);
        return d;
    };
    // The player's fighter is 4, so 4 + 6 = 10 is the most an opponent may have: 9 is kept and 11
    // refused. Fighter 1 is under operation 4's least of 2 and gets the same "too BIG" message.
    const struct {
        std::map<std::string, std::string> detail;
        bool kept;
        const char* logged;
    } cases[] = {
        {good, true, nullptr},
        {with("fighter_id", "11"), false, "Rival OnlineBot Fighter No:11 is too BIG!"}, // 4 + 6 is the most
        {with("fighter_id", "1"), false, "Rival OnlineBot Fighter No:1 is too BIG!"},   // below the operation's least
        {with("mm_score", nullptr), false, "Error on FillOnlineBot :no 'mm_score'"},
        {with("score", "lots"), false, "Error on FillOnlineBot :'score' is not a whole number: lots"},
        {with("fighter_id", "40"), false, "Error on FillOnlineBot :no fighter row 40"},
    };
    for (const auto& c : cases) {
        log.Clear();
        SharedPlayerData bot;
        bot.id = "bot-3";
        bot.FillOnlineBot(4, &c.detail, player, random);
        if (c.kept) {
            // League 3 is worked out from the score of 350; the other values are taken over as
            // given.
            EXPECT_EQ(bot, SharedPlayerData("bot-3", "Rival", 3, 9, 2, 7, 12, 61));
            EXPECT_TRUE(log.Lines.empty());
        } else {
            // Refused details do not leave a half-filled bot: a random one takes their place and
            // the reason is logged.
            EXPECT_EQ(bot.name.rfind("Ace ", 0), 0u) << c.logged;
            EXPECT_TRUE(log.Has(c.logged)) << c.logged;
        }
    }
}

// ---- the run's source and the file ----------------------------------------------------

TEST_F(BotRecordsTest, GeneratedMatchesFollowTheRunsBotCount) {
    EXPECT_FALSE(BotRecords::Active());
    EXPECT_TRUE(BotRecords::MatchRecords(2, player).empty());
    BotRecords::UseBots(3, 1);
    ASSERT_TRUE(BotRecords::Active());
    const auto list = BotRecords::MatchRecords(3, player);
    ASSERT_EQ(list.size(), 4u);
    // The player's own record leads the list, changed only in its team.
    EXPECT_EQ(list[0], [&] { auto p = player; p.team = 0; return p; }());
    BotRecords::UseBots(1, 1);
    const auto again = BotRecords::MatchRecords(3, player);
    // Choosing the bots again restarts the sequence from seed 1, so draws made for the earlier
    // list do not carry over.
    BotRecords::UseBots(1, 1);
    EXPECT_EQ(BotRecords::MatchRecords(3, player), again) << "the same seed, the same bots";
}

TEST_F(BotRecordsTest, AFileNamesThePlayersPlaceAndMayLeaveBotsToBeFilled) {
    const std::string path = ::testing::TempDir() + "bot-records-test.txt";
    {
        // The inner scope closes the stream, so the text is on disk before UseFile reads it.
        std::ofstream out(path);
        // The id 'self' marks the player's place: the team comes from the file and the rest from
        // the player's record. 'bot-2' gives only a team, so its other fields are filled in.
        out << "{'id':'bot-1','name':'Red','team':0,'fighter':3}#\n"
               "{'id':'self','team':4}#\n"
               "{'id':'bot-2','team':4}#\n";
    }
    std::string error;
    ASSERT_TRUE(BotRecords::UseFile(path, 5, error)) << error;
    // The file can go before the match is made, because UseFile has already read the records.
    std::remove(path.c_str());
    const auto list = BotRecords::MatchRecords(2, player);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Red");
    EXPECT_EQ(list[0].fighter, 3);
    SharedPlayerData me = player;
    me.team = 4;
    EXPECT_EQ(list[1], me);
    EXPECT_EQ(list[2].id, "bot-2");
    EXPECT_EQ(list[2].team, 4);
    EXPECT_EQ(list[2].name.rfind("Ace ", 0), 0u);

    // Without a place of its own the player leads the list on team 0.
    BotRecords::UseRecords({SharedPlayerData("bot-9", "Lone", 0, 1, 0, 5, 10, 30)}, 5);
    const auto two = BotRecords::MatchRecords(2, player);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].id, player.id);
    EXPECT_EQ(two[0].team, 0);
}

TEST_F(BotRecordsTest, FileErrorsNameTheRecordAtFault) {
    std::string nine;
    // Nine sound records with different ids, so that only their number is at fault.
    for (int i = 1; i <= 9; ++i) nine += "{'id':'bot-" + std::to_string(i) + "'}#";
    // Records are counted from 1 in the messages, and blank ones do not count as records. The last
    // text is one byte too long and holds only spaces; it must fail for its length and not as "no
    // records", so the size is checked first.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "no records"},
        {" \n#\n", "no records"},
        {nine, "9 records; a match holds at most 8"},
        {"{'id':'bot-1'}#{'id':'bot-2'}#{'id':'bot-1'}#", "record 3 repeats the id 'bot-1' of record 1"},
        {"{'id':'bot-1'}#{'name':'nobody'}#", "record 2 has no id"},
        {"{'id':'bot-1'}#\n{'id':'bot-2','team':four}#", "record 2: not a record"},
        {std::string(BotRecords::kMaxFileBytes + 1, ' '), "longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BotRecords::ParseMatchFile(c.text, error)) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text.substr(0, 80) << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(BotRecords::UseFile(::testing::TempDir() + "no-such-records.txt", 1, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // A file that cannot be read leaves no source chosen.
    EXPECT_FALSE(BotRecords::Active());
}

} // namespace
