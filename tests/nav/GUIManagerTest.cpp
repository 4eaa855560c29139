/*
 * Drives the static GUIManager over probe screens and checks which section and popup end up
 * current, shown or hidden. A typical test asks for a screen or goes back, steps frames until the
 * fades are over, then reads the probes, the manager's Current fields, the "section" watch or the
 * captured trace. Requests only queue work on a screen, so a check made before Settle sees a
 * half-finished change, which some tests want on purpose. Two parameterised suites run the same
 * steps over tables of Back and consent rules.
 */
#include "tests/nav/NavTestSupport.h"

#include "engine/Log.h"
#include "engine/Watch.h"

#include <string>
#include <vector>

using namespace navtest;

class GuiNavigator : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        // The sink writes into this fixture, so its id is kept for TearDown. It is added before
        // BuildProbes so that the line for the starting splash screen cannot be missed.
        m_trace = engine::Trace::AddSink([this](std::string_view line) { trace.emplace_back(line); });
        engine::Trace::Enable("section");
        engine::Trace::SetPrint(false);
        BuildProbes();
    }
    void TearDown() override {
        // The sink goes first: it captures this fixture, and a line traced after the test object
        // is gone would write into a dead vector. The other two calls undo process-wide switches
        // for the next test.
        engine::Trace::RemoveSink(m_trace);
        engine::Trace::DisableAll();
        engine::Trace::SetPrint(true);
        NavFixture::TearDown();
    }
    std::vector<std::string> trace;

    /// The trace lines without their time stamps.
    std::vector<std::string> TraceTexts() const {
        std::vector<std::string> out;
        // Cuts everything before the first bracket, so "0.25 [section] Home" becomes "[section]
        // Home". A line without a bracket would make substr throw, as find then returns npos.
        for (const auto& line : trace) out.push_back(line.substr(line.find('[')));
        return out;
    }

private:
    int m_trace = 0;
};

TEST_F(GuiNavigator, StartsOnTheSplashAndRestsEveryOtherScreen) {
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::SplashScreen);
    EXPECT_TRUE(Section(SECTION::SplashScreen)->Shown());
    for (SECTION s : {SECTION::Home, SECTION::Strike, SECTION::AirPlanes}) {
        EXPECT_FALSE(Section(s)->Active()) << SectionName(s);
        // Being inactive is not enough: a screen that still counts as shown drops the next show
        // request, and its first visit would stay blank.
        EXPECT_FALSE(Section(s)->LastStateIsShow) << SectionName(s);
    }
    for (POPUP p : {POPUP::Exit, POPUP::Shop, POPUP::RankUp}) EXPECT_FALSE(Popup(p)->Active()) << PopupName(p);
    EXPECT_EQ(engine::Watch::Get("section").value_or(""), "SplashScreen");
}

TEST_F(GuiNavigator, GoToSectionHidesTheOldAndShowsTheNewOnceItIsGone) {
    GUIManager::GoToSection(SECTION::Home, "");
    StepFrames(2);
    // The new screen waits one hide's length (1/3 s) before it starts.
    EXPECT_EQ(Section(SECTION::Home)->ShowPercent, 0.0f);
    Settle();
    EXPECT_TRUE(Section(SECTION::Home)->Shown());
    // The settled callback belongs to the end of the fade and must come once per showing, not on
    // each frame at full percent.
    EXPECT_EQ(Section(SECTION::Home)->settledCount, 1);
    EXPECT_FALSE(Section(SECTION::SplashScreen)->Active());
    EXPECT_EQ(engine::Watch::Get("section").value_or(""), "Home");
    // Comparing the whole list checks the order and also rules out a repeated or stray line for a
    // single change.
    EXPECT_EQ(TraceTexts(), (std::vector<std::string>{"[section] SplashScreen", "[section] Home"}));
}

