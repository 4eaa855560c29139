// The player's settings and the profile section that changes them: values
// kept across a restart in a real settings file, the window reached through
// its seam, the three-state and on/off switches, a rebinding that is saved and
// drives the next mission, the restore code, and Back inside the section.
#include "engine/ui/Settings.h"
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputBindings.h"
#include "engine/Loop.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/ui/UiFixture.h"
#include "ui/GUISettingControls.h"
#include "ui/GameSettings.h"
#include "ui/WidgetPauseSetting.h"
#include "ui/WidgetRebind.h"
#include "ui/WidgetSetting.h"
#include "ui/screens/ScreenBuilders.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

// These tests drive the stored settings through GameSettings and the widgets that change them,
// then look at Prefs, the Display hooks and the labels for the result. Values go from a setter or
// a pressed switch into Prefs, and ApplyStored carries them on to the window, the text scale and
// the music. Prefs, InputBindings, Input and the Display hooks are shared by the whole process, so
// the fixture puts them back around each test. A temporary folder stands in for the player's data
// folder. Widgets read their state in a frame, so a test steps frames before it looks at them.
class SettingsTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The data path comes first, so that what a test saves, such as input.txt, lands in the
        // temporary folder.
        Files::SetPersistentDataPath(dir.path());
        Prefs::Reset();
        InputBindings::Current() = InputBindings::Defaults();
    }
    void TearDown() override {
        // Hooks that a test puts on Display capture its local variables by reference, so they must
        // not outlive the test body.
        Display::Disconnect();
        // StrongMarkers is a plain static beside the stored value, so resetting Prefs is not
        // relied on to turn it off.
        GameSettings::StrongMarkers = false;
        Prefs::Reset();
        InputBindings::Current() = InputBindings::Defaults();
        Input::Reset();
        UiFixture::TearDown();
    }
    /// One frame in which `key` goes down, as a backend reports a press.
    void PressKey(const std::string& key) {
        // The first frame sees the key go down, the second sees it released. Ending with the key
        // up lets the next call count as a new press. Real time moves on only in the first of the
        // two frames.
        Input::BeginFrame();
        Input::SetKey(key, true);
        Time::realtimeSinceStartup += 1.0 / 60.0;
        Loop::Frame(1.0 / 60.0);
        Input::BeginFrame();
        Input::SetKey(key, false);
        Loop::Frame(1.0 / 60.0);
    }
    testing_support::TempDir dir;
};

// The setters write the file, the memory is wiped, and ApplyStored must bring the values back from
// the file alone.
TEST_F(SettingsTest, SettingsSurviveARestartAndReachTheWindowThroughTheSeam) {
    GameSettings::SetInputMethod(5);
    GameSettings::SetInvertPitch(true);
    GameSettings::SetSensitivity(1.75f);
    GameSettings::SetDeadZone(0.15f);
    GameSettings::SetFullScreen(true);
    GameSettings::SetWindowSizeIndex(3);
    GameSettings::SetFrameCap(120);
    GameSettings::SetTextSize(1.3f);
    GameSettings::SetMusicVolume(0.4f);
    GameSettings::SetRadioVolume(0.2f);
    GameSettings::SetStrongMarkers(true);

    // A new start: only the file is left.
    Prefs::Reset();
    Prefs::Load();
    // These two live outside Prefs, so they are set back by hand. Otherwise the checks below would
    // pass on values left over from the setters.
    GameSettings::StrongMarkers = false;
    engine::ui::Settings::textScale = 1.0f;
    // The starting values are ones the hooks should not deliver here, so a hook that is never
    // called shows up as -1 or 0 instead of looking like a real setting.
    struct Window {
        int fullscreen = -1, width = 0, height = 0, fps = -1;
    } window;
    Display::SetFullscreen = [&](bool on) { window.fullscreen = on ? 1 : 0; };
    Display::SetWindowSize = [&](int w, int h) { window.width = w, window.height = h; };
    Display::SetFrameCap = [&](int fps) { window.fps = fps; };
    float music = -1;
    GameSettings::ApplyMusicVolume = [&](float v) { music = v; };
    GameSettings::ApplyStored();
    // This hook refers to the local variable music and TearDown does not clear it, so it is
    // dropped as soon as it has served.
    GameSettings::ApplyMusicVolume = nullptr;

    EXPECT_EQ(GameSettings::InputMethod(), 5);
    EXPECT_TRUE(GameSettings::InvertPitch());
    EXPECT_FLOAT_EQ(GameSettings::Sensitivity(), 1.75f);
    EXPECT_FLOAT_EQ(GameSettings::DeadZone(), 0.15f);
    EXPECT_FLOAT_EQ(GameSettings::RadioVolume(), 0.2f);
    EXPECT_EQ(window.fullscreen, 1);
    // Window size index 3, stored above, stands for 1024 by 768.
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 768);
    EXPECT_EQ(window.fps, 120);
    EXPECT_FLOAT_EQ(engine::ui::Settings::textScale, 1.3f);
    EXPECT_FLOAT_EQ(music, 0.4f);
    EXPECT_TRUE(GameSettings::StrongMarkers);
    // The text scale is global too. Left at 1.3 it would enlarge the texts of tests that run later
    // in the same process.
    engine::ui::Settings::textScale = 1.0f;
}

