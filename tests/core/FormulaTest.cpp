// The progression and economy formulas, against worked values.
#include "core/CommonDB.h"

#include "tests/core/CommonDBTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CommonDB::LeagueData League(int minTrophy, int prize) {
    CommonDB::LeagueData l;
    l.MinTrophy = minTrophy;
    l.PrizeMoney = prize;
    return l;
}

CommonDB::FighterData Fighter(int uid, int no, int release, float speed = 200, int upgradeCost = 1000) {
    CommonDB::FighterData f;
    f.UID = uid;
    f.No = no;
    f.Release = release;
    f.Speed = speed;
    f.Health = 1000.0f;
    f.FirePower = 0.5f;
    f.Manouver = 0.25f;
    f.UpgradeCost = upgradeCost;
    return f;
}

/// Restores the tables and settings these tests replace.
class Formulas : public ::testing::Test {
protected:
    // These tables and settings are static members that outlive a test, so they are copied here
    // and put back in TearDown, which gtest runs even after a failed assertion.
    void SetUp() override {
        m_leagues = CommonDB::Leagues;
        m_fighters = CommonDB::Fighters;
        m_wheels = CommonDB::SpinWheels;
        m_ammos = CommonDB::Ammos;
        m_ads = CommonDB::AdConfigs;
        m_frac = CommonDB::UpgradeCostFrac.Val();
        m_moneyPerGold = CommonDB::MoneyPerGold;
        m_tier = CommonDB::ADCountryTier;
    }
    void TearDown() override {
        CommonDB::Leagues = m_leagues;
        CommonDB::Fighters = m_fighters;
        CommonDB::SpinWheels = m_wheels;
        CommonDB::Ammos = m_ammos;
        CommonDB::AdConfigs = m_ads;
        CommonDB::UpgradeCostFrac = m_frac;
        CommonDB::MoneyPerGold = m_moneyPerGold;
        CommonDB::ADCountryTier = m_tier;
    }
    dbtest::DbState m_state;
    // Records log messages. A test clears it before a call whose message it expects, so that an
    // earlier message cannot satisfy the check.
    dbtest::LogRecorder m_log;

private:
    std::vector<CommonDB::LeagueData> m_leagues;
    std::vector<CommonDB::FighterData> m_fighters;
    std::vector<CommonDB::SpinWheelData> m_wheels;
    std::vector<CommonDB::AmmoData> m_ammos;
    std::vector<CommonDB::ADConfigData> m_ads;
    float m_frac = 0;
    float m_moneyPerGold = 0;
    int m_tier = 0;
};

} // namespace

TEST_F(Formulas, XPtoLevelAtEveryBoundary) {
    // Level L runs from xp 25·L·(L−1) + 1 to 25·L·(L+1): the constant 0.02f is a
    // hair below 0.02, so a boundary itself stays on the lower level. Exact while
    // the float s = 625 + 100·xp still holds the square (50L + 25)² exactly.
    for (int L = 0; L <= 232; ++L) {
        // For L = 2 this is 25·2·3 = 150, so 149 and 150 are level 2 and 151 is level 3.
        const int top = 25 * L * (L + 1);
        EXPECT_EQ(CommonDB::XPtoLevel(top), L) << "xp " << top;
        EXPECT_EQ(CommonDB::XPtoLevel(top + 1), L + 1) << "xp " << top + 1;
        // For L = 0 the value below the boundary would be −1, so that check is left out.
        if (L > 0) {
            EXPECT_EQ(CommonDB::XPtoLevel(top - 1), L) << "xp " << top - 1;
        }
    }
    struct Case {
        int xp;
        int level;
    };
    const Case cases[] = {
        {0, 0}, {1, 1}, {50, 1}, {51, 2}, {150, 2}, {151, 3},
        // Beyond that the float rounding of 100·xp and of the sum decides, as in
        // the game: it keeps some boundaries on the lower level, lifts others.
        {1363049, 233}, {1363050, 233}, {1422050, 238}, {2730750, 331}, {1000000, 200}, {5000000, 447},
        {21474830, 927},
        // Float sums never wrap; a negative s has no root and gives level 0.
        {-6, 0}, {-7, 0}, {INT32_MIN, 0}, {21474836, 927}, {2147483647, 9268},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonDB::XPtoLevel(c.xp), c.level) << "xp " << c.xp;
}