TEST_F(GuiNavigator, SectionToItselfDoesNotReapplyData) {
    GUIManager::GoToSection(SECTION::AirPlanes, "first");
    Settle();
    GUIManager::GoToSection(SECTION::AirPlanes, "second");
    Settle();
    // The last text alone would miss a second call with equal data, so the count and the split
    // fields are checked too.
    EXPECT_EQ(Section(SECTION::AirPlanes)->lastData, "first");
    EXPECT_EQ(Section(SECTION::AirPlanes)->setDataCount, 1);
    EXPECT_EQ(Section(SECTION::AirPlanes)->widgetData, (std::vector<std::string>{"first"}));
}

TEST_F(GuiNavigator, SectionWithoutAScreenChangesNothing) {
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    // Upgrade has no probe behind it. The manager has to notice that before it hides Home, or the
    // player would be left with no screen at all.
    GUIManager::GoToSection(SECTION::Upgrade, "");
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);
    EXPECT_TRUE(Section(SECTION::Home)->Shown());
    EXPECT_EQ(engine::Watch::Get("section").value_or(""), "Home");
}

// A show request to an open popup is dropped together with its text, so a caller that needs new
// data shown has to close the popup first.
TEST_F(GuiNavigator, PopupAlreadyOpenKeepsItsOldData) {
    GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
    Settle();
    GUIManager::ShowPopupMessage(POPUP::Shop, "Money");
    Settle();
    EXPECT_EQ(Popup(POPUP::Shop)->lastData, "Gold");
    EXPECT_EQ(Popup(POPUP::Shop)->setDataCount, 1);

    // Closed and opened again, it reads its new data.
    GUIManager::GoBacK();
    Settle();
    EXPECT_FALSE(Popup(POPUP::Shop)->Active());
    GUIManager::ShowPopupMessage(POPUP::Shop, "Money");
    Settle();
    EXPECT_EQ(Popup(POPUP::Shop)->lastData, "Money");
}

TEST_F(GuiNavigator, PopupReopenedWhileClosingTakesTheNewData) {
    GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
    Settle();
    GUIManager::GoBacK();
    // Two frames in, the hide still leads the queue. The new show therefore is no repeat of the
    // head: it waits behind the hide and applies "Money" when its turn comes.
    StepFrames(2);
    GUIManager::ShowPopupMessage(POPUP::Shop, "Money");
    Settle();
    EXPECT_TRUE(Popup(POPUP::Shop)->Shown());
    EXPECT_EQ(Popup(POPUP::Shop)->lastData, "Money");
}

// Only the head of the queue is compared with a new request. Here the head is show "a", so show
// "b" is dropped although a hide stands between them, leaving show "a" and then the hide.
// Comparing with the tail instead would queue three entries and end shown with "b".
TEST_F(GuiNavigator, ShowHideShowWhileTheFirstShowLeadsEndsHidden) {
    ProbeScreen* shop = Popup(POPUP::Shop);
    shop->Show(0, "a");
    shop->Hide();
    shop->Show(0, "b"); // the head is a show: dropped
    ASSERT_EQ(shop->ShowQueue.size(), 2u);
    Settle();
    EXPECT_FALSE(shop->Active());
    EXPECT_FALSE(shop->LastStateIsShow);
    EXPECT_EQ(shop->ShowPercent, 0.0f);
    EXPECT_EQ(shop->lastData, "a");
}

TEST_F(GuiNavigator, UnregisteredPopupDoesNothing) {
    GUIManager::ShowPopupMessage(POPUP::Shop, "");
    Settle();
    GUIManager::ShowPopupMessage(POPUP::GiftCodePopup, "");
    StepFrames(1);
    // An unknown popup must be turned away before the current popup is changed and before a trace
    // line is written; Shop stays the latest in both.
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::Shop);
    EXPECT_EQ(TraceTexts().back(), "[section] popup Shop");
}

// One row of the Back rules: where the player stands, whether the mission is offline, and what is
// current and open after one press.
struct BackCase {
    const char* name;
    SECTION from;
    // Makes a difference only for the Strike rows: offline opens the pause menu, online opens
    // nothing.
    bool offline;
    SECTION expectSection;
    POPUP expectPopup; ///< None: no popup opens
};