// With nothing stored, ApplyStored must call none of the three window hooks. One shared flag is
// enough, since a single call already breaks the rule.
TEST_F(SettingsTest, AWindowNeverChosenKeepsTheCommandLinesWindow) {
    bool touched = false;
    Display::SetFullscreen = [&](bool) { touched = true; };
    Display::SetWindowSize = [&](int, int) { touched = true; };
    Display::SetFrameCap = [&](int) { touched = true; };
    GameSettings::ApplyStored();
    EXPECT_FALSE(touched);
}

// Each row stores a value or nothing, starts a fresh switch and compares its condition, its marks
// and the quality level.
TEST_F(SettingsTest, TheGraphicsSwitchStartsAtItsStoredConditionAndCycles) {
    struct Case {
        const char* name;
        bool stored;
        int value;
        int startCond;
        // The quality level is one less than the condition: condition 1 gives 0, 2 gives 1 and 3
        // gives 2.
        int quality; // after start; -1: unchanged
    } cases[] = {
        {"nothing stored starts at its initial medium", false, 0, 2, 1},
        {"stored low", true, 1, 1, 0},
        {"stored high", true, 3, 3, 2},
        {"stored 0 shows no mark and changes nothing", true, 0, 0, -1},
    };
    for (const Case& c : cases) {
        Prefs::Reset();
        if (c.stored) Prefs::SetInt("Graphics", c.value);
        // A known level before each start gives the -1 row something to compare with: unchanged
        // then means still 2.
        Screen::qualityLevel = 2;
        auto* b = GameObject::Create("Graphics")->AddComponent<GUIThreeStateGraphics>();
        // The key is set before the first frame, because the switch looks up its stored condition
        // when it starts.
        b->PrefName = "Graphics";
        // The order matters: mark i belongs to condition i + 1, as the loop below checks.
        GameObject* marks[3] = {GameObject::Create("L", b->gameObject()),
                                GameObject::Create("M", b->gameObject()),
                                GameObject::Create("H", b->gameObject())};
        StepFrames(1);
        EXPECT_EQ(b->Cond, c.startCond) << c.name;
        // The fallback of -9 is no valid condition, so a missing entry cannot pass for a stored 0.
        // In the first row nothing was stored, so the 2 found here was written by the start
        // itself.
        EXPECT_EQ(Prefs::GetInt("Graphics", -9), c.startCond) << c.name << ": the condition is stored";
        EXPECT_EQ(Screen::qualityLevel, c.quality < 0 ? 2 : c.quality) << c.name;
        // At condition 0 all three marks are expected to be active. At the other conditions
        // exactly one is, for example only M at condition 2.
        if (c.startCond == 0)
            for (GameObject* m : marks)
                EXPECT_TRUE(m->activeSelf()) << c.name;
        else
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(marks[i]->activeSelf(), i + 1 == c.startCond) << c.name;
        // The switch has three conditions to go through, so three presses end where they began.
        // The row that starts at 0 is left out of this check.
        if (c.startCond != 0) {
            for (int i = 0; i < 3; ++i)
                b->Press();
            EXPECT_EQ(b->Cond, c.startCond) << c.name << ": three presses come round";
        }
        // The old switch is removed and a frame passes before the next row creates another one
        // with the same name.
        Object::Destroy(b->gameObject());
        StepFrames(1);
    }
    Screen::qualityLevel = 2;
}

// Get and Set work on a local variable, and the counter tells a real change from a mere showing.
TEST_F(SettingsTest, AToggleAppliesOnlyChangesAndStoresItsState) {
    int applied = 0;
    bool value = false;
    auto* t = GameObject::Create("Toggle")->AddComponent<GUIOnOffSetting>();
    t->PrefName = GameSettings::kFullScreen;
    // The initial condition agrees with value, which is false, so the first frame has nothing to
    // apply.
    t->InitialCond = 0;
    t->Get = [&] { return value; };
    t->Set = [&](bool on) {
        ++applied;
        value = on;
    };
    GameObject* on = GameObject::Create("On", t->gameObject());
    GameObject* off = GameObject::Create("Off", t->gameObject());
    StepFrames(1);
    EXPECT_EQ(applied, 0) << "showing the screen re-applies nothing";
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    t->Press();
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(value);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_EQ(Prefs::GetInt(GameSettings::kFullScreen, -1), 1);
}

