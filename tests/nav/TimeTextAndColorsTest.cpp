/*
 * Checks texts and colours the GUI derives from plain numbers: times in a short English and a
 * longer Persian form, ammo and price colours, and a few string helpers. Tables of cases feed
 * parameterized tests, with values close to the points where the result changes. The ammo cases
 * get a new GameColors from the engine and reset the engine afterwards, while the price test needs
 * the navigation fixture, because prices are weighed against the client's gold and money.
 */
#include "tests/nav/NavTestSupport.h"

#include "ui/GameColors.h"

#include <string>

struct TimeCase {
    int seconds;
    const char* text;
};

// GoogleTest picks this overload by the argument's type and prints it when a case fails, instead
// of the struct's raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class GuiTimeTextEn : public ::testing::TestWithParam<TimeCase> {};

TEST_P(GuiTimeTextEn, Forms) {
    EXPECT_EQ(GUIManager::TimeToStringEn(GetParam().seconds, "ready"), GetParam().text);
}

// Below an hour the text is minutes and seconds, below a day hours and minutes, so 60 and 3600
// both give 01:00. Smaller units are cut, not rounded: 86399 is 23:59:59 and stays 23:59.
INSTANTIATE_TEST_SUITE_P(Values, GuiTimeTextEn,
                         ::testing::Values(TimeCase{0, "ready"}, TimeCase{-5, "ready"}, TimeCase{1, "00:01"},
                                           TimeCase{59, "00:59"}, TimeCase{60, "01:00"}, TimeCase{61, "01:01"},
                                           TimeCase{3599, "59:59"}, TimeCase{3600, "01:00"},
                                           TimeCase{3660, "01:01"}, TimeCase{86399, "23:59"},
                                           TimeCase{86400, "1d"}, TimeCase{90000, "1d 1h"},
                                           TimeCase{3 * 86400 + 23 * 3600 + 59, "3d 23h"}));

TEST(GuiTimeTextEnZero, ZeroTextUnchanged) {
    EXPECT_EQ(GUIManager::TimeToStringEn(0, ""), "");
    EXPECT_EQ(GUIManager::TimeToStringEn(0, "%sys_ok%"), "%sys_ok%");
}

// The Persian wording; with no right-to-left language chosen LangFix keeps it as built.
class GuiTimeTextFa : public ::testing::TestWithParam<TimeCase> {};

TEST_P(GuiTimeTextFa, Forms) {
    EXPECT_EQ(GUIManager::TimeToString(GetParam().seconds, "zero"), GetParam().text);
}

// A second unit that is zero is left out: 120 names the minutes alone, 125 adds the 5 seconds.
INSTANTIATE_TEST_SUITE_P(Values, GuiTimeTextFa,
                         ::testing::Values(TimeCase{0, "zero"}, TimeCase{-1, "zero"}, TimeCase{45, "45 ثانیه"},
                                           TimeCase{120, "2 دقیقه"}, TimeCase{125, "2 دقیقه و 5 ثانیه"},
                                           TimeCase{7200, "2 ساعت"}, TimeCase{7260, "2 ساعت و 1 دقیقه"},
                                           TimeCase{86400 * 2, "2 روز"},
                                           TimeCase{86400 * 2 + 3 * 3600 + 59, "2 روز و 3 ساعت"}));

struct AmmoCase {
    int amount;
    int minAmmo;
    const char* kind;
};

void PrintTo(const AmmoCase& c, std::ostream* os) { *os << c.amount << " of " << c.minAmmo; }

class GuiColorsAmmo : public ::testing::TestWithParam<AmmoCase> {
protected:
    void SetUp() override { colors = engine::GameObject::Create("Colors")->AddComponent<GameColors>(); }
    void TearDown() override { testing_support::ResetEngine(); }
    GameColors* colors = nullptr;
};

TEST_P(GuiColorsAmmo, Kinds) {
    const std::string kind = GetParam().kind;
    // A misspelt kind falls through to Ammo without a message, so new rows need care.
    const engine::Color expected = kind == "NoAmmo" ? colors->NoAmmo : kind == "LowAmmo" ? colors->LowAmmo : colors->Ammo;
    EXPECT_EQ(colors->AmmoColor(GetParam().amount, GetParam().minAmmo), expected);
}

// With a minimum of 10 the low colour still holds at 50, five times the minimum, and ends at 51.
// With a minimum of 0 there is no low range: 1 is already Ammo.
INSTANTIATE_TEST_SUITE_P(Values, GuiColorsAmmo,
                         ::testing::Values(AmmoCase{0, 10, "NoAmmo"}, AmmoCase{1, 10, "LowAmmo"},
                                           AmmoCase{50, 10, "LowAmmo"}, AmmoCase{51, 10, "Ammo"},
                                           AmmoCase{0, 0, "NoAmmo"}, AmmoCase{1, 0, "Ammo"}));

TEST(GuiColorsDistinct, AmmoColoursDiffer) {
    GameColors colors;
    EXPECT_NE(colors.Ammo, colors.LowAmmo);
    EXPECT_NE(colors.LowAmmo, colors.NoAmmo);
    EXPECT_NE(colors.EnoughGold, colors.NotEnoughGold);
    EXPECT_NE(colors.EnoughMoney, colors.NotEnoughMoney);
}

class GuiColorsPrice : public navtest::NavFixture {};

TEST_F(GuiColorsPrice, GoldAndMoneyAgainstTheProfile) {
    auto* colors = engine::GameObject::Create("Colors")->AddComponent<GameColors>();
    StepFrames(1);
    EXPECT_EQ(GameColors::Me, colors);
    client->gold = 100;
    client->money = 5000;
    // A price equal to the balance still counts as affordable; one more does not.
    EXPECT_EQ(colors->GoldColor(100), colors->EnoughGold);
    EXPECT_EQ(colors->GoldColor(101), colors->NotEnoughGold);
    EXPECT_EQ(colors->MoneyColor(5000), colors->EnoughMoney);
    EXPECT_EQ(colors->MoneyColor(5001), colors->NotEnoughMoney);
}

TEST(GuiTextTools, UnmarkAndReplaceAt) {
    EXPECT_EQ(GUIManager::Unmark("A#c;e:,\"'\nx"), "Acex");
    EXPECT_EQ(GUIManager::ReplaceAt("abc", 1, U'x'), "axc");
    // Index 7 lies past the end of a three-letter text, which then comes back unchanged.
    EXPECT_EQ(GUIManager::ReplaceAt("abc", 7, U'x'), "abc");
    EXPECT_EQ(GUIManager::LangFix("a b"), "a b");
}
