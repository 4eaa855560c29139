/*
 * Runs the real splash, load, home, exit and toast screens on the menu layer that LayerFixture
 * builds. A test sets its link callbacks and client values, calls BuildLayer, moves about through
 * GUIManager or a button handler, waits with Settle and reads the widgets. Callbacks go in before
 * BuildLayer, so that screens find them from their first frame. The menu clock is the fixture's
 * plain integer now, which stands still unless a test changes it, while animations follow the
 * stepped frames. Preferences and analytics tags are reset around each test, so answers such as
 * consent start out unset.
 */
#include "tests/nav/NavTestSupport.h"

#include "content/sprites/SpriteGen.h"
#include "engine/Loop.h"
#include "engine/Watch.h"
#include "engine/ui/Atlas.h"
#include "services/AndroidPlugin.h"
#include "ui/GUINoConnection.h"
#include "ui/GUITop.h"
#include "ui/WidgetBuyAmmo.h"
#include "ui/WidgetExit.h"
#include "ui/WidgetHome.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetOurGames.h"
#include "ui/WidgetSplashScreen.h"
#include "ui/WidgetToast.h"

#include <string>
#include <vector>

using namespace navtest;

// The accessors read through nav or GUIManager, so they may be used only after BuildLayer has
// created the layer.
class GuiScreens : public LayerFixture {
protected:
    // The hooks are static and hold references to locals of a test body that has already returned.
    // They are cleared before the base class takes the scene down, so nothing can call them during
    // that.
    void TearDown() override {
        WidgetLoadScene::OnFullyShown = nullptr;
        WidgetLoadScene::CountMissionPlay = nullptr;
        WidgetLoadScene::StopEngineSound = nullptr;
        LayerFixture::TearDown();
    }
    WidgetSplashScreen* splash() { return nav->SplashScreen.Get(); }
    WidgetLoadScene* load() { return nav->LoadMissionScreen.Get(); }
    WidgetHome* home() { return nav->wdgHome.Get(); }
    WidgetToast* toast() { return nav->ToastScreen.Get(); }
    WidgetExit* exitPopup() { return GUIManager::Popup<WidgetExit>(); }
};

// ---- splash -------------------------------------------------------------------------

TEST_F(GuiScreens, SplashIsTheFirstSectionWithATipAndItsBar) {
    BuildLayer();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::SplashScreen);
    EXPECT_TRUE(splash()->gameObject()->activeSelf());
    EXPECT_FALSE(home()->gameObject()->activeSelf());
    EXPECT_FALSE(load()->gameObject()->activeSelf());
    EXPECT_FALSE(exitPopup()->gameObject()->activeSelf());
    // An empty list would leave no tip to find, so the test stops here rather than fail on the
    // search.
    ASSERT_FALSE(CommonDB::TipOfTheDays.empty());
    const auto& tips = CommonDB::TipOfTheDays;
    // Membership is checked rather than one fixed text, so the test does not depend on which tip
    // is picked.
    EXPECT_NE(std::find(tips.begin(), tips.end(), splash()->lblTipOfTheDay->text), tips.end());
    EXPECT_FALSE(nav->TopWidget->gameObject()->activeSelf()) << "the top bar waits for the hangar";
}

TEST_F(GuiScreens, SplashBarIsClamped) {
    BuildLayer();
    struct Case {
        float in, out;
    };
    // Values are held between 0.01 and 100: -1 and 0 become 0.01, 0.25 and 1 pass unchanged, and
    // 250 becomes 100.
    for (Case c : {Case{-1, 0.01f}, Case{0, 0.01f}, Case{0.25f, 0.25f}, Case{1, 1}, Case{250, 100}}) {
        splash()->SetProgress(c.in);
        EXPECT_FLOAT_EQ(splash()->progress->value, c.out) << c.in;
    }
}

