// The built-in common database passes the lint, and the lint catches what the
// game would trip over.
#include "core/DbLint.h"

#include "core/CommonDB.h"
#include "tests/core/CommonDBTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using dbtest::BodyOf;
using dbtest::BuiltIn;
using dbtest::WithBody;

namespace {

// Reads the text keys that the lint accepts. A missing file fails the test here, but value_or lets
// it run on with an empty text.
std::set<std::string> KeyList() {
    auto text = engine::Files::ReadData("db-text-keys.txt");
    EXPECT_TRUE(text.has_value());
    return DbLint::ReadKeyList(text.value_or(""));
}

/// The text with data row `row` (0 = first after the title) of a section replaced.
std::string WithRow(const std::string& text, const std::string& section, size_t row, const std::string& replacement) {
    std::istringstream in(BodyOf(text, section));
    std::string line, body;
    for (size_t i = 0; std::getline(in, line); ++i) {
        if (i == row + 1) line = replacement;
        body += line + "\n";
    }
    return WithBody(text, section, body);
}

// Counts rows as WithRow does and gives an empty string when the section has no such row.
std::string Row(const std::string& text, const std::string& section, size_t row) {
    std::istringstream in(BodyOf(text, section));
    std::string line;
    for (size_t i = 0; std::getline(in, line); ++i)
        if (i == row + 1) return line;
    return {};
}

// Puts one problem on each line, both to print a failing report and to let the fault cases search
// the whole report at once.
std::string Joined(const DbLintReport& r) {
    std::string s;
    for (const auto& p : r.Problems) s += p + "\n";
    return s;
}

} // namespace

TEST(DbLint, BuiltInPasses) {
    dbtest::DbState state;
    dbtest::LogRecorder log;
    DbLintReport report = DbLint::Check(BuiltIn(), KeyList());
    EXPECT_TRUE(report.Ok()) << Joined(report);
}

TEST(DbLint, KeyListHasEnglishForEveryKey) {
    auto text = engine::Files::ReadData("db-text-keys.txt");
    ASSERT_TRUE(text.has_value());
    std::istringstream in(*text);
    std::string line;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        // Each line is a key, a tab and the English text. The size must exceed tab + 1 so that at
        // least one character follows: with the tab at 5, the line needs 7 or more.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GT(line.size(), tab + 1) << line;
        // The second value of insert is false when the key is already in the set, which catches a
        // key listed twice.
        EXPECT_TRUE(seen.insert(line.substr(0, tab)).second) << "twice: " << line;
    }
    EXPECT_GT(seen.size(), 100u);
}

