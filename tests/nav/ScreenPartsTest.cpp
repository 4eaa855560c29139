/*
 * Drives small menu components on the scene fixture and checks the labels, transforms and active
 * flags they leave behind. A test typically creates a component on its own object, fills its
 * public fields by hand, steps a frame so that it starts, and then advances the clock by measured
 * amounts. Several values are sampled half way between two changes, so that frame rounding cannot
 * tip them. The bridge and tutorial tests wire their objects inside a World::Batch, so that
 * nothing wakes before its fields are set.
 */
#include "tests/nav/NavTestSupport.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "services/AndroidPlugin.h"
#include "ui/FPSDisplay.h"
#include "ui/GUIButtonShine.h"
#include "ui/GUIGoldShine.h"
#include "ui/GUIInput.h"
#include "ui/GUINoConnection.h"
#include "ui/GUIScrollViewAdditional.h"
#include "ui/GUISectionButton.h"
#include "ui/GUITypeWrite.h"
#include "ui/GUIWaiting.h"
#include "ui/IncomingMessage.h"
#include "ui/StartMessage.h"

#include <memory>
#include <string>
#include <vector>

using engine::GameObject;

// The inherited navigator pointer stays null until a test calls BuildProbes, so a test that moves
// between sections must call that first.
class GuiParts : public navtest::NavFixture {
protected:
    template <typename T> T* Make(const char* name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<T>();
    }
};

// ---- typewriter ------------------------------------------------------------------------

TEST_F(GuiParts, TypewriterRevealsOneCharacterPerDelay) {
    auto* writer = Make<GUITypeWrite>("Writer");
    writer->label = writer->gameObject()->AddComponent<engine::ui::Label>();
    // Alpha and alignment start at values that differ from the expected ones, so the checks below
    // prove that SetText itself writes both.
    writer->label->alpha = 0.3f;
    writer->label->alignment = engine::ui::TextAlign::Right;
    StepFrames(1);

    writer->SetText("ab\ncd");
    // Nothing is visible yet, because the first character also waits for one delay.
    EXPECT_EQ(writer->label->text, "");
    EXPECT_EQ(writer->label->alpha, 1.0f);
    EXPECT_EQ(writer->label->alignment, engine::ui::TextAlign::Left);
    EXPECT_TRUE(writer->WritingOnScreen);
    EXPECT_EQ(writer->FullText(), "ab\ncd");

    // Keeps each change of the text once, in order, so a skipped or doubled step shows up in the
    // list. The line break counts as a character with a step of its own. Five steps of about 0.2 s
    // fit well inside the 120 frames.
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 2; ++i) {
        StepFrames(1);
        if (seen.empty() || seen.back() != writer->label->text) seen.push_back(writer->label->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "ab", "ab\n", "ab\nc", "ab\ncd"}));
    EXPECT_FALSE(writer->WritingOnScreen);
}

// The order of the lines is swapped while the letters inside a line keep theirs, so "ab\ncd"
// becomes "cd\nab". Each line then grows from its last letter: "d", then "cd", then "b" and "ab"
// below it.
TEST_F(GuiParts, TypewriterRightToLeftReversesTheLinesAndGrowsEachFromItsEnd) {
    navtest::ScopedLang persian(EnumLangs::fa);
    auto* writer = Make<GUITypeWrite>("Writer");
    writer->label = writer->gameObject()->AddComponent<engine::ui::Label>();
    StepFrames(1);
    writer->SetText("ab\ncd"); // shaped text, in visual order
    EXPECT_EQ(writer->label->alignment, engine::ui::TextAlign::Right);
    EXPECT_EQ(writer->FullText(), "cd\nab");
    std::vector<std::string> steps;
    // With a step every 0.2 s the samples fall at 0.3, 0.5, 0.7 s and so on, well clear of the
    // moments when the text changes.
    StepSeconds(0.1); // look half way between steps
    for (int i = 0; i < 6; ++i) {
        StepSeconds(0.2);
        steps.push_back(writer->label->text);
    }
    // A finished line rests one step before the next begins.
    EXPECT_EQ(steps, (std::vector<std::string>{"d\n", "cd\n", "cd\n", "cd\nb", "cd\nab", "cd\nab"}));
    EXPECT_FALSE(writer->WritingOnScreen);
}

