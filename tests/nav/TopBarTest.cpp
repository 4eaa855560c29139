/*
 * Drives the top bar through a full GUI layer with probe popups and a probe section, and reads the
 * result from its labels, bars and effect objects. A test changes the client's fields, then calls
 * an update, a button handler or the frame stepping, since the bar shows a new value only after
 * one of these. Probes record the data they were opened with, which tells whether a button led to
 * the right place. The energy tests also set the fixture's clock by hand.
 */
#include "tests/nav/NavTestSupport.h"

#include "engine/InvariantText.h"
#include "ui/GUITop.h"

#include <string>

using namespace navtest;

class GuiTopBar : public LayerFixture {
protected:
    ScopedLang english;
    ProbeScreen* fillEnergy = nullptr;
    ProbeScreen* shop = nullptr;
    ProbeScreen* profile = nullptr;

    // The base SetUp runs first because the lines after it write to client. FillInitInfo comes
    // last, once the layer stands and MenuLinks::Client can deliver the profile.
    void SetUp() override {
        LayerFixture::SetUp();
        client->gold = 1000;
        client->money = 25000;
        client->xp = 300;
        client->trophy = 120;
        client->name = "Ace\nPilot";
        client->avatar_no = 3;
        // The profile arrives after the layer is up, as in the boot.
        MenuLinks::Client = nullptr;
        BuildLayer([this](engine::GameObject* root) {
            fillEnergy = AddProbePopup(root, POPUP::FillEnergy);
            shop = AddProbePopup(root, POPUP::Shop);
            profile = AddProbeSection(root, SECTION::Profile, SECTION::Home);
        });
        MenuLinks::Client = [this] { return client.get(); };
        GUIManager::FillInitInfo();
    }


    GUITop* top() { return nav->TopWidget.Get(); }
    // Turns a grouped label back into a number, "1,500" into 1500. Text that does not parse gives
    // -999, which is never counted as a step between 1000 and 1500.
    static int Number(const std::string& text) {
        std::string digits;
        for (char c : text)
            if (c != ',') digits += c;
        return engine::InvariantText::ParseInt(digits).value_or(-999);
    }
};

TEST_F(GuiTopBar, GoldCountsUpSmoothlyAndLandsExactly) {
    // Two seconds let the first count finish, so the rise below starts from a settled 1,000.
    StepSeconds(2);
    ASSERT_EQ(nav->TopWidget->lblGold->text, "1,000");
    EXPECT_EQ(nav->TopWidget->lblMoney->text, "25,000");

    client->gold = 1500; // bought with real money
    GUIManager::UpdateGUIGold();
    EXPECT_TRUE(nav->TopWidget->effGold->activeSelf());
    EXPECT_FALSE(nav->TopWidget->effMoney->activeSelf());

    std::vector<int> seen;
    for (int i = 0; i < 120; ++i) {
        StepFrames(1);
        seen.push_back(Number(nav->TopWidget->lblGold->text));
    }
    int between = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_LE(seen[i], 1500);
        // The first sample has no predecessor to compare with.
        if (i) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
        between += seen[i] > 1000 && seen[i] < 1500;
    }
    EXPECT_GE(between, 10) << "counts up over several frames";
    EXPECT_EQ(nav->TopWidget->lblGold->text, "1,500");
    // The exact comparison is meant: the animated amount has to end on the target itself, not
    // merely round to it in the label.
    EXPECT_EQ(nav->TopWidget->GoldAmount.Val(), 1500.0f);
}

TEST_F(GuiTopBar, MoneyGoingDownLandsExactlyWithoutEffect) {
    StepSeconds(2);
    // A fall from 25,000 to 24,000; the effect is for gains, so it has to stay off right after the
    // update.
    client->money = 24000;
    GUIManager::UpdateGUIMoney();
    EXPECT_FALSE(nav->TopWidget->effMoney->activeSelf());
    StepSeconds(2);
    EXPECT_EQ(nav->TopWidget->lblMoney->text, "24,000");
}

TEST_F(GuiTopBar, LevelTrophyNameAndAvatar) {
    EXPECT_EQ(nav->TopWidget->lblXP->text, "300");
    EXPECT_EQ(nav->TopWidget->lblLevel->text, std::to_string(CommonDB::XPtoLevel(300)));
    // The expected fill comes from the same CommonDB functions, so this checks that the bar is fed
    // the right value, not the level formula.
    EXPECT_FLOAT_EQ(nav->TopWidget->prgsXP->value, CommonDB::LevelBarFill(CommonDB::LevelPercent(300)));
    EXPECT_EQ(nav->TopWidget->lblTrophy->text, "120");
    EXPECT_FLOAT_EQ(nav->TopWidget->prgsTrophy->value, CommonDB::LevelBarFill(CommonDB::LeaguePercent(120)));
    // The line break in the client's name is shown as a space, which keeps the label on one line.
    EXPECT_EQ(nav->TopWidget->lblPlayerName->text, "Ace Pilot");
    EXPECT_EQ(nav->TopWidget->icnAvatar->spriteName, "Pilot 3");
    const int league = CommonDB::TrophyToLeague(120);
    EXPECT_EQ(nav->TopWidget->icnLeague->spriteName,
              "Rank " + std::to_string(CommonDB::Leagues[static_cast<size_t>(league)].Category.Val()));
    // FillInitInfo plays no effects.
    EXPECT_FALSE(nav->TopWidget->effXP->activeSelf());
    EXPECT_FALSE(nav->TopWidget->effTrophy->activeSelf());
}