TEST_F(SettingsTest, ARebindingIsWrittenToThePlayersFileAndDrivesTheNextMission) {
    WidgetSetting* w = ::ui::screens::BuildProfile(nullptr);
    StepFrames(1);
    w->btnRebind_Clicked();
    WidgetRebind* r = w->rebind.Get();
    ASSERT_NE(r, nullptr);
    StepFrames(1);
    constexpr int kFire = 4;
    // The index is tied to its control here, so a change in the order of kLines fails at once
    // instead of testing another line.
    ASSERT_STREQ(WidgetRebind::kLines[kFire].control, "Button.Fire");
    // Return on the focused change button chooses the line in the frame of the press, as the
    // toolkit does at the start of a frame; that press is not taken as the new key.
    const int hook = Loop::AddFrameStartHook([r] {
        // Waiting is negative while no line waits for a key. The check keeps the hook from
        // choosing again once a line is waiting.
        if (Input::GetKeyDown("Return") && r->Waiting < 0) r->Change(kFire);
    });
    PressKey("Return");
    // The hook has done its work once the line is chosen. Without it, the next key goes to the
    // waiting line alone.
    Loop::RemoveFrameStartHook(hook);
    EXPECT_EQ(r->Waiting, kFire);
    PressKey("K");
    EXPECT_EQ(r->Waiting, -1);
    // The pad entries are kept and K follows them. The label joins them with a comma and a space,
    // the file below with a comma only.
    EXPECT_EQ(r->lblKeys[kFire]->text, "Pad A, Pad RB, K");

    const std::optional<std::string> file = Files::ReadText("input.txt");
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("Button.Fire=Pad A,Pad RB,K"), std::string::npos) << *file;
    // The next start reads the player's file over the built-in one.
    InputBindings next = InputBindings::Defaults();
    // This is a separate object built from the defaults, so K can only have come from the file and
    // not from the bindings in play.
    next.LoadGameBindings();
    EXPECT_EQ(next.buttons["Fire"], (std::vector<std::string>{"Pad A", "Pad RB", "K"}));
    // The bindings in play change at once: the next mission's frames fire on K, not Space.
    Input::Reset();
    // Apply asks the given function whether each key is held. The first call answers yes for K
    // alone, the second for Space alone.
    InputBindings::Current().Apply([](const std::string& k) { return k == "K"; });
    EXPECT_TRUE(Input::GetButton("Fire"));
    InputBindings::Current().Apply([](const std::string& k) { return k == "Space"; });
    EXPECT_FALSE(Input::GetButton("Fire"));
}

TEST_F(SettingsTest, EscapeEndsTheWaitAndBackLeavesThePagesOneAtATime) {
    WidgetSetting* w = ::ui::screens::BuildProfile(nullptr);
    StepFrames(1);
    w->btnRebind_Clicked();
    StepFrames(1);
    WidgetRebind* r = w->rebind.Get();
    r->Change(0);
    StepFrames(1);
    // The frame is run by hand because PressKey would add a second one, and the Back check below
    // has to happen in the same frame as the Escape.
    Input::BeginFrame();
    Input::SetKey("Escape", true);
    Loop::Frame(1.0 / 60.0);
    EXPECT_EQ(r->Waiting, -1);
    EXPECT_FALSE(Files::Exists("input.txt")) << "nothing was bound";
    EXPECT_TRUE(w->GoBackInside()) << "Back in the frame of the Escape stays on the page";
    EXPECT_EQ(w->CurrentTab, WidgetSetting::TAB::Rebind);
    StepFrames(1);
    // GoBackInside returns true when it used up the Back itself. Here it goes from Rebind to
    // Setting, and the next call returns false because a tab has no page above it.
    EXPECT_TRUE(w->GoBackInside());
    EXPECT_EQ(w->CurrentTab, WidgetSetting::TAB::Setting);
    EXPECT_FALSE(w->GoBackInside()) << "from a tab, Back leaves the section";
    w->btnAvatar_Clicked();
    EXPECT_TRUE(w->GoBackInside());
    EXPECT_EQ(w->CurrentTab, WidgetSetting::TAB::Profile);
}

TEST_F(SettingsTest, TheRestoreCodeNeedsAPlayerCodeAndANumericPin) {
    int no = -1, pin = -1;
    // In turn: empty, no dash, no pin, no player code, a letter in the pin, and only blanks around
    // the dash.
    for (const char* bad : {"", "abc", "abc-", "-123", "abc-12x", "  -  "})
        EXPECT_FALSE(WidgetSetting::ParseRestore(bad, no, pin)) << "'" << bad << "'";
}