TEST(DbLint, BuiltInIsACompleteBalancedGame) {
    dbtest::DbState state;
    dbtest::LogRecorder log;
    ASSERT_TRUE(CommonDB::LoadInfo(BuiltIn()));

    const auto& f = CommonDB::Fighters;
    ASSERT_GE(f.size(), 10u);
    bool unreleased = false;
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].No, static_cast<int>(i));
        // Collects over the whole loop whether some fighter needs a later version than AppVersion.
        // It stands before the continue so that the first fighter counts too.
        unreleased = unreleased || f[i].Release > CommonDB::AppVersion;
        if (i == 0) continue;
        EXPECT_GT(f[i].Speed.Val(), f[i - 1].Speed.Val()) << i;
        EXPECT_GT(f[i].Health.Val(), f[i - 1].Health.Val()) << i;
        EXPECT_GT(f[i].FirePower.Val(), f[i - 1].FirePower.Val()) << i;
        EXPECT_GT(f[i].Manouver.Val(), f[i - 1].Manouver.Val()) << i;
        EXPECT_EQ(f[i].PrevFighterUID, f[i - 1].UID) << i;
        // Upgrade costs are compared just between neighbours bought in the same currency, because
        // an amount in gold and one in money have no common scale.
        if (f[i].BuyWithGold == f[i - 1].BuyWithGold) {
            EXPECT_GT(f[i].UpgradeCost.Val(), f[i - 1].UpgradeCost.Val()) << i;
        }
    }
    EXPECT_TRUE(unreleased) << "one fighter should wait for a later version";
    EXPECT_EQ(CommonDB::ValidFighterNo(static_cast<int>(f.size()) - 1), -1);

    // Weapons as the waves and bots take them, equipment at the fixed ids.
    for (int i = 0; i <= 14; ++i) EXPECT_EQ(CommonDB::Ammos.at(static_cast<size_t>(i)).SlotNo, i / 5) << i;
    // No TextLookup is set, so a name is still its raw key and tells which row each fixed id leads
    // to.
    const std::pair<int, const char*> equipment[] = {{CommonDB::EqSupportId, "ammo_name_15"}, {CommonDB::EqFixId, "ammo_name_16"},
                                                     {CommonDB::EqSpeedId, "ammo_name_17"},   {CommonDB::EqHealthId, "ammo_name_18"},
                                                     {CommonDB::EqFirePowerId, "ammo_name_19"}, {CommonDB::EqReloadId, "ammo_name_20"},
                                                     {CommonDB::EqScoreId, "ammo_name_21"},   {CommonDB::EqMoneyId, "ammo_name_22"}};
    for (const auto& [id, name] : equipment) EXPECT_EQ(CommonDB::Ammos.at(static_cast<size_t>(id)).Name, name);
    // Each step checks the same place in three blocks of five: g = 2 looks at rows 2, 7 and 12.
    for (int g = 0; g <= 4; ++g) {
        EXPECT_EQ(CommonDB::Ammos[static_cast<size_t>(g)].Target, TargetKind::Air_Ground);
        EXPECT_EQ(CommonDB::Ammos[static_cast<size_t>(g + 5)].Target, TargetKind::Ground);
        EXPECT_EQ(CommonDB::Ammos[static_cast<size_t>(g + 10)].Target, TargetKind::Air);
    }

    EXPECT_GE(CommonDB::EndlessMissions.size(), 20u);
    EXPECT_EQ(CommonDB::CareerMissions.size(), 16u);
    EXPECT_EQ(CommonDB::CareerMissions[15].Score.Val(), 0); // the tutorial is always open
    EXPECT_EQ(CommonDB::Operations.size(), 5u);
    ASSERT_GE(CommonDB::Leagues.size(), 10u);
    EXPECT_EQ(CommonDB::Leagues[0].MinTrophy.Val(), 0);
    EXPECT_GE(CommonDB::Diffs.size(), 9u);
    // The ships of a naval battle have hit points.
    EXPECT_GT(CommonDB::Diffs[6].Evaluate(0), 0.0f);
    EXPECT_GT(CommonDB::Diffs[7].Evaluate(0), CommonDB::Diffs[6].Evaluate(0));
    EXPECT_EQ(CommonDB::GroundUnits.size(), 5u);
    EXPECT_GE(CommonDB::ExMoneyItems.size(), 3u);
    EXPECT_GE(CommonDB::TipOfTheDays.size(), 10u);
    EXPECT_FALSE(CommonDB::OurGames.empty());
    // The daily reward's fifth day pays at least some gold in every league.
    for (size_t l = 0; l < CommonDB::Leagues.size(); ++l) {
        // DailyReward fills both variables. Days count from 0, so 4 is the fifth.
        int reward = 0;
        bool isGold = false;
        CommonDB::DailyReward(static_cast<int>(l), 4, reward, isGold);
        EXPECT_GT(reward, 0) << l;
    }
    // Ad ids are placeholders, never real keys.
    ASSERT_FALSE(CommonDB::AdSystemKeys.empty());
    for (const auto& k : CommonDB::AdSystemKeys)
        for (const std::string* id : {&k.Key, &k.RewardVideo, &k.Skippable, &k.Banner, &k.Interstitial})
            EXPECT_EQ(id->rfind("PLACEHOLDER-", 0), 0u) << *id;
}