TEST_F(GuiTopBar, BarsStayWithinTheirRange) {
    client->xp = 0; // 0/0 in the level formula
    client->trophy = 1000000;
    GUIManager::UpdateGUIXP(false);
    GUIManager::UpdateGUITrophy(false);
    // No XP still leaves a sliver of 0.01, while a trophy count far beyond the leagues stops at a
    // full bar.
    EXPECT_FLOAT_EQ(nav->TopWidget->prgsXP->value, 0.01f);
    EXPECT_FLOAT_EQ(nav->TopWidget->prgsTrophy->value, 1.0f);
}

TEST_F(GuiTopBar, XPEffectOnlyWhenXPRoseAndAsked) {
    client->xp = 350;
    // The label moves from 300 to 350 without an effect. That makes 350 the value the next call
    // compares with, so asking for the effect there finds no rise.
    GUIManager::UpdateGUIXP(false);
    EXPECT_FALSE(nav->TopWidget->effXP->activeSelf());
    GUIManager::UpdateGUIXP(true); // nothing new since the label took 350
    EXPECT_FALSE(nav->TopWidget->effXP->activeSelf());
    client->xp = 400;
    GUIManager::UpdateGUIXP(true);
    EXPECT_TRUE(nav->TopWidget->effXP->activeSelf());
    EXPECT_EQ(nav->TopWidget->lblXP->text, "400");

    client->trophy = 130;
    GUIManager::UpdateGUITrophy(true);
    EXPECT_TRUE(nav->TopWidget->effTrophy->activeSelf());
}

TEST_F(GuiTopBar, EnergyCountdownAndFull) {
    // Energy is worked out from the time passed since energy_time, at 900 s a point: 2800 s make 3
    // whole points and 100 s towards the next, so 800 s remain, shown as 13:20.
    client->energy_time = now - 3 * 900 - 100; // three points, 800 s to the fourth
    top()->gameObject()->SetActive(true);       // shows it at once
    EXPECT_FLOAT_EQ(top()->EnergyFill(), 3.0f / 8.0f);
    EXPECT_FLOAT_EQ(top()->prgsEnergy->value, 3.0f / 8.0f);
    EXPECT_EQ(top()->lblEnergyTimer->text, "13:20");
    EXPECT_TRUE(top()->lblEnergyTimer->gameObject()->activeSelf());
    EXPECT_FALSE(top()->lblEnergyFull->activeSelf());
    // The first change after the bar came on plays no effect.
    EXPECT_FALSE(top()->effEnergy->activeSelf());

    // 20 s less leave 780 s, or 13:00. The step of 0.6 s is just long enough to include one
    // refresh.
    now += 20; // the countdown follows the game clock every half second
    StepSeconds(0.6);
    EXPECT_EQ(top()->lblEnergyTimer->text, "13:00");

    // Eight times 900 s fill all 8 points: the full label replaces the timer, and this rise does
    // play the effect.
    client->energy_time = now - 8 * 900;
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(top()->EnergyFill(), 1.0f);
    EXPECT_TRUE(top()->effEnergy->activeSelf());
    EXPECT_TRUE(top()->lblEnergyFull->activeSelf());
    EXPECT_FALSE(top()->lblEnergyTimer->gameObject()->activeSelf());
}

TEST_F(GuiTopBar, EnergyButtonOpensTheRefillOnlyBelowCapacity) {
    client->energy_time = now - 8 * 900;
    top()->btnEnergy_Clicked();
    // The wait gives a wrongly opened popup time to appear before its absence is checked.
    StepSeconds(1);
    EXPECT_FALSE(fillEnergy->Active());
    client->energy_time = now - 900;
    top()->btnEnergy_Clicked();
    StepSeconds(1);
    EXPECT_TRUE(fillEnergy->Shown());
    EXPECT_EQ(fillEnergy->lastData, "5");
}

TEST_F(GuiTopBar, PlusOpensTheGoldShopAndCountsIt) {
    top()->btnPlus_Clicked();
    // Both clicks count, though they fall in the same frame.
    top()->btnPlus_Clicked();
    StepSeconds(1);
    EXPECT_TRUE(shop->Shown());
    EXPECT_EQ(shop->lastData, "Gold");
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("Show_GoldShop", 0), 2);
}

TEST_F(GuiTopBar, ProfileAndSettingsOpenTheProfileTabs) {
    GUIManager::GoToSection(SECTION::Home, "");
    StepSeconds(1);
    top()->btnSetting_Clicked();
    StepSeconds(1);
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Profile);
    // Both buttons open the same section; only the data string tells which tab was asked for.
    EXPECT_EQ(profile->lastData, "Setting");
    top()->btnBack_Clicked();
    StepSeconds(1);
    top()->btnProfile_Clicked();
    StepSeconds(1);
    EXPECT_EQ(profile->lastData, "Profile");
}

TEST_F(GuiTopBar, SettingsShowOnlyAtHomeAndBackEverywhereElse) {
    GUIManager::GoToSection(SECTION::Home, "");
    // No frame is stepped here, so the buttons have to switch within GoToSection itself.
    EXPECT_TRUE(top()->btnSetting->activeSelf());
    EXPECT_FALSE(top()->btnBack->activeSelf());
    GUIManager::GoToSection(SECTION::Profile, "Profile");
    EXPECT_FALSE(top()->btnSetting->activeSelf());
    EXPECT_TRUE(top()->btnBack->activeSelf());
}