TEST_F(SettingsTest, TheStepsStayWithinTheirRangesAndTheMethodsOnOffer) {
    WidgetSetting* w = ::ui::screens::BuildProfile(nullptr);
    StepFrames(1);
    // Twenty steps are meant to run past the end of the range, so the value must stop at exactly
    // 1, and below at exactly 0.
    for (int i = 0; i < 20; ++i)
        w->Step(WidgetSetting::ROW::Music, 1);
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 1.0f);
    for (int i = 0; i < 20; ++i)
        w->Step(WidgetSetting::ROW::DeadZone, -1);
    EXPECT_FLOAT_EQ(GameSettings::DeadZone(), 0.0f);
    // No touch screen and no tilt: keyboard, mouse and pad only, round and round.
    std::set<int> seen;
    // Seven steps over three methods go round twice and one further, so a method that is wrongly
    // on offer would turn up in the set.
    for (int i = 0; i < 7; ++i) {
        w->Step(WidgetSetting::ROW::InputMethod, 1);
        seen.insert(GameSettings::InputMethod());
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // With tilt available method 2 joins the round, and eight steps cover the four methods twice.
    Display::HasTilt = [] { return true; };
    seen.clear();
    for (int i = 0; i < 8; ++i) {
        w->Step(WidgetSetting::ROW::InputMethod, 1);
        seen.insert(GameSettings::InputMethod());
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

} // namespace

// The pause menu's settings and the settings tab are two views of one stored
// setting: a change in either is stored under the same key and shows in the other,
// the on/off switch included (it keeps its state between showings).
TEST_F(SettingsTest, APauseSettingsChangeShowsInTheSettingsTabAndTheOtherWayRound) {
    WidgetSetting* tab = ::ui::screens::BuildProfile(nullptr);
    WidgetPauseSetting* pause = ::ui::screens::BuildPauseSetting(nullptr);
    tab->ShowTab(WidgetSetting::TAB::Setting);
    StepFrames(1); // both switches read their stored state once, as a showing does
    ASSERT_NE(tab->tglInvertPitch.Get(), nullptr);
    ASSERT_NE(pause->tglInvertPitch.Get(), nullptr);
    using ROW = GameSettings::Row;
    // Both widgets keep their value labels in row order, so one generic lambda reads either of
    // them.
    auto value = [](auto* w, ROW row) { return w->lblValue[static_cast<size_t>(row)]->text; };
    auto shownOn = [](GUIOnOffSetting* t) {
        // The switch's own state and its visible mark must agree, so a stale picture also counts
        // as not shown.
        return t->Toggle == 1 && t->gameObject()->transform()->Find("On")->gameObject()->activeSelf();
    };
    struct Case {
        const char* name;
        ROW row;
        const char* key;
    };
    const Case cases[] = {{"music", ROW::Music, GameSettings::kMusicVolume},
                          {"radio", ROW::Radio, GameSettings::kRadioVolume},
                          {"sensitivity", ROW::Sensitivity, GameSettings::kSensitivity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change starts in the pause menu and is read in the tab, then starts in the tab and
        // is read in the pause menu.
        pause->Step(c.row, -1);
        const float stored = Prefs::GetFloat(c.key, -1);
        EXPECT_LT(stored, 1.0f);
        // A view takes up changes made elsewhere when it is shown again: ShowTab does that for the
        // tab, SetData for the pause menu.
        tab->ShowTab(WidgetSetting::TAB::Setting);
        EXPECT_EQ(value(tab, c.row), value(pause, c.row));
        tab->Step(c.row, -1);
        EXPECT_LT(Prefs::GetFloat(c.key, -1), stored);
        pause->SetData("");
        EXPECT_EQ(value(pause, c.row), value(tab, c.row));
    }
    pause->Step(ROW::InputMethod, 1);
    const int method = GameSettings::InputMethod();
    tab->ShowTab(WidgetSetting::TAB::Setting);
    EXPECT_TRUE(tab->lblMethod[static_cast<size_t>(method)]->gameObject()->activeSelf());

    pause->tglInvertPitch->Press();
    ASSERT_TRUE(GameSettings::InvertPitch());
    tab->ShowTab(WidgetSetting::TAB::Setting);
    EXPECT_TRUE(shownOn(tab->tglInvertPitch.Get())) << "the tab shows the pause menu's change";
    // Had the tab kept its old off state, this press would switch the setting on again and leave
    // it true.
    tab->tglInvertPitch->Press();
    EXPECT_FALSE(GameSettings::InvertPitch()) << "one press from the shown state turns it off";
    pause->SetData("");
    EXPECT_FALSE(shownOn(pause->tglInvertPitch.Get()));
}