// The test library finds this by argument type and prints the name in failures; without it a row
// would appear as raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the fixture's own.
class GuiNavigatorBack : public GuiNavigator, public ::testing::WithParamInterface<BackCase> {};

TEST_P(GuiNavigatorBack, BackFromASection) {
    const BackCase& c = GetParam();
    MenuLinks::IsOfflineOperation = [&] { return c.offline; };
    GUIManager::GoToSection(c.from, "");
    Settle();
    PressBack();
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, c.expectSection);
    EXPECT_TRUE(Section(c.expectSection)->Shown());
    // Both popups are checked in each row, so a wrong one opening fails too. With None as the
    // expected popup neither may be shown.
    for (POPUP p : {POPUP::Exit, POPUP::PauseMenu})
        EXPECT_EQ(Popup(p)->Shown(), p == c.expectPopup) << PopupName(p);
}

// Home asks to exit instead of leaving, Ammo has no section to go back to and stays, and AirPlanes
// returns to Home. The last argument turns the row names into test names, which is why they hold
// only letters.
INSTANTIATE_TEST_SUITE_P(
    Rules, GuiNavigatorBack,
    ::testing::Values(BackCase{"HomeOpensExit", SECTION::Home, true, SECTION::Home, POPUP::Exit},
                      BackCase{"StrikeOfflinePauses", SECTION::Strike, true, SECTION::Strike, POPUP::PauseMenu},
                      BackCase{"StrikeOnlineNothing", SECTION::Strike, false, SECTION::Strike, POPUP::None},
                      BackCase{"BackSectionNoneNothing", SECTION::Ammo, true, SECTION::Ammo, POPUP::None},
                      BackCase{"BackSectionHome", SECTION::AirPlanes, true, SECTION::Home, POPUP::None},
                      BackCase{"SplashNothing", SECTION::SplashScreen, true, SECTION::SplashScreen, POPUP::None}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

// No offline hook is installed here, and Back must still open the pause menu, so a missing answer
// has to count as offline.
TEST_F(GuiNavigator, MissionIsOfflineUntilTheMissionsSayOtherwise) {
    GUIManager::GoToSection(SECTION::Strike, "");
    Settle();
    GUIManager::GoBacK();
    Settle();
    EXPECT_TRUE(Popup(POPUP::PauseMenu)->Shown());
}

TEST_F(GuiNavigator, BackClosesThePopupBeforeLookingAtTheSection) {
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    PressBack();
    Settle();
    ASSERT_TRUE(Popup(POPUP::Exit)->Shown());
    PressBack();
    Settle();
    EXPECT_FALSE(Popup(POPUP::Exit)->Active());
    EXPECT_TRUE(Section(SECTION::Home)->Shown());
    // The closed popup stays current, but Back now reads the section again.
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::Exit);
    // Because Exit is still the current popup, Back has to ask whether that popup is on screen.
    // Testing the id against None alone would make this third press close a popup that is already
    // gone.
    PressBack();
    Settle();
    EXPECT_TRUE(Popup(POPUP::Exit)->Shown());
}

TEST_F(GuiNavigator, BackPopupNoneReshowsTheOthersAndTheLaterInTableOrderBecomesCurrent) {
    // Opened in the other order than the table's: RateUs, then Shop, then the daily reward on top.
    GUIManager::ShowPopupMessage(POPUP::RateUs, "rate");
    GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
    Settle();
    GUIManager::ShowPopupMessage(POPUP::DailyRewardPopup, "");
    Settle();
    GUIManager::GoBacK();
    Settle();
    EXPECT_FALSE(Popup(POPUP::DailyRewardPopup)->Active());
    EXPECT_TRUE(Popup(POPUP::Shop)->Shown());
    EXPECT_TRUE(Popup(POPUP::RateUs)->Shown());
    // Closing the daily reward shows the remaining open popups again in table order, and each one
    // becomes current in turn. Shop's row comes before RateUs, so RateUs ends up current even
    // though Shop was opened later.
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::RateUs);
    // Their data stays as it was.
    EXPECT_EQ(Popup(POPUP::Shop)->lastData, "Gold");
    EXPECT_EQ(Popup(POPUP::RateUs)->lastData, "rate");
    // Showing an open popup again is a dropped request, so the data is not applied a second time.
    EXPECT_EQ(Popup(POPUP::RateUs)->setDataCount, 1);
}