TEST_F(Formulas, LevelToXPAndPercent) {
    // A level begins at 25·L·(L−1) experience, so level 10 gives 25·10·9 = 2250. Levels 0 and 1
    // both give 0.
    EXPECT_EQ(CommonDB::LevelToXP(0), 0);
    EXPECT_EQ(CommonDB::LevelToXP(1), 0);
    EXPECT_EQ(CommonDB::LevelToXP(2), 50);
    EXPECT_EQ(CommonDB::LevelToXP(3), 150);
    EXPECT_EQ(CommonDB::LevelToXP(10), 2250);

    // With levels 0 and 1 both at 0 experience, the share within level 0 is 0 / 0, which is the
    // NaN that LevelBarFill has to catch.
    EXPECT_TRUE(std::isnan(CommonDB::LevelPercent(0)));
    struct Case {
        int xp;
        float percent;
    };
    // The share is counted from the start of the current level. Level 2 covers 50 to 150, so xp
    // 100 gives (100 − 50) / 100 = 0.5. A level's last point gives 1, and one more point starts
    // the next level at a small share: 151 gives 1 / 150.
    const Case cases[] = {{1, 0.02f}, {25, 0.5f}, {50, 1.0f}, {51, 0.01f}, {100, 0.5f}, {150, 1.0f}, {151, 1.0f / 150.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CommonDB::LevelPercent(c.xp), c.percent) << "xp " << c.xp;

    // The level bar: a NaN shows as 0.01.
    EXPECT_EQ(CommonDB::LevelBarFill(CommonDB::LevelPercent(0)), 0.01f);
    // Here the xp field carries the raw fill value and percent the bar expected for it. Fills of 0
    // or less show as 0.01, and fills above 1 are cut to 1.
    const Case bars[] = {{0, 0.01f}, {-1, 0.01f}, {1, 1.0f}, {2, 1.0f}};
    for (const Case& c : bars) EXPECT_EQ(CommonDB::LevelBarFill(static_cast<float>(c.xp)), c.percent);
    EXPECT_EQ(CommonDB::LevelBarFill(0.5f), 0.5f);
    EXPECT_EQ(CommonDB::LevelBarFill(INFINITY), 1.0f);
}

TEST_F(Formulas, GoldAndMoneyToXP) {
    CommonDB::MoneyPerGold = 125;
    // Gold is divided by the money value of one gold, rounded up.
    EXPECT_EQ(CommonDB::GoldToXP(0), 0);
    // 1 / 125 = 0.008 rounds up to 1 and 251 / 125 = 2.008 to 3, while 250 divides evenly into 2.
    EXPECT_EQ(CommonDB::GoldToXP(1), 1);
    EXPECT_EQ(CommonDB::GoldToXP(250), 2);
    EXPECT_EQ(CommonDB::GoldToXP(251), 3);
    EXPECT_EQ(CommonDB::MoneyToXP(777), 777);
    CommonDB::MoneyPerGold = 0; // no "Money" rows: no experience out of nothing
    EXPECT_EQ(CommonDB::GoldToXP(10), 0);
}

TEST_F(Formulas, TrophyToLeagueAroundEveryMinTrophy) {
    CommonDB::Leagues = {League(0, 100), League(100, 200), League(300, 300)};
    struct Case {
        int trophy;
        int league;
        float percent;
    };
    // The percent is the way from the league's own minimum to the next one: 200 trophies give (200
    // − 100) / (300 − 100) = 0.5. The last league has no next one, so its values continue the step
    // before it: 300 gives 1.0 and 5000 gives (5000 − 100) / 200 = 24.5. Neither end is clamped,
    // so −5 gives −0.05.
    const Case cases[] = {{-5, 0, -0.05f}, {0, 0, 0.0f},   {1, 0, 0.01f},   {99, 0, 0.99f},  {100, 1, 0.0f},
                          {101, 1, 0.005f}, {200, 1, 0.5f}, {299, 1, 0.995f}, {300, 2, 1.0f}, {301, 2, 1.005f},
                          {500, 2, 2.0f},   {5000, 2, 24.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(CommonDB::TrophyToLeague(c.trophy), c.league) << c.trophy;
        EXPECT_FLOAT_EQ(CommonDB::LeaguePercent(c.trophy), c.percent) << c.trophy;
    }
    // A first league above 0 leaves the trophies below it outside every league.
    CommonDB::Leagues = {League(50, 100), League(100, 200)};
    EXPECT_EQ(CommonDB::TrophyToLeague(10), -1);
    EXPECT_EQ(CommonDB::LeaguePercent(10), 0.0f);
    CommonDB::Leagues.clear();
    // An empty table gives the same answers as a trophy count below the first league: league −1
    // and percent 0.
    EXPECT_EQ(CommonDB::TrophyToLeague(10), -1);
    EXPECT_EQ(CommonDB::LeaguePercent(10), 0.0f);
}

TEST_F(Formulas, DailyRewardForAllFiveDays) {
    CommonDB::Leagues = {League(0, 1000), League(100, 333)};
    struct Case {
        int league;
        int day;
        int reward;
        bool isGold;
    };
    // Days count from 0, and each of the first four adds half the prize: 1000, 1500, 2000, 2500.
    // The fifth pays gold, 5 for each 500 in three times the prize: 3000 / 500 = 6, so 30 gold.
    const Case cases[] = {
        {0, 0, 1000, false}, {0, 1, 1500, false}, {0, 2, 2000, false}, {0, 3, 2500, false}, {0, 4, 30, true},
        // Halves go to the even neighbour: 499.5 → 500, 832.5 → 832; day 5: 999 / 500 = 1.998 → 2 → 10 gold.
        {1, 0, 333, false}, {1, 1, 500, false}, {1, 2, 666, false}, {1, 3, 832, false}, {1, 4, 10, true},
    };
    for (const Case& c : cases) {
        // Both outputs start with a value the case does not expect, so a call that leaves one of
        // them untouched fails.
        int reward = -1;
        bool isGold = !c.isGold;
        CommonDB::DailyReward(c.league, c.day, reward, isGold);
        EXPECT_EQ(reward, c.reward) << "league " << c.league << " day " << c.day;
        EXPECT_EQ(isGold, c.isGold) << "league " << c.league << " day " << c.day;
    }
    int reward = -1;
    bool isGold = true;
    // An unknown league still writes both outputs, as no reward and not gold.
    CommonDB::DailyReward(5, 0, reward, isGold); // no such league
    EXPECT_EQ(reward, 0);
    EXPECT_FALSE(isGold);
}

TEST_F(Formulas, FighterDigitsValuesAndCosts) {
    CommonDB::Fighters = {Fighter(0, 0, 1, 200, 1000), Fighter(1, 1, 1, 300, 5)};
    struct DigitCase {
        FighterValKind kind;
        int digit;
    };
    // Each of the last four decimal digits is the level of one value: 3215 means speed 3, health
    // 2, fire power 1 and manoeuvre 5. All has no digit of its own and gives 0.
    const DigitCase digits[] = {{FighterValKind::Speed, 3}, {FighterValKind::Health, 2}, {FighterValKind::FirePower, 1},
                                {FighterValKind::Manouver, 5}, {FighterValKind::All, 0}};
    for (const DigitCase& c : digits) EXPECT_EQ(CommonDB::FighterLvl(3215, c.kind), c.digit);
    // A fifth digit in front does not leak into the speed level.
    EXPECT_EQ(CommonDB::FighterLvl(53215, FighterValKind::Speed), 3);

    // Level 1 is the base value and each further level adds 3 % of it. Speed at level 3 is 200 ·
    // 1.06 = 212, and manoeuvre at level 5 is 0.25 · 1.12 = 0.28.
    EXPECT_FLOAT_EQ(CommonDB::FighterValue(0, 3215, FighterValKind::Speed), 212.0f);
    EXPECT_FLOAT_EQ(CommonDB::FighterValue(0, 3215, FighterValKind::Health), 1030.0f);
    EXPECT_FLOAT_EQ(CommonDB::FighterValue(0, 3215, FighterValKind::FirePower), 0.5f);
    EXPECT_FLOAT_EQ(CommonDB::FighterValue(0, 3215, FighterValKind::Manouver), 0.28f);
    EXPECT_FLOAT_EQ(CommonDB::FighterValue(0, 0, FighterValKind::Speed), 194.0f); // digit 0: 97 %
    EXPECT_EQ(CommonDB::FighterValue(0, 3215, FighterValKind::All), 0.0f);
    EXPECT_EQ(CommonDB::FighterValue(7, 1111, FighterValKind::Speed), 0.0f); // no such fighter

    CommonDB::UpgradeCostFrac = 1.5f;
    struct CostCase {
        int fighter;
        int toLevel;
        int cost;
    };
    // The cost is the fighter's base cost times the fraction times the levels above 1: 1000 · 1.5
    // · 3 = 4500 for level 4. Both kinds tried below must cost the same.
    const CostCase costs[] = {{0, 1, 0}, {0, 2, 1500}, {0, 4, 4500}, {0, 5, 6000}};
    for (const CostCase& c : costs)
        for (auto kind : {FighterValKind::Speed, FighterValKind::Manouver})
            EXPECT_EQ(CommonDB::FighterUpgradeCost(c.fighter, c.toLevel, kind), c.cost) << c.toLevel;
    // Fighter 1 has a base cost of 5, so levels 2 and 4 land exactly on halves, which go to the
    // even neighbour.
    CommonDB::UpgradeCostFrac = 0.5f; // 2.5 → 2, 7.5 → 8
    EXPECT_EQ(CommonDB::FighterUpgradeCost(1, 2, FighterValKind::Speed), 2);
    EXPECT_EQ(CommonDB::FighterUpgradeCost(1, 4, FighterValKind::Speed), 8);
}

TEST_F(Formulas, FighterNumbers) {
    CommonDB::AppVersion = 10;
    // Fleet order differs from the ids here; fighter number 2 is not released yet.
    CommonDB::Fighters = {Fighter(0, 1, 1), Fighter(1, 0, 1), Fighter(2, 2, 11), Fighter(3, 3, 10)};
    EXPECT_EQ(CommonDB::FighterNo2ID(0), 1);
    EXPECT_EQ(CommonDB::FighterNo2ID(1), 0);
    EXPECT_EQ(CommonDB::FighterNo2ID(3), 3);
    m_log.Clear();
    EXPECT_EQ(CommonDB::FighterNo2ID(9), -1);
    EXPECT_TRUE(m_log.Has("Unknown Fighter No : 9"));

    EXPECT_EQ(CommonDB::ValidFighterNo(0), 0);
    // Number 2 is not released, so the search moves up to the next released number, 3.
    EXPECT_EQ(CommonDB::ValidFighterNo(2), 3);
    m_log.Clear();
    // With number 3 unreleased as well, nothing is left at or above 2. The search does not wrap
    // round to number 0, it logs and gives −1.
    CommonDB::Fighters[3].Release = 12;
    EXPECT_EQ(CommonDB::ValidFighterNo(2), -1);
    EXPECT_TRUE(m_log.Has("Unknown Fighter No : 2"));
    EXPECT_EQ(CommonDB::ValidFighterNo(4), -1);
}

TEST_F(Formulas, WheelInfoPicksTheFirstRowAtOrAboveTheLeague) {
    CommonDB::Leagues = {League(0, 1), League(100, 1), League(200, 1), League(300, 1), League(400, 1)};
    CommonDB::SpinWheelData low, high;
    low.MinLeague = 1;
    high.MinLeague = 3;
    // The rewards differ by row and by section, so a result shows which cell was read: 1005 can
    // only be section 5 of the high row.
    for (int k = 0; k < CommonDB::SpinWheelData::SWSections; ++k) {
        low.WheelKind[k] = -1;
        low.WheelReward[k] = 100 + k;
        high.WheelKind[k] = k;
        high.WheelReward[k] = 1000 + k;
    }
    CommonDB::SpinWheels = {low, high};
    struct Case {
        int sec;
        int trophy;
        int kind;
        int reward;
    };
    // The trophies are turned into a league first. 150 is league 1, which the low row covers; 200
    // is league 2, so the row for league 3 is the first that fits. League 4, from 400 trophies, is
    // above both rows and gets the last one.
    const Case cases[] = {{0, 0, -1, 100},   {11, 150, -1, 111}, {5, 200, 5, 1005},
                          {5, 399, 5, 1005}, {7, 400, 7, 1007}, {7, 99999, 7, 1007}};
    for (const Case& c : cases) {
        int kind = 0, reward = 0;
        CommonDB::WheelInfo(c.sec, c.trophy, kind, reward);
        EXPECT_EQ(kind, c.kind) << c.trophy;
        EXPECT_EQ(reward, c.reward) << c.trophy;
    }
    int kind = 9, reward = 9;
    CommonDB::WheelInfo(12, 0, kind, reward); // no such section
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(reward, 0);
}

TEST_F(Formulas, Energy) {
    EXPECT_EQ(CommonDB::EnergyCapacity(0), 8);
    EXPECT_EQ(CommonDB::EnergyCapacity(123456), 8);
    const int now = 1700000000;
    struct Case {
        int ago;
        int amount;
    };
    // One unit comes back every 900 seconds, up to the capacity of 8. A start time in the future
    // gives a negative amount, cut towards zero: −1000 / 900 is −1.
    const Case cases[] = {{0, 0},    {899, 0},    {900, 1},     {1799, 1},   {7199, 7},
                          {7200, 8}, {100000, 8}, {-100, 0},    {-900, -1},  {-1000, -1}};
    for (const Case& c : cases) EXPECT_EQ(CommonDB::EnergyCurrentAmount(now - c.ago, now), c.amount) << c.ago;
}

TEST_F(Formulas, AmmoCondition) {
    CommonDB::AmmoData a;
    a.UnlockScore = 500;
    CommonDB::Ammos = {a};
    struct Case {
        int trophy;
        int unlocked;
        ItemCondition condition;
    };
    // An unlocked item is Ready whatever the trophies. Otherwise the score decides, and reaching
    // it exactly is enough.
    const Case cases[] = {{0, 0, ItemCondition::Locked},   {499, 0, ItemCondition::Locked}, {500, 0, ItemCondition::Ready},
                          {0, 1, ItemCondition::Ready},    {9999, 1, ItemCondition::Ready}};
    for (const Case& c : cases) EXPECT_EQ(CommonDB::AmmoCondition(0, c.trophy, c.unlocked), c.condition) << c.trophy;
    EXPECT_EQ(CommonDB::AmmoCondition(1, 9999, 1), ItemCondition::Locked); // no such item
}

TEST_F(Formulas, DifficultyCurve) {
    CommonDB::DiffData d;
    d.ClampMin = 1.0f;
    d.ClampMax = 6.0f;
    d.A = 6.0f;
    d.B = -0.5f;
    d.P = 0.5f;
    struct Case {
        float x;
        float y;
    };
    // The curve is A + B · x^P, clamped to the two limits. At 36 it is 6 − 0.5 · 6 = 3, and at 400
    // it is 6 − 0.5 · 20 = −4, which is raised to 1.
    const Case cases[] = {{0, 6}, {4, 5}, {36, 3}, {100, 1}, {400, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(d.Evaluate(c.x), c.y) << c.x;
    // 6 + 0.5 · 10 = 11 is cut to the upper limit of 6.
    d.B = 0.5f; // rising past the top
    EXPECT_FLOAT_EQ(d.Evaluate(100), 6.0f);
}

TEST_F(Formulas, AdConfigOfTheCountryTier) {
    CommonDB::ADConfigData t0, t2;
    t0.CountryTier = 0;
    t0.IntADHangarCount = 10;
    t2.CountryTier = 2;
    t2.IntADHangarCount = 12;
    // Tier 2 stands first on purpose: the fallback for tier 5 then shows as 12, which tells the
    // first row from the row of tier 0.
    CommonDB::AdConfigs = {t2, t0};
    struct Case {
        int tier;
        int hangar;
    };
    const Case cases[] = {{0, 10}, {2, 12}, {5, 12}}; // no row for 5: the first row
    for (const Case& c : cases) {
        CommonDB::ADCountryTier = c.tier;
        EXPECT_EQ(CommonDB::ADConfig().IntADHangarCount, c.hangar) << c.tier;
    }
    CommonDB::AdConfigs.clear();
    // An empty table still gives a usable configuration, with its default delay.
    EXPECT_EQ(CommonDB::ADConfig().ADSystemDelay, 3.0f);
}

TEST_F(Formulas, RandomClientNameNumbers) {
    const std::string row = CommonDB::DefaultUserRow;
    // The spaces around the name check that the cell is trimmed before the lookup, which knows
    // only the bare word.
    CommonDB::DefaultUserRow = " Pilot , 0, 500";
    CommonDB::TextLookup = [](const std::string& key) { return key == "Pilot" ? std::string("Ace") : key; };
    int lowest = 100000, highest = 0;
    // Numbers run from 1000 to 9998, which is 8999 values. With 200000 even draws each turns up
    // about 22 times, so both ends are practically certain to appear.
    for (int i = 0; i < 200000; ++i) {
        const std::string name = CommonDB::RandomClientName();
        // An assertion, because the number parsing below relies on this prefix of four characters.
        ASSERT_EQ(name.substr(0, 4), "Ace ");
        const int n = std::stoi(name.substr(4));
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_EQ(lowest, 1000);
    EXPECT_EQ(highest, 9998); // never 9999
    CommonDB::DefaultUserRow = row;
}