TEST_F(GuiParts, TypewriterCountsCharactersNotBytes) {
    auto* writer = Make<GUITypeWrite>("Writer");
    writer->label = writer->gameObject()->AddComponent<engine::ui::Label>();
    StepFrames(1);
    // Four letters of two bytes each in UTF-8. A reveal that counted bytes would show half a
    // letter after the first delay.
    writer->SetText("سلام");
    StepSeconds(0.21);
    EXPECT_EQ(writer->label->text, "س");
    writer->FinishSooner();
    EXPECT_EQ(writer->label->text, "سلام");
    EXPECT_FALSE(writer->WritingOnScreen);
    // Writing must not resume after FinishSooner, so the full text still stands a second later.
    StepSeconds(1);
    EXPECT_EQ(writer->label->text, "سلام");
}

TEST_F(GuiParts, TypewriterKeepsCentredLabelsAndSkipsEmptyText) {
    auto* writer = Make<GUITypeWrite>("Writer");
    writer->label = writer->gameObject()->AddComponent<engine::ui::Label>();
    writer->label->alignment = engine::ui::TextAlign::Center;
    StepFrames(1);
    // Empty text starts no writing, and the centred alignment survives, unlike the Right that
    // became Left in the first typewriter test.
    writer->SetText("");
    EXPECT_FALSE(writer->WritingOnScreen);
    EXPECT_EQ(writer->label->alignment, engine::ui::TextAlign::Center);
}

// ---- no-connection badge ------------------------------------------------------------

TEST_F(GuiParts, NoConnectionBarsFillOnePerSecondAndTheBadgeTimesOut) {
    auto* badge = Make<GUINoConnection>("NoConnection");
    for (const char* bar : {"Bar1", "Bar2", "Bar3"}) badge->Bars.push_back(GameObject::Create(bar, badge->gameObject()));
    // Starts hidden, so that Show has to activate the badge itself.
    badge->gameObject()->SetActive(false);
    StepFrames(1);

    badge->Show();
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    std::vector<int> counts;
    for (int second = 0; second < 5; ++second) {
        // Samples at 0.5, 1.5, 2.5, 3.5 and 4.5 s. The bars run through a cycle of four seconds,
        // 0, 1, 2, 3, and are back at 0 in the fifth.
        StepSeconds(0.5);
        counts.push_back(badge->VisibleBars());
        StepSeconds(0.5);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_FALSE(badge->Bars[0]->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(badge->gameObject()->activeSelf()) << "5 s after the last Show";

    badge->Show();
    StepSeconds(4);
    badge->Show(); // the watch still fails: five more seconds
    StepSeconds(4);
    // Eight seconds after the first of these two Show calls but four after the second, so the
    // badge is up only because the second call restarted the five seconds.
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    badge->Hide();
    EXPECT_FALSE(badge->gameObject()->activeSelf());
}

// ---- spinner, shines, scroll arrows --------------------------------------------------

TEST_F(GuiParts, SpinnerTurnsInStepsWhileActiveAndStartsAgainWhenEnabled) {
    auto* spinner = Make<GUIWaiting>("Spinner");
    StepFrames(1);
    // A smooth turn of 90 degrees a second would stand at 90.9 here, outside the tolerance. The
    // exact 90 shows that the angle moves in steps.
    StepSeconds(1.01);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 90.0f, 0.01f);
    engine::Time::timeScale = 0; // it keeps turning in a paused game
    StepSeconds(0.5);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 135.0f, 0.01f);
    spinner->gameObject()->SetActive(false);
    StepSeconds(1);
    // The angle is kept while the object is inactive, so the second that passed adds nothing.
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 135.0f, 0.01f);
}