TEST_F(GuiScreens, SplashLogoFadesFirstThenTheBackdrop) {
    // The callback runs inside the batch, before the splash wakes, so the fade uses these numbers
    // from its first frame. The search includes inactive objects.
    BuildLayer([](engine::GameObject* root) {
        auto* s = root->GetComponentInChildren<WidgetSplashScreen>(true);
        s->FadeStart = 1.0f;
        s->FadeSpeed = 0.5f;
    });
    // 0.6 s in: the logo is fading, the backdrop not yet.
    EXPECT_NEAR(splash()->Logo->alpha, 1.0f - 0.5f * 0.6f, 0.03f);
    EXPECT_FLOAT_EQ(splash()->BlackBack->alpha, 1.0f);
    // This brings the time to 2.0 s. The logo has faded for all of it at 0.5 a second and reaches
    // 0. The backdrop began at FadeStart, 1 s, and is down to 0.5.
    StepSeconds(1.4);
    EXPECT_FLOAT_EQ(splash()->Logo->alpha, 0.0f);
    EXPECT_NEAR(splash()->BlackBack->alpha, 1.0f - 0.5f * 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(splash()->contMain->alpha, 1.0f);
}

// ---- load screen -------------------------------------------------------------------

struct LoadCase {
    // Fields separated by '#'. The first one selects the panel, from 0 for Career to 4 for
    // NavyOnline, while the word Hangar stands for the way back to the hangar.
    const char* data;
    const char* panel;
    // Expected calls of CountMissionPlay: one for a mission, none for a return to the hangar.
    int plays;
};

// GoogleTest finds this by argument lookup and names a failing case by its data instead of dumping
// the bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << '"' << c.data << '"'; }

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test.
// TestWithParam would bring in a second copy of that base.
class GuiLoadScreen : public GuiScreens, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(GuiLoadScreen, PanelPlaysAndTheLoadOnceFullyShown) {
    std::vector<std::vector<std::string>> loads;
    int plays = 0, engineStops = 0;
    WidgetLoadScene::OnFullyShown = [&](const std::vector<std::string>& f) { loads.push_back(f); };
    WidgetLoadScene::CountMissionPlay = [&] { ++plays; };
    WidgetLoadScene::StopEngineSound = [&] { ++engineStops; };
    BuildLayer();

    GUIManager::GoToSection(SECTION::LoadScene, GetParam().data);
    // Two frames are enough for the screen to take its data: the bar is at its lower limit and the
    // load is marked as pending, though not yet started.
    StepFrames(2);
    EXPECT_FLOAT_EQ(load()->progress->value, 0.01f);
    EXPECT_TRUE(load()->LoadLevel);
    // Not before the screen is fully shown: the splash hides first, then the load screen fades in.
    for (int i = 0; i < 600 && loads.empty(); ++i) {
        if (load()->ShowPercent <= 0.99f) {
            EXPECT_TRUE(loads.empty());
        }
        StepFrames(1);
    }
    // The wait ends at the first load or after 600 frames. The assertion stops the test in the
    // second case, before loads[0] reads an empty vector.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], MenuWidget::SplitData(GetParam().data));
    EXPECT_FLOAT_EQ(load()->ShowPercent, 1.0f);
    StepSeconds(1);
    EXPECT_EQ(loads.size(), 1u) << "one load per showing";
    EXPECT_EQ(plays, GetParam().plays);
    // The engine sound is stopped once for the hangar as well, unlike the play count.
    EXPECT_EQ(engineStops, 1);

    // All six panels are compared, so a panel left on from another mode fails just as a missing
    // one does.
    const std::vector<std::pair<std::string, engine::GameObject*>> panels = {
        {"Hangar", load()->objHangar.Get()},         {"Career", load()->objCareer.Get()},
        {"Endless", load()->objEndless.Get()},       {"TeamOnline", load()->objTeamOnline.Get()},
        {"DeathMatch", load()->objDeathMatch.Get()}, {"NavyOnline", load()->objNavyOnline.Get()}};
    for (const auto& [name, go] : panels) EXPECT_EQ(go->activeSelf(), name == GetParam().panel) << name;

    load()->SetProgress(0.6f);
    EXPECT_FLOAT_EQ(load()->progress->value, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Data, GuiLoadScreen,
                         ::testing::Values(LoadCase{"Hangar", "Hangar", 0}, LoadCase{"0#15#0", "Career", 1},
                                           LoadCase{"1#3", "Endless", 1}, LoadCase{"2#7", "TeamOnline", 1},
                                           LoadCase{"3#7", "DeathMatch", 1}, LoadCase{"4#15", "NavyOnline", 1}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique. The panel name fits, while data such
                             // as "0#15#0" does not.
                             return std::string(info.param.panel);
                         });

// ---- home, back key and the exit popup ----------------------------------------------

TEST_F(GuiScreens, BackKeyTwiceOpensAndClosesTheExitPopupAtHome) {
    BuildLayer();
    PressBack(); // on the splash: nothing
    Settle();
    EXPECT_FALSE(exitPopup()->gameObject()->activeSelf());

    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    // The navigator also publishes the name of the current section as a watch value.
    EXPECT_EQ(engine::Watch::Get("section").value_or(""), "Home");
    EXPECT_FALSE(splash()->gameObject()->activeSelf());

    PressBack();
    Settle();
    EXPECT_TRUE(exitPopup()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(exitPopup()->contMain->alpha, 1.0f);
    // With the popup open the same key closes it again. Back by itself does not ask the loop to
    // quit.
    PressBack();
    Settle();
    EXPECT_FALSE(exitPopup()->gameObject()->activeSelf());
    EXPECT_TRUE(home()->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Loop::quitRequested());
}

TEST_F(GuiScreens, EverySectionAMissionGoesThroughHasItsScreen) {
    BuildLayer();
    for (SECTION section : {SECTION::LoadScene, SECTION::StrikeBegin, SECTION::Strike, SECTION::Wait4Spawn,
                            SECTION::StrikeEnding, SECTION::StrikeEnd}) {
        // StrikeEnd is opened with a result, the others with empty data. The sections follow one
        // another without a reset, so each is entered from the screen before it.
        GUIManager::GoToSection(section, section == SECTION::StrikeEnd ? "Victory" : "");
        Settle();
        // The checks below dereference the struct, so a section without a table entry has to stop
        // the test here.
        ASSERT_NE(GUIManager::CurrentSectionStruct(), nullptr) << SectionName(section);
        EXPECT_EQ(GUIManager::CurrentSectionStruct()->Section, section);
        EXPECT_TRUE(GUIManager::CurrentSectionStruct()->SectionWidget->gameObject()->activeSelf())
            << SectionName(section);
    }
}

TEST_F(GuiScreens, ExitEndsTheGameHalfASecondLater) {
    BuildLayer();
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    // At Home this opens the exit popup, just as the device key does.
    GUIManager::GoBacK();
    Settle();
    exitPopup()->btnExit_Clicked();
    // The quit request is bracketed: still absent 0.4 s after the click and present at 0.6 s.
    StepSeconds(0.4);
    EXPECT_FALSE(engine::Loop::quitRequested());
    StepSeconds(0.2);
    EXPECT_TRUE(engine::Loop::quitRequested());
}

TEST_F(GuiScreens, StayClosesTheExitPopup) {
    BuildLayer();
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    GUIManager::GoBacK();
    Settle();
    exitPopup()->btnStay_Clicked();
    Settle();
    EXPECT_FALSE(exitPopup()->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Loop::quitRequested());
}

TEST_F(GuiScreens, HomeShowsTheTopBarAndRefreshesItsValues) {
    int disconnects = 0, adReloads = 0, shownFighter = -1;
    MenuLinks::DisconnectRealtime = [&] { ++disconnects; };
    MenuLinks::ReloadAds = [&] { ++adReloads; };
    MenuLinks::ShowHangarFighter = [&](int id) { shownFighter = id; };
    client->xp = 500;
    client->fighter_id = 2;
    // 3 h, 25 min and 7 s ahead of the menu clock, which the countdown shows as 03:25:07.
    client->reward_finish = now + 3 * 3600 + 25 * 60 + 7;
    // A spin ten seconds ago is well inside the waiting time, so the wheel starts out as not
    // ready.
    engine::Prefs::SetInt("LastWheelSpin", now - 10);
    BuildLayer();
    // Fills the bar with the old 500 XP, so the 650 read later must come from the refresh on
    // entering Home.
    GUIManager::FillInitInfo();
    // Stands for a game left paused. Entering Home has to set the scale back to 1.
    engine::Time::timeScale = 0;

    client->xp = 650; // earned in the mission just played
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    EXPECT_TRUE(nav->TopWidget->gameObject()->activeSelf());
    EXPECT_TRUE(nav->TopWidget->effXP->activeSelf());
    EXPECT_EQ(nav->TopWidget->lblXP->text, "650");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(adReloads, 1);
    EXPECT_EQ(shownFighter, 2);
    // Exact to the second although Settle has stepped a whole one, because the countdown reads
    // now, and that has not moved.
    EXPECT_EQ(home()->lblDailyReward->text, "03:25:07");
    EXPECT_FALSE(home()->objWheelReady->activeSelf());
    EXPECT_TRUE(home()->objWheelWaiting->activeSelf());

    now += 7; // the countdown ticks once a second
    // One second more than the spin interval has passed since this spin, which makes the wheel
    // ready.
    engine::Prefs::SetInt("LastWheelSpin", now - CommonDB::SpinWheelInterval.Val() - 1);
    // Slightly more than a second, so that at least one tick of the countdown sees the new clock
    // and the new spin time.
    StepSeconds(1.1);
    EXPECT_EQ(home()->lblDailyReward->text, "03:25:00");
    EXPECT_TRUE(home()->objWheelReady->activeSelf());
}

TEST_F(GuiScreens, SpecialPrizeMarkerFollowsTheHangarPoint) {
    bool visible = true;
    // The link writes a position as fractions of the screen and returns whether the point can be
    // seen. Here visible is captured by reference, so the test can change the answer later.
    MenuLinks::SpecialPrizePoint = [&](engine::Vector2& at) {
        at = {0.4f, 0.6f};
        return visible;
    };
    BuildLayer();
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    auto* marker = home()->icnSpecialPrize->GetComponent<engine::ui::Widget>();
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_TRUE(marker->hasScreenFraction());
    EXPECT_FLOAT_EQ(marker->screenFraction().x, 0.4f);
    visible = false; // behind the camera
    // One frame is enough, so the marker must ask for its point continually and not just when Home
    // opens.
    StepFrames(1);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(GuiScreens, TheSpecialPrizeMarkerOpensTheWheel) {
    MenuLinks::SpecialPrizePoint = [](engine::Vector2& at) {
        at = {0.4f, 0.6f};
        return true;
    };
    ProbeScreen* wheel = nullptr;
    // With consent on record the click leads straight to the wheel. Without it the privacy popup
    // would come first.
    VeltraAnalytics::SetTag("gdpr_consent", 1);
    // The wheel is a probe added to the layer, and the pointer is filled while BuildLayer runs the
    // callback.
    BuildLayer([&](engine::GameObject* root) { wheel = AddProbePopup(root, POPUP::Spinwheel); });
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    auto* marker = home()->icnSpecialPrize->GetComponent<engine::ui::Button>();
    ASSERT_NE(marker, nullptr);
    // Fires the click event directly, which tests what the button is wired to without placing a
    // pointer over it.
    marker->onClick.Invoke(engine::ui::PointerEvent{});
    Settle();
    EXPECT_TRUE(wheel->Shown());
}

// A sprite whose middle is see-through (a frame, a ring) shows as an empty box.
float CentreAlpha(const engine::ui::SpriteDef& def) {
    const engine::ui::AtlasSlot& at = def.slot;
    const size_t page = static_cast<size_t>(at.page->width());
    const size_t x = static_cast<size_t>(at.x + at.width / 2), y = static_cast<size_t>(at.y + at.height / 2);
    // Pixels are four bytes with alpha last, in rows as wide as the page and not the slot. On a
    // page 256 wide, a 32 by 32 slot at (10, 20) has its middle at (26, 36), and its alpha is byte
    // (36 * 256 + 26) * 4 + 3 = 36971.
    return static_cast<float>(at.page->pixels()[(y * page + x) * 4 + 3]) / 255.0f;
}

TEST_F(GuiScreens, EveryIconOfTheHomeScreenHasAPictureInItsMiddle) {
    // The pictures have to be in the atlas first, because the loop below reads their pixels.
    spritegen::BuildGameSprites();
    BuildLayer();
    int icons = 0;
    for (engine::ui::Sprite* s : home()->gameObject()->GetComponentsInChildren<engine::ui::Sprite>(true)) {
        // Buttons, panels and frames are sliced and drawn around what they hold.
        if (s->type != engine::ui::SpriteType::Simple) continue;
        const engine::ui::SpriteDef* def = s->sprite();
        ASSERT_NE(def, nullptr) << s->Path() << " names " << s->spriteName;
        EXPECT_GT(CentreAlpha(*def), 0.5f) << s->Path() << " shows " << s->spriteName;
        ++icons;
    }
    // Without a minimum the test would pass if the loop found no plain sprites at all.
    EXPECT_GE(icons, 4);
}

TEST_F(GuiScreens, HomeButtonsLeadToTheirScreensWhenTheyExist) {
    BuildLayer();
    MenuWidget* daily = nav->DailyReward.Get();
    ASSERT_NE(daily, nullptr);
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();

    // Start and the leaderboard open their popups over the home screen.
    for (auto [click, popup] : {std::pair{&WidgetHome::btnStartMission_Clicked, POPUP::Operations},
                                std::pair{&WidgetHome::btnLeaderboard_Clicked, POPUP::Ranking}}) {
        (home()->*click)();
        Settle();
        EXPECT_EQ(GUIManager::CurrentPopup, popup) << PopupName(popup);
        EXPECT_TRUE(GUIManager::CurrentPopupStruct()->PopupWidget->gameObject()->activeSelf()) << PopupName(popup);
        GUIManager::GoBacK();
        Settle();
        // Closing a popup leaves CurrentPopupStruct pointing at it, so its widget can still be
        // checked here.
        EXPECT_FALSE(GUIManager::CurrentPopupStruct()->PopupWidget->gameObject()->activeSelf()) << PopupName(popup);
    }
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);
    EXPECT_TRUE(home()->gameObject()->activeSelf());

    auto* buyAmmo = GUIManager::Popup<WidgetBuyAmmo>();
    ASSERT_NE(buyAmmo, nullptr);
    home()->btnSupport_Clicked();
    Settle();
    // Both ammo buttons open the same popup, and AmmoId tells which of them was pressed: 15 for
    // support, 16 for the anti-missile.
    EXPECT_EQ(buyAmmo->AmmoId, 15);
    GUIManager::GoBacK();
    Settle();
    home()->btnAntiMissile_Clicked();
    Settle();
    EXPECT_EQ(buyAmmo->AmmoId, 16);
    GUIManager::GoBacK();
    Settle();

    home()->btnOurGames_Clicked();
    Settle();
    auto* ourGames = GUIManager::Popup<WidgetOurGames>();
    ASSERT_NE(ourGames, nullptr);
    EXPECT_TRUE(ourGames->gameObject()->activeSelf() && ourGames->LastStateIsShow);
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("VG_Clicked", 0), 1);
    GUIManager::GoBacK();
    Settle();

    // A reward still 60 s away must not open the popup.
    client->reward_finish = now + 60;
    home()->btnDailyReward_Clicked();
    Settle();
    EXPECT_FALSE(daily->gameObject()->activeSelf()) << "not ready yet";
    // The boundary counts as ready: a finish time equal to now opens the reward.
    client->reward_finish = now;
    home()->btnDailyReward_Clicked();
    Settle();
    EXPECT_TRUE(daily->gameObject()->activeSelf() && daily->LastStateIsShow && daily->ShowQueue.empty());
    GUIManager::GoBacK();
    Settle();

    home()->btnSpecialPrize_Clicked();
    // The click is recorded at once, before any transition has played and whatever popup then
    // opens.
    EXPECT_EQ(VeltraAnalytics::GetTag<int>("SpinWheel_Clicked", 0), 1);
    // Never asked in a World store: the consent comes before the wheel.
    Settle();
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::PrivacyPolicy);
    GUIManager::GoBacK();
    Settle();

    // The fleet's four buttons, and Back from each.
    const std::pair<void (WidgetHome::*)(), SECTION> fleet[] = {{&WidgetHome::btnFighters_Clicked, SECTION::AirPlanes},
                                                                {&WidgetHome::btnUpgrade_Clicked, SECTION::Upgrade},
                                                                {&WidgetHome::btnAmmo_Clicked, SECTION::Ammo},
                                                                {&WidgetHome::btnEquipments_Clicked, SECTION::Equipments}};
    // Back has to return to Home each time, because the next click starts from there.
    for (const auto& [click, section] : fleet) {
        (home()->*click)();
        Settle();
        EXPECT_EQ(GUIManager::CurrentSection, section);
        EXPECT_TRUE(GUIManager::CurrentSectionStruct()->SectionWidget->LastStateIsShow) << SectionName(section);
        GUIManager::GoBacK();
        Settle();
        EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);
    }
}