TEST(DbLint, CatchesWhatTheGameTripsOver) {
    dbtest::DbState state;
    dbtest::LogRecorder log;
    const std::string text = BuiltIn();
    // Replaces one cell of the built-in text, starting from the unedited text each time, so a case
    // carries a single change. For cell 2 of 'a,b,c' start moves to 2 and then 4, and with no
    // further comma the rest of the row is replaced. A value may hold a comma to add a cell. The
    // cell must exist: past the last comma npos + 1 wraps to 0 and counting begins again at the
    // front.
    auto cells = [&](const std::string& section, size_t row, size_t cell, const std::string& value) {
        std::string r = Row(text, section, row);
        size_t start = 0;
        for (size_t i = 0; i < cell; ++i) start = r.find(',', start) + 1;
        size_t end = r.find(',', start);
        r.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
        return WithRow(text, section, row, r);
    };
    std::string tooManyFighters = BodyOf(text, "Fighters");
    // The added rows carry on from UID 12 to 60. Counted from 0 that makes 61 fighters, one more
    // than the profile's 60 entries.
    for (int i = 12; i < 61; ++i)
        tooManyFighters += std::to_string(i) + ",fighter_name_0,300,900,0.1,0.4,False,9000," + std::to_string(i) + ",1,-1\n";

    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    // Cell numbers follow the built-in rows. CountryTier is cell count + 6, so cell 8 in a row
    // with two ad systems and cell 7 with one, and these cases must move if a row gains or loses a
    // system. A wheel section's kind is cell 1 + 2 * section, 3 for section 1. Problems that begin
    // with 'load:' carry the loader's own error or log line.
    const Case cases[] = {
        {"fighter UID", cells("Fighters", 1, 0, "7"), "Fighters row 1: UID 7 is not the row"},
        {"previous fighter", cells("Fighters", 2, 10, "99"), "Fighters row 2: PrevFighterUID 99 is no other fighter"},
        {"fighter number twice", cells("Fighters", 2, 8, "1"), "Fighters row 2: fighter number 1 used twice"},
        {"too many fighters", WithBody(text, "Fighters", tooManyFighters), "do not fit the profile's 60 fighter entries"},
        {"speed bar", cells("Fighters", 0, 2, "440"), "Fighters row 0: upgraded Speed beyond MaxSpeed"},
        {"ammo slot", cells("Ammo", 6, 12, "2"), "Ammo row 6: SlotNo 2 but rows 0-4, 5-9 and 10-14 are slots 0, 1 and 2"},
        {"pack size", cells("Ammo", 3, 6, "0"), "Ammo row 3: MinAmmo (the pack size) must be above 0"},
        {"first league", cells("Leagues", 0, 3, "10"), "Leagues: the first league must start at 0 trophies"},
        {"league order", cells("Leagues", 3, 3, "100"), "Leagues row 3: MinTrophy must rise"},
        {"difficulty power", cells("Difficulty", 4, 6, "0"), "Difficulty row 4: P must be above 0"},
        {"wheel prize", cells("Spin Wheel", 1, 3, "99"), "Spin Wheel row 1 section 1: kind 99 is no prize"},
        {"ad tier", cells("AD Config", 2, 8, "9"), "AD Config row 2: CountryTier 9 is no row of AD Country Tier"},
        {"ad tier in review", cells("AD Config B4 Release", 0, 7, "7"), "AD Config B4 Release row 0: CountryTier 7"},
        {"tier overlap", WithBody(text, "AD Country Tier", "T\nUS GB\nGB IR\n"), "AD Country Tier row 1: GB is already matched by row 0"},
        {"online flag", cells("Operations", 1, 4, "True"), "Operations row 1: operations 2, 3 and 4 and only they are online"},
        {"navy mission", cells("Endless Missions", 15, 6, "2"), "Endless Missions row 15: its waves bring ships"},
        {"mission fighter", cells("Career Missions", 3, 13, "40"), "Career Missions row 3: RecFighterUID 40 is no fighter"},
        {"default gun", cells("Default Client", 0, 5, "5"), "Default Client: slot_0 5 is no gun"},
        {"default cells", WithBody(text, "Default Client", "T\npilot_name,0,1000\n"), "Default Client: needs 12 cells, has 3"},
        {"unknown key", cells("Fighters", 4, 1, "fighter_name_x"), "text key 'fighter_name_x' has no entry in the key list"},
        {"newer row", cells("Fighters", 4, 10, "3,extra"), "load: FighterData: Newer Version on Server"},
        {"constants count", cells("Constants", 0, 22, "10,extra"), "load: Load Constant Data Problem"},
        {"empty ammo", WithBody(text, "Ammo", "T\n"), "Ammo: needs rows 0..22"},
        {"load failure", cells("Ground Units", 2, 2, "x"), "load: Ground Units row 2: GroundUnitData: cell 2 'x' is not an integer"},
        {"money", cells("Money", 1, 4, "0"), "Money row 1: amounts must be above 0"},
    };
    const auto keys = KeyList();
    for (const Case& c : cases) {
        // A text that cannot be loaded still has to yield a report, with the loader's error as a
        // problem, rather than an exception.
        DbLintReport report = DbLint::Check(c.text, keys);
        const std::string all = Joined(report);
        // One edit may bring several problems, so the expected text only has to occur somewhere in
        // the report, which is printed in full on a miss.
        EXPECT_NE(all.find(c.problem), std::string::npos) << c.what << ":\n" << all;
    }
}