TEST_F(GuiParts, ButtonShineSweepsAlongXAtItsHeight) {
    auto* shine = Make<GUIButtonShine>("Shine");
    shine->transform()->SetLocalPosition({0, 12, 0});
    shine->Amount = 100;
    shine->Speed = 1;
    // The curve rises from -1 at time 0 to 1 at 2 s and crosses zero at 1 s, which puts the shine
    // near the middle of its sweep when it is checked.
    shine->Curve = engine::AnimationCurve::Linear(0, -1, 2, 1);
    StepFrames(1);
    StepSeconds(1.0);
    // The extra 1/60 s is the single frame stepped before the full second. The curve gives about
    // 0.0167 there, so x is about 1.67, and the tolerance of 2 allows for roughly one frame of
    // difference.
    EXPECT_NEAR(shine->transform()->localPosition().x, 100 * shine->Curve.Evaluate(1.0f + 1.0f / 60), 2.0f);
    EXPECT_FLOAT_EQ(shine->transform()->localPosition().y, 12.0f);
}

TEST_F(GuiParts, GoldShineTakesScaleAndAlphaFromItsCurvesAndTurns) {
    auto* shine = Make<GUIGoldShine>("GoldShine");
    auto* sprite = Make<engine::ui::Sprite>("Sparkle", shine->gameObject());
    shine->Shines.push_back({sprite, engine::AnimationCurve::Linear(0, 0, 4, 1)});
    StepFrames(1);
    StepSeconds(1);
    // The curve is read at the absolute unscaled time, not at the time since the shine was
    // created, so the expected value comes from the same clock.
    const float v = shine->Shines[0].curve.Evaluate(static_cast<float>(engine::Time::unscaledTime));
    EXPECT_FLOAT_EQ(sprite->alpha, v);
    EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, v);
    EXPECT_NEAR(shine->transform()->localEulerAngles().z, 90.0f * static_cast<float>(engine::Time::unscaledTime), 0.5f);
}

TEST_F(GuiParts, ScrollArrowsShowWhereThereIsMore) {
    auto* arrows = Make<GUIScrollViewAdditional>("Arrows");
    arrows->scrollBar = Make<engine::ui::ScrollBar>("Bar");
    arrows->objLeft = GameObject::Create("Left");
    arrows->objRight = GameObject::Create("Right");
    struct Case {
        float size, value;
        bool left, right;
    };
    // A bar that fills 0.95 of its track has nothing worth scrolling to and hides both arrows
    // whatever its value. Otherwise the left arrow goes at value 0 and the right one at value 1.
    for (Case c : {Case{0.95f, 0.5f, false, false}, Case{0.5f, 0.0f, false, true}, Case{0.5f, 0.5f, true, true},
                   Case{0.5f, 1.0f, true, false}}) {
        arrows->scrollBar->size = c.size;
        arrows->scrollBar->value = c.value;
        StepFrames(1);
        EXPECT_EQ(arrows->objLeft->activeSelf(), c.left) << c.size << " " << c.value;
        EXPECT_EQ(arrows->objRight->activeSelf(), c.right) << c.size << " " << c.value;
    }
}

// ---- frame rate ---------------------------------------------------------------------------

TEST_F(GuiParts, FrameRateIsOffUntilTheSettingTurnsItOn) {
    auto* fps = Make<FPSDisplay>("FPS");
    // The label sits on a child, so it can be hidden while the component stays active and notices
    // the setting later.
    fps->lblFPS = Make<engine::ui::Label>("Label", fps->gameObject());
    StepFrames(1);
    EXPECT_FALSE(fps->lblFPS->gameObject()->activeSelf());

    engine::Prefs::SetInt(FPSDisplay::kPrefName, 1);
    // Frames of 1/30 s give a known rate, and three seconds leave time for the setting to be
    // noticed and the average to settle.
    StepSeconds(3, 1.0 / 30);
    EXPECT_TRUE(fps->lblFPS->gameObject()->activeSelf());
    EXPECT_NEAR(fps->fps, 30.0f, 0.1f);
    EXPECT_EQ(fps->lblFPS->text, "FPS : 30");
    EXPECT_EQ(fps->OverlayText(), "30.0");

    StepFrames(1, 2.0); // one long stall does not drive it below zero
    EXPECT_GT(fps->fps, 0.0f);
}