TEST_F(GuiNavigator, APopupStillFadingOutIsShownAgainLikeAnOpenOne) {
    GUIManager::ShowPopupMessage(POPUP::Shop, "");
    GUIManager::ShowPopupMessage(POPUP::RankUp, "");
    Settle();
    GUIManager::GoBacK(); // RankUp closes, Shop comes forward
    StepFrames(2);
    // These two checks guard the setup: had RankUp finished fading, the next Back would find
    // nothing to bring forward and the test would prove nothing.
    ASSERT_TRUE(Popup(POPUP::RankUp)->Active());
    ASSERT_GT(Popup(POPUP::RankUp)->ShowPercent, 0.01f);
    GUIManager::GoBacK(); // Shop closes; RankUp, still on screen, comes back
    Settle();
    EXPECT_FALSE(Popup(POPUP::Shop)->Active());
    EXPECT_TRUE(Popup(POPUP::RankUp)->Shown());
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::RankUp);
}

TEST_F(GuiNavigator, BackPopupSetOpensIt) {
    GUIManager::ShowPopupMessage(POPUP::FillEnergy, "5");
    Settle();
    // FillEnergy names Shop as its back popup, so closing it opens Shop although Shop was never on
    // screen before.
    GUIManager::GoBacK();
    Settle();
    EXPECT_FALSE(Popup(POPUP::FillEnergy)->Active());
    EXPECT_TRUE(Popup(POPUP::Shop)->Shown());
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::Shop);
}

TEST_F(GuiNavigator, ScreensRegisteredLaterKeepTheCurrentSectionAndPopup) {
    GUIManager::GoToSection(SECTION::AirPlanes, "");
    GUIManager::ShowPopupMessage(POPUP::RankUp, "");
    Settle();
    // More screens than the tables had room for: they move in memory.
    for (int i = 0; i < 64; ++i) {
        nav->SectionStructs.push_back({"later", SECTION::Upgrade, {}, SECTION::None});
        nav->PopupStructs.push_back({"later", POPUP::OurGames, {}, POPUP::None});
    }
    GUIManager::GoBacK(); // closes RankUp
    Settle();
    EXPECT_FALSE(Popup(POPUP::RankUp)->Active());
    GUIManager::GoBacK(); // AirPlanes goes back to Home
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);
    EXPECT_TRUE(Section(SECTION::Home)->Shown());
}

TEST_F(GuiNavigator, BackOnTheMissionMapDeselectsItsMissions) {
    GUIManager::GoToSection(SECTION::SelectMissionEndless, "");
    Settle();
    GUIManager::GoBacK();
    Settle();
    // Leaving the map clears the selection exactly once, and the clearing must not replace the
    // move to Home checked next.
    EXPECT_EQ(map->deselects, 1);
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);
}

TEST_F(GuiNavigator, OneBackPerFrameHoweverManyReadersReportTheKey) {
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    // The hook presses the button and reports the key itself, so one frame sees the same press
    // twice. Acting on both would open Exit and close it again at once.
    const int hook = engine::Loop::AddFrameStartHook([] {
        engine::Input::SetButton("Pause", true);
        GUIManager::BackKeyPressed(); // a second reader of the same press
    });
    StepFrames(1);
    // Removed before settling, or every further frame would count as a new press and toggle the
    // popup.
    engine::Loop::RemoveFrameStartHook(hook);
    Settle();
    EXPECT_TRUE(Popup(POPUP::Exit)->Shown());
}

// One consent state, the popup that a request for the wheel must open, and the text that popup
// must receive.
struct ConsentCase {
    int consent; ///< -1: never asked
    POPUP opens;
    const char* data;
};

void PrintTo(const ConsentCase& c, std::ostream* os) { *os << "consent " << c.consent; }

