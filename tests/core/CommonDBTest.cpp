/*
 * Checks how the common database text is turned into CommonDB's static tables, from finding
 * sections and parsing cells to the errors and log lines. A typical test takes the built-in text,
 * swaps one section's body through WithBody, loads the result and compares the tables or the
 * message caught by LoadError. Tables and settings are shared by the whole process, so tests that
 * change AppVersion, CountryCode or TextLookup hold a DbState, which restores the first two and
 * clears the lookup. A LogRecorder must exist before the load whose lines it should see.
 */
#include "core/CommonDB.h"

#include "tests/core/CommonDBTestSupport.h"

#include <gtest/gtest.h>

using dbtest::BuiltIn;
using dbtest::LogRecorder;
using dbtest::WithBody;
using dbtest::WithExtraCells;

namespace {

// Gives the message of the CommonDBError thrown by the load, or an empty string on success, so one
// comparison covers both outcomes. A successful call replaces the tables as a side effect.
std::string LoadError(const std::string& text) {
    try {
        CommonDB::LoadInfo(text);
    } catch (const CommonDBError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(CommonDB, BuiltInLoadsAndLogsEverySectionInOrder) {
    dbtest::DbState state;
    LogRecorder log;
    // LoadDBState is a running count that earlier tests in the same process may have raised, so
    // the difference is compared: one step for each of the 21 sections.
    const int before = CommonDB::LoadDBState;
    EXPECT_TRUE(CommonDB::LoadInfo(BuiltIn()));
    EXPECT_EQ(log.Starting("Loading Section: ").size(), 21u);
    std::vector<std::string> expected;
    for (const auto& name : dbtest::SectionOrder()) expected.push_back("Loading Section: " + name);
    EXPECT_EQ(log.Starting("Loading Section: "), expected);
    EXPECT_EQ(CommonDB::LoadDBState - before, 21);
    for (size_t i = 0; i < log.Lines.size(); ++i)
        EXPECT_EQ(log.Levels[i], engine::LogLevel::Info) << log.Lines[i];
}

TEST(CommonDB, HeaderMustMatchExactly) {
    LogRecorder log;
    const std::string text = BuiltIn();
    struct Case {
        const char* header;
    };
    // Each variant departs from the real header in one respect. The last one shows that a header
    // line ending in CRLF is not recognised, so headers need a plain line feed.
    const Case cases[] = {{"#Constants "}, {"# Constants"}, {"#constants"}, {" #Constants"}, {"#Constants\r"}};
    for (const Case& c : cases) {
        std::string broken = text;
        // The 11 is the length of the searched header with its line feed, which is why the line
        // feed is added back.
        broken.replace(broken.find("#Constants\n"), 11, std::string(c.header) + "\n");
        EXPECT_EQ(LoadError(broken), "Section: Constants Not Founded!") << "header '" << c.header << "'";
    }
}

// A load must be all or nothing. Constants, Money and Fighters are edited, and the fault then sits
// in a section read after them, so a loader that stored each section as it parsed would leave
// changed values behind.
TEST(CommonDB, AFailedLoadLeavesEveryTableAsItWas) {
    LogRecorder log;
    const std::string text = BuiltIn();
    ASSERT_TRUE(CommonDB::LoadInfo(text));
    const size_t fighters = CommonDB::Fighters.size();
    const size_t groundUnits = CommonDB::GroundUnits.size();
    const float moneyPerGold = CommonDB::MoneyPerGold;
    const int avatars = CommonDB::AvatarCount;
    // The edited text holds a single fighter, so the count before must differ from 1 or the
    // comparison below would prove nothing.
    ASSERT_GT(fighters, 1u);

    // Every section before the fault differs from the loaded text.
    std::string changed = WithBody(text, "Fighters", "Title\n0,fighter_name_0,250,500,0.05,0.3,False,2000,0,1,-1\n");
    // One offer of 700 money for 1 gold makes MoneyPerGold 700 / 1 = 700.
    changed = WithBody(changed, "Money", "T\n0,t,d,700,1,1\n");
    // Turns the last cell shown from 12 to 99, which is read back as AvatarCount. The 59 is the
    // length of the searched text; if the built-in cells change, string and length must follow,
    // since replace throws on npos.
    changed.replace(changed.find("firstflight,20,Telegram,airfight_support,20,10,5,200,0.2,12"), 59,
                    "firstflight,20,Telegram,airfight_support,20,10,5,200,0.2,99");
    struct Case {
        const char* fault;
        std::string text;
    };
    std::string renamed = changed;
    renamed.replace(renamed.find("#Ammo\n"), 6, "#Ammunition\n");
    const Case cases[] = {
        {"a section missing", renamed},
        {"a bad cell in the last section", WithBody(changed, "Ground Units", "UID,Name,SprNo,Skin\n0,g,x,0\n")},
        {"a missing cell in the last row", WithBody(changed, "Ground Units", "UID,Name,SprNo,Skin\n0,g,0,0\n1,g\n")},
    };
    for (const Case& c : cases) {
        EXPECT_NE(LoadError(c.text), "") << c.fault;
        EXPECT_EQ(CommonDB::Fighters.size(), fighters) << c.fault;
        EXPECT_EQ(CommonDB::GroundUnits.size(), groundUnits) << c.fault;
        EXPECT_EQ(CommonDB::MoneyPerGold, moneyPerGold) << c.fault;
        EXPECT_EQ(CommonDB::AvatarCount, avatars) << c.fault;
    }
    // The same edits without a fault do replace them.
    ASSERT_TRUE(CommonDB::LoadInfo(changed));
    EXPECT_EQ(CommonDB::Fighters.size(), 1u);
    EXPECT_EQ(CommonDB::MoneyPerGold, 700.0f);
    EXPECT_EQ(CommonDB::AvatarCount, 99);
    // Puts the built-in values back, as the static tables outlive this test.
    ASSERT_TRUE(CommonDB::LoadInfo(text));
}

TEST(CommonDB, SectionBodies) {
    LogRecorder log;
    struct Case {
        const char* text;
        const char* data;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // Empty lines are dropped; a blank-only line is an empty row; rows are trimmed.
        {"#S\nTitle\n\n a , b \n   \n\nc\n", "Title\n a , b \n   \nc", {"a , b", "", "c"}},
        // The body ends at any line starting with '#', comments included.
        {"#S\nTitle\nrow1\n# a comment\nrow2\n", "Title\nrow1", {"row1"}},
        {"#S\nTitle\nrow1\n#S2\nrow2", "Title\nrow1", {"row1"}},
        // Only the title line: no rows.
        {"#S\nTitle\n", "Title", {}},
        {"#S\n\n\n#T\n", "", {}},
        {"#S", "", {}},
        // No line feed at the end; leading and trailing blanks of the body go.
        {"x\n#S\n  \n  Title\nlast  ", "Title\nlast", {"last"}},
        // The first matching header wins.
        {"#S\nT\none\n#S\nT\ntwo\n", "T\none", {"one"}},
    };
    for (const Case& c : cases) {
        // Data is the body with its title line, without empty lines and with its outer blanks
        // trimmed. Rows leaves out the title and trims each line: ' a , b ' keeps its blanks in
        // Data but becomes 'a , b' in Rows.
        CommonDB::SectionData s = CommonDB::DBFindSection(c.text, "S");
        EXPECT_EQ(s.Data, c.data) << c.text;
        EXPECT_EQ(s.Rows, c.rows) << c.text;
    }
    // A header that merely begins with the wanted name is no match: '#S2' does not serve for 'S'.
    EXPECT_THROW(CommonDB::DBFindSection("#S2\nT\n", "S"), CommonDBError);
    EXPECT_TRUE(log.Has("Loading Section: S"));
}

TEST(CommonDB, CommentLineInsideFightersEndsTheSection) {
    LogRecorder log;
    const std::string body = "UID,...\n"
                             "0,fighter_name_0,250,500,0.05,0.3,False,2000,0,1,-1\n"
                             "# the next row belongs to no section\n"
                             "1,fighter_name_1,262,580,0.08,0.34,False,4500,1,1,0\n";
    ASSERT_TRUE(CommonDB::LoadInfo(WithBody(BuiltIn(), "Fighters", body)));
    EXPECT_EQ(CommonDB::Fighters.size(), 1u);
}

TEST(CommonDB, FirstRowSectionWithoutRowFails) {
    LogRecorder log;
    // These sections keep their values in one row that must be there. A section that fills a list,
    // such as Our Games, may have none.
    const char* sections[] = {"Constants", "OneSignal", "OneSignal Tags", "FireBase Tags", "Misssion Params", "Default Client"};
    for (const char* name : sections)
        EXPECT_EQ(LoadError(WithBody(BuiltIn(), name, "Title only\n")), std::string("Section: ") + name + " has no row");
    // Tables may be empty.
    ASSERT_TRUE(CommonDB::LoadInfo(WithBody(BuiltIn(), "Our Games", "Title only\n")));
    EXPECT_TRUE(CommonDB::OurGames.empty());
}

TEST(CommonDB, BadOrMissingCellsFailTheLoad) {
    LogRecorder log;
    const std::string text = BuiltIn();
    struct Case {
        const char* section;
        const char* row;
        const char* error;
    };
    // Rows and cells count from 0, so a row of 10 cells lacks cell 10. A blank-only row is read as
    // one empty cell. In the final case the claimed count is checked before the names are read:
    // the last cell needed is count + 9, here 2000000000 + 9 = 2000000009, so a huge count ends as
    // an error and not as a huge list.
    const Case cases[] = {
        {"Fighters", "0,n,250,500,0.05,0.3,False,2000,0,1", "Fighters row 0: FighterData: missing cell 10 (the row has 10)"},
        {"Fighters", "0,n,fast,500,0.05,0.3,False,2000,0,1,-1", "Fighters row 0: FighterData: cell 2 'fast' is not a number"},
        {"Fighters", "0,n,250,500,0.05,0.3,yes,2000,0,1,-1", "Fighters row 0: FighterData: cell 6 'yes' is not True or False"},
        {"Fighters", "0.5,n,250,500,0.05,0.3,False,2000,0,1,-1", "Fighters row 0: FighterData: cell 0 '0.5' is not an integer"},
        {"Fighters", "99999999999,n,250,500,0.05,0.3,False,2000,0,1,-1",
         "Fighters row 0: FighterData: cell 0 '99999999999' is not an integer"},
        {"Fighters", "  \nend", "Fighters row 0: FighterData: cell 0 '' is not an integer"}, // a blank-only row
        {"Leagues", "0,n,0,0", "Leagues row 0: LeagueData: missing cell 4 (the row has 4)"},
        {"AD Config", "-1,False,1,3,None,0,0,0,0,0", "AD Config row 0: ADConfigData: cell 0 '-1' is a negative count"},
        {"AD Config", "2000000000,AdMob", "AD Config row 0: ADConfigData: missing cell 2000000009 (the row has 2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(WithBody(text, c.section, std::string("Title\n") + c.row + "\n")), c.error) << c.row;
}

TEST(CommonDB, CellForms) {
    LogRecorder log;
    // Blanks around a cell, a plus sign, an exponent, a missing leading zero, minus zero and any
    // mix of letter case in True are all accepted.
    std::string text = WithBody(BuiltIn(), "Fighters", "T\n +0 , n , 2.5e2 , 500 , .05 , 0.3 , tRUE , 2000 , -0 , 1 , -1 \n");
    // Unlike an unreadable number, an undefined enum name does not fail the load: Space, Foggy and
    // SomeNetwork become None, Sunny and None.
    text = WithBody(text, "Ammo", "T\n0,a,d,0,0,0,100,FALSE,100,10,0.1,3,0,Space\n1,a,d,1,0,0,100,false,100,10,0.1,3,0,Air_Ground\n");
    text = WithBody(text, "Career Missions", "T\n7,name,1,2,3,desc,4,0.5,5,6,7,8,Night,9\n8,name,1,2,3,desc,4,0.5,5,6,7,8,Foggy,9\n");
    text = WithBody(text, "AD System Keys", "T\nSomeNetwork,k,r,s,b,i\nAdMob,k,r,s,b,i\n");
    ASSERT_TRUE(CommonDB::LoadInfo(text));

    const auto& f = CommonDB::Fighters.at(0);
    EXPECT_EQ(f.UID, 0);
    EXPECT_EQ(f.Speed.Val(), 250.0f);
    EXPECT_TRUE(f.BuyWithGold);
    EXPECT_EQ(f.PrevFighterUID, -1);
    EXPECT_EQ(CommonDB::Ammos.at(0).Target, TargetKind::None); // not a defined name
    EXPECT_FALSE(CommonDB::Ammos.at(0).BuyWithGold);
    EXPECT_EQ(CommonDB::Ammos.at(1).Target, TargetKind::Air_Ground);

    const auto& m = CommonDB::CareerMissions.at(0);
    EXPECT_EQ(m.UID, 7);
    EXPECT_EQ(m.Score.Val(), 1);
    EXPECT_EQ(m.Cost.Val(), 2);
    EXPECT_EQ(m.Prize.Val(), 3);
    EXPECT_EQ(m.Description, "desc");
    EXPECT_EQ(m.SceneNo, 4);
    EXPECT_EQ(m.Stars, 0.5f);
    EXPECT_EQ(m.MinFighterUID.Val(), 5);
    EXPECT_EQ(m.RecTurret.Val(), 6);
    EXPECT_EQ(m.RecMissile.Val(), 7);
    EXPECT_EQ(m.RecMissile4.Val(), 8);
    EXPECT_EQ(m.Weather, WeatherCondition::Night);
    EXPECT_EQ(m.RecFighterUID.Val(), 9);
    EXPECT_EQ(CommonDB::CareerMissions.at(1).Weather, WeatherCondition::Sunny);
    EXPECT_EQ(CommonDB::AdSystemKeys.at(0).AdSystem, ADSystem::None);
    EXPECT_EQ(CommonDB::AdSystemKeys.at(1).AdSystem, ADSystem::AdMob);
}

// A row with more cells than the code reads still loads, and the surplus is reported by one log
// line. Both mission sections share the MissionData wording, whereas Constants and Misssion Params
// have messages of their own.
TEST(CommonDB, ExtraCellsLogNewerVersion) {
    const std::string text = BuiltIn();
    struct Case {
        const char* section;
        const char* line;
    };
    const Case cases[] = {
        {"Fighters", "FighterData: Newer Version on Server"},
        {"Ammo", "AmmoData: Newer Version on Server"},
        {"Endless Missions", "MissionData: Newer Version on Server"},
        {"Career Missions", "MissionData: Newer Version on Server"},
        {"Ground Units", "GroundUnitData: Newer Version on Server"},
        {"Leagues", "LeagueData: Newer Version on Server"},
        {"Operations", "OperationData: Newer Version on Server"},
        {"Spin Wheel", "SpinWheelData: Newer Version on Server"},
        {"Difficulty", "DiffData: Newer Version on Server"},
        {"Money", "ExMoneyData: Newer Version on Server"},
        {"Our Games", "OurGameData: Newer Version on Server"},
        {"AD Config", "ADConfigData: Newer Version on Server"},
        {"AD System Keys", "ADSystemData: Newer Version on Server"},
        {"OneSignal", "LoadPushNotif: Newer Version on Server"},
        {"Constants", "Load Constant Data Problem"},
        {"Misssion Params", "Mission Params Problem"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps the lines of earlier loads out of the count.
        LogRecorder log;
        EXPECT_TRUE(CommonDB::LoadInfo(WithExtraCells(text, c.section, ",42,more")));
        EXPECT_EQ(log.Count(c.line), 1u) << c.section;
    }
    // Fewer cells in a first-row section: a missing cell fails, but "Mission Params Problem" has no
    // say there; what the loader reads must be there.
    LogRecorder log;
    EXPECT_EQ(LoadError(WithBody(text, "Misssion Params", "T\n1,2,3,4,5,6,7,8\n")),
              "MissionParams: missing cell 8 (the row has 8)");
}

TEST(CommonDB, SpinWheelRowLength) {
    const std::string text = BuiltIn();
    // Builds a row of the given length: cell 0 is the UID, odd cells hold the kind -1 and even
    // cells the reward 100. Twelve pairs make 1 + 12 * 2 = 25 cells.
    auto row = [](int cells) {
        std::string r = "0";
        for (int i = 1; i < cells; ++i) r += "," + std::to_string(i % 2 ? -1 : 100);
        return r + "\n";
    };
    struct Case {
        int cells;
        bool loads;
        size_t newerLines;
    };
    const Case cases[] = {{24, false, 0}, {25, true, 0}, {26, true, 1}};
    for (const Case& c : cases) {
        LogRecorder log;
        const std::string error = LoadError(WithBody(text, "Spin Wheel", "T\n" + row(c.cells)));
        EXPECT_EQ(error.empty(), c.loads) << c.cells << ": " << error;
        EXPECT_EQ(log.Count("SpinWheelData: Newer Version on Server"), c.newerLines) << c.cells;
        if (c.loads) {
            ASSERT_EQ(CommonDB::SpinWheels.size(), 1u);
            // Pair 11 sits in cells 1 + 2 * 11 = 23 and 24, so these values show that the last
            // pair is neither shifted nor swapped.
            EXPECT_EQ(CommonDB::SpinWheels[0].WheelKind[11].Val(), -1);
            EXPECT_EQ(CommonDB::SpinWheels[0].WheelReward[11].Val(), 100);
        }
    }
}

TEST(CommonDB, AdTiers) {
    dbtest::DbState state;
    struct Case {
        const char* country;
        std::vector<std::string> rows;
        int tier;
        const char* line;
    };
    // US and FR both end at tier 0, one by a match in row 0 and the other by default, so the log
    // line is what tells them apart. IR stands in row 1 and gives tier 1.
    const Case cases[] = {
        {"IR", {"US,GB", "IR,IQ"}, 1, "AD Tier Founded : 1"},
        {"US", {"US,GB", "IR,IQ"}, 0, "AD Tier Founded : 0"},
        {"FR", {"US,GB", "IR,IQ"}, 0, "AD Tier Not Founded; Default Tier is Used : 0"},
        {"", {"US,GB", "IR,IQ"}, 0, "AD Tier Founded : 0"},
        {"IR", {}, 0, "AD Tier Not Founded; Default Tier is Used : 0"},
    };
    for (const Case& c : cases) {
        LogRecorder log;
        // Starts from 7, which no case expects, so a tier left unset would show.
        CommonDB::ADCountryTier = 7;
        CommonDB::CountryCode = c.country;
        CommonDB::LoadADTiers(c.rows);
        EXPECT_EQ(CommonDB::ADCountryTier, c.tier) << c.country;
        EXPECT_EQ(log.Lines, std::vector<std::string>{c.line}) << c.country;
    }
    // Through the loader, with the tier rows after the title line.
    LogRecorder log;
    // The country must be set before the load, because the tier is worked out while the section is
    // read.
    CommonDB::CountryCode = "IR";
    ASSERT_TRUE(CommonDB::LoadInfo(WithBody(BuiltIn(), "AD Country Tier", "Countries\nUS,GB\nIR,IQ\n")));
    EXPECT_EQ(CommonDB::ADCountryTier, 1);
}

TEST(CommonDB, MoneyPerGoldFromTheLastRow) {
    LogRecorder log;
    // The last row decides: 5000 / 40 = 125, where the first row would give 1000 / 10 = 100.
    ASSERT_TRUE(CommonDB::LoadInfo(WithBody(BuiltIn(), "Money", "T\n0,t,d,1000,10,10\n1,t,d,5000,40,50\n")));
    EXPECT_EQ(CommonDB::MoneyPerGold, 125.0f);
    ASSERT_EQ(CommonDB::ExMoneyItems.size(), 2u);
    EXPECT_EQ(CommonDB::ExMoneyItems[1].InitGoldAmount.Val(), 50);
}

TEST(CommonDB, MoneyPerGoldSkipsOffersThatCostNoGold) {
    LogRecorder log;
    struct Case {
        const char* rows;
        float moneyPerGold;
    };
    // Rows whose gold price, cell 4, is zero or negative are passed over, as they give no usable
    // rate. In the third case rows 2 and 1 drop out and row 0 gives 1000 / 10 = 100.
    const Case cases[] = {
        {"0,t,d,1000,10,10\n1,t,d,5000,0,0\n", 100.0f},
        {"0,t,d,5000,0,0\n1,t,d,1000,10,10\n", 100.0f},
        {"0,t,d,1000,10,10\n1,t,d,0,0,0\n2,t,d,900,-3,0\n", 100.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CommonDB::LoadInfo(WithBody(BuiltIn(), "Money", std::string("T\n") + c.rows)));
        EXPECT_EQ(CommonDB::MoneyPerGold, c.moneyPerGold) << c.rows;
    }
}

TEST(CommonDB, AdConfigSectionFollowsTheReleaseVersion) {
    dbtest::DbState state;
    const std::string text = BuiltIn();
    ASSERT_TRUE(CommonDB::LoadInfo(text));
    const int release = CommonDB::ReleaseVersion;
    struct Case {
        int appVersion;
        const char* section;
    };
    // Only an app version above ReleaseVersion reads the review section. The cases are offsets
    // from that number, so they hold when it changes.
    const Case cases[] = {{release, "AD Config"}, {release - 1, "AD Config"}, {release + 1, "AD Config B4 Release"}};
    for (const Case& c : cases) {
        LogRecorder log;
        CommonDB::AppVersion = c.appVersion;
        ASSERT_TRUE(CommonDB::LoadInfo(text));
        // The prefix fits both section names, so the one-element list also proves that the other
        // section was not read.
        EXPECT_EQ(log.Starting("Loading Section: AD Config"), std::vector<std::string>{std::string("Loading Section: ") + c.section});
        // The built-in copy runs rewarded videos only while in review.
        EXPECT_EQ(CommonDB::AdConfigs.at(0).ExclusiveAd, c.section != std::string("AD Config"));
    }
}

TEST(CommonDB, AdConfigRows) {
    LogRecorder log;
    // The first cell is the number of ad system names that follow, and it shifts everything behind
    // them. With a count of 2 the names are cells 1 and 2, ExclusiveAd is cell 3 and the last cell
    // is 2 + 9 = 11.
    CommonDB::ADConfigData a = CommonDB::LoadADConfig("2,AdMob,Nope,True,3600,2.5,UnityAds,4,1,5,6,7");
    // An unknown name keeps its place as None, so the list stays as long as the count says.
    EXPECT_EQ(a.ADSystems, (std::vector<ADSystem>{ADSystem::AdMob, ADSystem::None}));
    EXPECT_TRUE(a.ExclusiveAd);
    // The interval is no field of the returned struct: parsing a row writes the shared
    // SpinWheelInterval directly.
    EXPECT_EQ(CommonDB::SpinWheelInterval.Val(), 3600);
    EXPECT_EQ(a.ADSystemDelay, 2.5f);
    EXPECT_EQ(a.IntADSystem, ADSystem::UnityAds);
    EXPECT_EQ(a.IntADHangarCount, 4);
    EXPECT_EQ(a.CountryTier, 1);
    EXPECT_EQ(a.IntADCareerCount, 5);
    EXPECT_EQ(a.IntADSurvivalCount, 6);
    EXPECT_EQ(a.IntADOnlineCount, 7);
    EXPECT_TRUE(log.Lines.empty());
    CommonDB::ADConfigData none = CommonDB::LoadADConfig("0,False,60,1,None,0,0,0,0,0");
    EXPECT_TRUE(none.ADSystems.empty());
    EXPECT_EQ(CommonDB::SpinWheelInterval.Val(), 60); // the last row parsed decides
}

TEST(CommonDB, TextKeysAreLookedUp) {
    dbtest::DbState state;
    LogRecorder log;
    // The lookup has to be in place before the load, since names are resolved while rows are
    // parsed. The angle brackets mark a text that went through it.
    CommonDB::TextLookup = [](const std::string& key) { return "<" + key + ">"; };
    ASSERT_TRUE(CommonDB::LoadInfo(BuiltIn()));
    EXPECT_EQ(CommonDB::GameName, "<game_name>");
    EXPECT_EQ(CommonDB::Fighters.at(0).Name, "<fighter_name_0>");
    EXPECT_EQ(CommonDB::Ammos.at(15).Description, "<ammo_desc_15>");
    EXPECT_EQ(CommonDB::Leagues.at(0).Name, "<league_name_0>");
    EXPECT_EQ(CommonDB::TipOfTheDays.at(0), "<tip_0>");
    EXPECT_EQ(CommonDB::OurGames.at(0).Name, "<our_game_0>");
    EXPECT_EQ(CommonDB::Operations.at(2).Description, "<op_desc_2>");
    // Briefing keys, bundle ids and difficulty descriptions are kept as written.
    EXPECT_EQ(CommonDB::EndlessMissions.at(0).Description, "endless_desc_0");
    EXPECT_EQ(CommonDB::BundleID, "com.example.airfight");
    // The stored row keeps the raw key, while RandomClientName returns a name with the looked-up
    // text in front.
    EXPECT_EQ(CommonDB::DefaultUserRow.substr(0, 11), "pilot_name,");
    EXPECT_EQ(CommonDB::RandomClientName().substr(0, 13), "<pilot_name> ");
}

TEST(CommonDB, TagsAndPushIdAreTrimmedCells) {
    LogRecorder log;
    std::string text = WithBody(BuiltIn(), "OneSignal Tags", "T\n a , b ,c\n");
    text = WithBody(text, "FireBase Tags", "T\nx\n");
    text = WithBody(text, "OneSignal", "T\n app-id \n");
    ASSERT_TRUE(CommonDB::LoadInfo(text));
    EXPECT_EQ(CommonDB::OneSignalTags, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CommonDB::FireBaseTags, (std::vector<std::string>{"x"}));
    EXPECT_EQ(CommonDB::OneSignalId, "app-id");
}

TEST(CommonDB, ByteOrderMarkIsIgnored) {
    LogRecorder log;
    // Left in place, the three bytes of the UTF-8 mark would belong to the first line, and a
    // header there would no longer match exactly.
    EXPECT_TRUE(CommonDB::LoadInfo("\xEF\xBB\xBF" + BuiltIn()));
}

TEST(CommonDB, LocalPaths) {
    EXPECT_EQ(CommonDB::LocalPath(), engine::Files::PersistentDataPath() + "/commondb.dat");
    EXPECT_EQ(CommonDB::LocalDicPath(), engine::Files::PersistentDataPath() + "/Dic{0}.txt");
}