// ---- bridge dialogs ------------------------------------------------------------------------

namespace {
// Takes the place of the platform side of the bridge and keeps method names and arguments in call
// order.
struct RecordingSide : PluginSide {
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    void Call(const std::string& method, const std::vector<std::string>& args) override {
        calls.emplace_back(method, args);
    }
    std::string CallStatic(const std::string&) override { return {}; }
};
} // namespace

TEST_F(GuiParts, StartMessagesGoThroughTheBridge) {
    // Shared ownership lets the test read the recorded calls after the bridge has been given the
    // same object.
    auto side = std::make_shared<RecordingSide>();
    {
        engine::World::Batch batch;
        auto* bridge = Make<AndroidPlugin>("Bridge");
        bridge->SetPluginSide(side);
    }
    GameClient::SetMainId("player-7");
    StartMessage::Show(START_MSG::ForceUpgrade);
    StartMessage::Show(START_MSG::OptionalUpgrade);
    StartMessage::Show(START_MSG::Locked);
    ASSERT_EQ(side->calls.size(), 3u);
    EXPECT_EQ(side->calls[0].first, "showUpgradeMessage");
    EXPECT_EQ(side->calls[1].first, "showOptionalUpgradeMessage");
    EXPECT_EQ(side->calls[2].first, "showExitMessage");
    // The locked dialog carries the player's id as its first argument, which is why SetMainId has
    // to come before the Show calls.
    EXPECT_EQ(side->calls[2].second.at(0), "player-7");
    // Title and content are the same two texts in both upgrade dialogs.
    EXPECT_EQ(side->calls[0].second.at(1), side->calls[1].second.at(1));
    EXPECT_EQ(side->calls[0].second.at(2), side->calls[1].second.at(2));
}

// ---- tutorial message box ------------------------------------------------------------------

TEST_F(GuiParts, TutorialMessageStopsTheGameUntilTapped) {
    IncomingMessage* box = nullptr;
    {
        // The box must wake with its writer and labels already assigned, so the whole tree is
        // built in one batch.
        engine::World::Batch batch;
        box = Make<IncomingMessage>("Incoming");
        box->objBox = GameObject::Create("Box", box->gameObject());
        auto* writer = Make<GUITypeWrite>("Text", box->objBox.Get());
        writer->label = writer->gameObject()->AddComponent<engine::ui::Label>();
        box->txtMessage = writer;
        box->lblTap = Make<engine::ui::Label>("Tap", box->objBox.Get());
    }
    StepFrames(1);
    EXPECT_EQ(IncomingMessage::Me, box);
    box->Init();
    EXPECT_FALSE(box->IsShown());

    box->ShowMessage(ASSISTANT::Girl, "Hi");
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Two letters need about 0.4 s of typing, so a second is ample even though the game clock
    // stands still.
    StepSeconds(1);
    EXPECT_EQ(box->txtMessage->label->text, "Hi") << "types on real time while the game stands";
    EXPECT_GT(box->lblTap->alpha, 0.0f);
    box->HideMessage();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(box->IsShown());
}

// ---- text field display and section buttons -------------------------------------------------

TEST_F(GuiParts, InputDisplayShowsTheTypedText) {
    auto* input = Make<GUIInput>("Input");
    input->input = Make<engine::ui::InputField>("Field", input->gameObject());
    input->lblDisplay = Make<engine::ui::Label>("Display", input->gameObject());
    input->input->value = "Maverick";
    input->ShowText();
    EXPECT_EQ(input->lblDisplay->text, "Maverick");
}

TEST_F(GuiParts, SectionButtonGoesToItsSection) {
    // The button acts through GUIManager, so the navigator and its probe sections have to exist
    // before the click.
    BuildProbes();
    auto* button = Make<GUISectionButton>("ToAirPlanes");
    EXPECT_EQ(button->CorrespondingSection, SECTION::Home);
    // Differs from the default of Home, so arriving at AirPlanes proves that the field is used.
    button->CorrespondingSection = SECTION::AirPlanes;
    button->OnClick();
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::AirPlanes);
}