class GuiNavigatorConsent : public GuiNavigator, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(GuiNavigatorConsent, TheWheelWaitsForConsent) {
    // Never asked means that the tag is absent; -1 is not stored. Both 0 and 1 count as an answer
    // and let the wheel open.
    if (GetParam().consent != -1) VeltraAnalytics::SetTag("gdpr_consent", GetParam().consent);
    GUIManager::ShowPopupMessage(POPUP::Spinwheel, "");
    Settle();
    EXPECT_EQ(GUIManager::CurrentPopup, GetParam().opens);
    EXPECT_TRUE(Popup(GetParam().opens)->Shown());
    EXPECT_EQ(Popup(GetParam().opens)->lastData, GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Consent, GuiNavigatorConsent,
                         ::testing::Values(ConsentCase{-1, POPUP::PrivacyPolicy, "spinWheel"},
                                           ConsentCase{0, POPUP::Spinwheel, ""},
                                           ConsentCase{1, POPUP::Spinwheel, ""}),
                         [](const ::testing::TestParamInfo<ConsentCase>& info) {
                             // A minus sign is not allowed in a test name, so the -1 row gets a
                             // word instead.
                             return info.param.consent < 0 ? std::string("NeverAsked")
                                                           : "Answered" + std::to_string(info.param.consent);
                         });

TEST_F(GuiNavigator, LookupByScreenClass) {
    EXPECT_EQ(GUIManager::Section<ProbeMap>(), map);
    // Several screens match this class and the first in table order is returned, which is the
    // splash screen.
    EXPECT_EQ(GUIManager::Section<ProbeScreen>(), Section(SECTION::SplashScreen));
    // Lookup by a base class works as well. The cast matters because a base part may sit at
    // another address than the whole object.
    EXPECT_EQ(GUIManager::Section<FreeTouchMap>(), static_cast<FreeTouchMap*>(map));
    // Sections, popups and subsections are searched apart, so a class registered in one is null in
    // the others.
    EXPECT_EQ(GUIManager::Popup<ProbeMap>(), nullptr);
    EXPECT_EQ(GUIManager::SubSection<ProbeScreen>(), nullptr);
}

TEST_F(GuiNavigator, FreeTouchFollowsTheSection) {
    float angle = 0, height = 0;
    MenuLinks::MoveHangarCamera = [&](float a, float h) {
        // The hook adds up instead of keeping the last values, so an extra call shows in the
        // totals.
        angle += a;
        height += h;
    };
    GUIManager::GoToSection(SECTION::Home, "");
    Settle();
    nav->FreeTouch_Move({100, 10}, {3, 4}, {});
    EXPECT_FLOAT_EQ(angle, 1.5f);
    EXPECT_FLOAT_EQ(height, -3.0f);

    // In the hangar a tap toggles: Home goes to the free camera, and the next tap comes back.
    nav->FreeTouch_Tap({});
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::FreeHangarCam);
    nav->FreeTouch_Tap({});
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);

    GUIManager::GoToSection(SECTION::SelectMissionEndless, "");
    Settle();
    nav->FreeTouch_Tap({5, 6, 0});
    // The same drag as at Home now goes to the map, which receives the 3 of the second argument.
    nav->FreeTouch_Move({100, 10}, {3, 4}, {});
    EXPECT_EQ(map->taps, 1);
    EXPECT_FLOAT_EQ(map->moved.x, 3.0f);
    EXPECT_FLOAT_EQ(angle, 1.5f); // the hangar camera stays put on the map
}

TEST_F(GuiNavigator, DestroyedNavigatorForgetsItsState) {
    engine::Object::Destroy(nav->gameObject());
    // The frame lets the destruction take effect before the statics are read. They outlive the
    // object, so the next test would otherwise start with this one's section and popup.
    StepFrames(1);
    EXPECT_EQ(GUIManager::Me, nullptr);
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::None);
    EXPECT_EQ(GUIManager::CurrentPopup, POPUP::None);
    // With no navigator these calls must simply return; the test passes by getting through them.
    GUIManager::GoToSection(SECTION::Home, "");
    GUIManager::ShowPopupMessage(POPUP::Exit, "");
    GUIManager::GoBacK();
}