// ---- toast ----------------------------------------------------------------------------

TEST_F(GuiScreens, ToastFadesInAndOutAndOneAtATime) {
    BuildLayer();
    GUIManager::ShowToast("first", 1.0f);
    GUIManager::ShowToast("second", 1.0f); // dropped: one is on screen
    // Half way through the fade-in of a one-second toast, so the alpha must lie strictly between
    // the two ends.
    StepSeconds(0.5);
    EXPECT_EQ(toast()->lblContent->text, "first");
    EXPECT_GT(toast()->contCenter->alpha, 0.05f);
    EXPECT_LT(toast()->contCenter->alpha, 0.95f);
    StepSeconds(0.6);
    EXPECT_TRUE(toast()->gameObject()->activeSelf()) << "fading out again";
    StepSeconds(1.0);
    EXPECT_FALSE(toast()->gameObject()->activeSelf());
    // Still the first text after the toast has gone, so the second was dropped and not queued
    // behind it.
    EXPECT_EQ(toast()->lblContent->text, "first");

    // The bridge's toasts come here too.
    ASSERT_TRUE(static_cast<bool>(AndroidPlugin::ShowToast));
    // The earlier toast is gone by now. While it was up, this one would have been dropped like the
    // second.
    AndroidPlugin::ShowToast("third");
    StepFrames(1);
    EXPECT_EQ(toast()->lblContent->text, "third");
}

TEST_F(GuiScreens, LongToastTakesItsDuration) {
    BuildLayer();
    GUIManager::ShowToast("locked", 2.0f);
    // The one-second toast above had gone by 2.1 s. With a duration of two seconds it is still up
    // at 3.5 s and gone by 4.5 s.
    StepSeconds(3.5);
    EXPECT_TRUE(toast()->gameObject()->activeSelf());
    StepSeconds(1.0);
    EXPECT_FALSE(toast()->gameObject()->activeSelf());
}

// ---- no-connection badge ----------------------------------------------------------------

TEST_F(GuiScreens, TheNoConnectionBadgeShowsForAWhileOrForAsLongAsTheMatchIsQuiet) {
    BuildLayer();
    GUINoConnection* badge = GUIManager::Me->NoConnection.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->gameObject()->activeSelf());

    // A lost request: up for five seconds, its bars filling one a second.
    GUIManager::ShowNoConnection();
    // Half way between two bars: the second appeared at 2 s and the third is due at 3 s.
    StepSeconds(2.5);
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    EXPECT_EQ(badge->VisibleBars(), 2);
    StepSeconds(3.0);
    EXPECT_FALSE(badge->gameObject()->activeSelf());

    // A quiet match: up until the channel hears again.
    GUIManager::HoldNoConnection(true);
    // Well past the five seconds after which a plain ShowNoConnection ends, so only the hold can
    // be keeping the badge up.
    StepSeconds(8.0);
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    GUIManager::HoldNoConnection(false);
    Settle();
    EXPECT_FALSE(badge->gameObject()->activeSelf());
}
