// Pointer routing: topmost widget first, disabled buttons let presses
// through, a press captures its button, release outside gives no click.
#include "engine/ui/Button.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Drives buttons with simulated touches and a script, and checks which button gets the press, the
// release and the click. Each test builds a root, places buttons at known pixel rectangles with
// MakeButton, and runs Layout or StepFrames before the first hit test or input, so that the
// rectangles are in place. Results are read from the hit test, from the button's own state, or
// from listeners such as those Counts adds to its events.
class HitTestTest : public testing_support::UiFixture {
protected:
    // The offset is the corner with the smallest coordinates, measured from the parent's {0, 0}
    // corner: at {100, 100} with size {200, 100} the button covers x 100 to 300 and y 100 to 200.
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        Button* b = Add<Button>(parent, name);
        b->PinTo({0, 0}, at);
        b->sizeDelta = size;
        return b;
    }
};

// The listeners capture this, so a Counts has to stay at its address for as long as the watched
// button can raise events. The numbers add up over a whole test, and lastOver means something only
// once releases is above zero, since it starts out false.
struct Counts {
    int clicks = 0, presses = 0, releases = 0;
    bool lastOver = false;
    void Watch(Button* b) {
        b->onClick.AddListener([this](const PointerEvent&) { ++clicks; });
        b->onPress.AddListener([this](const PointerEvent&) { ++presses; });
        b->onRelease.AddListener([this](const PointerEvent& e) {
            ++releases;
            lastOver = e.over;
        });
    }
};

TEST_F(HitTestTest, OverlappingWidgetsHitTheTopOneAndDisabledOnesPassThrough) {
    UiRoot* root = MakeRoot();
    Button* below = MakeButton(root->gameObject(), "Below", {100, 100}, {200, 100});
    Button* above = MakeButton(root->gameObject(), "Above", {150, 120}, {200, 100});
    Layout(1280, 720);
    // Below covers x 100 to 300 and y 100 to 200, Above x 150 to 350 and y 120 to 220. So the
    // first point lies in both, the second in Below alone and the third in neither.
    EXPECT_EQ(UiSystem::HitTest({160, 130}), above);
    EXPECT_EQ(UiSystem::HitTest({110, 110}), below);
    EXPECT_EQ(UiSystem::HitTest({50, 50}), nullptr);
    // Depth beats the order of creation.
    below->depth = 1;
    Layout(1280, 720);
    EXPECT_EQ(UiSystem::HitTest({160, 130}), below);
    // Puts Above back on top. With Below still at depth 1 the next hit would be Below anyway, and
    // would prove nothing about disabled buttons.
    below->depth = 0;
    // A disabled button does not take the press: the one below it does.
    above->interactable = false;
    Layout(1280, 720);
    EXPECT_EQ(UiSystem::HitTest({160, 130}), below);
    EXPECT_EQ(above->state(), ButtonState::Disabled);
    Counts a, b;
    a.Watch(above);
    b.Watch(below);
    Touch({160, 130}, TouchPhase::Began);
    Touch({160, 130}, TouchPhase::Ended);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.clicks, 1);
    // Widgets that take no pointer events (labels, plain sprites) are transparent.
    Widget* overlay = Add<Widget>(root->gameObject(), "Overlay");
    // Stretched and added last, the overlay covers the tested point. Above is still disabled here,
    // so the expected hit stays Below.
    overlay->Stretch();
    Layout(1280, 720);
    EXPECT_EQ(UiSystem::HitTest({160, 130}), below);
}

TEST_F(HitTestTest, APressCapturesItsButtonAndReleaseOutsideGivesNoClick) {
    UiRoot* root = MakeRoot();
    Button* b = MakeButton(root->gameObject(), "Fire", {100, 100}, {100, 100});
    Button* other = MakeButton(root->gameObject(), "Other", {400, 100}, {100, 100});
    Counts c, o;
    c.Watch(b);
    o.Watch(other);
    StepFrames(1);
    // This point is inside Fire (x 100 to 200); x 450, used further down, is inside Other (x 400
    // to 500).
    Touch({150, 150}, TouchPhase::Began);
    EXPECT_EQ(c.presses, 1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->state(), ButtonState::Pressed);
    // Moving off the button keeps the capture; the button no longer looks pressed.
    Touch({450, 150}, TouchPhase::Moved);
    // isPressed() follows the capture, while state() also needs the pointer to be over the button,
    // so the two differ here.
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->state(), ButtonState::Normal);
    EXPECT_EQ(o.presses, 0);
    // Let go over the other button: the pressed one gets the release, nobody a click.
    Touch({450, 150}, TouchPhase::Ended);
    EXPECT_EQ(c.releases, 1);
    EXPECT_FALSE(c.lastOver);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_EQ(o.clicks, 0);
    // Other was never pressed, so it gets no release either, although the finger was lifted over
    // it.
    EXPECT_EQ(o.releases, 0);
    EXPECT_FALSE(b->isPressed());

    // Out and back in before the release: a click.
    Touch({150, 150}, TouchPhase::Began);
    Touch({450, 150}, TouchPhase::Moved);
    Touch({160, 160}, TouchPhase::Moved);
    EXPECT_EQ(b->state(), ButtonState::Pressed);
    Touch({160, 160}, TouchPhase::Ended);
    // The counts carry on from the first gesture, which gave no click, so this one click belongs
    // to the second.
    EXPECT_EQ(c.clicks, 1);
    EXPECT_TRUE(c.lastOver);
}

TEST_F(HitTestTest, PressAndReleaseCarryThePointer) {
    UiRoot* root = MakeRoot();
    Button* hold = MakeButton(root->gameObject(), "Hold", {0, 0}, {300, 300});
    PointerEvent pressed, released;
    // The events are copied out, so they can be compared after the frames that raised them.
    hold->onPress.AddListener([&](const PointerEvent& e) { pressed = e; });
    hold->onRelease.AddListener([&](const PointerEvent& e) { released = e; });
    StepFrames(1);
    Touch({40, 50}, TouchPhase::Began, 7);
    Touch({60, 70}, TouchPhase::Moved, 7);
    Touch({80, 90}, TouchPhase::Ended, 7);
    EXPECT_EQ(pressed.fingerId, 7);
    EXPECT_FLOAT_EQ(pressed.position.x, 40);
    EXPECT_FLOAT_EQ(released.position.x, 80);
    EXPECT_FLOAT_EQ(released.position.y, 90);
    // pressPosition stays where the finger went down, y 50, while position has followed it to y
    // 90.
    EXPECT_FLOAT_EQ(released.pressPosition.y, 50);
}

TEST_F(HitTestTest, TwoFingersPressTwoButtonsAtOnce) {
    UiRoot* root = MakeRoot();
    Button* gun = MakeButton(root->gameObject(), "Gun", {0, 0}, {100, 100});
    Button* missile = MakeButton(root->gameObject(), "Missile", {1000, 0}, {100, 100});
    StepFrames(1);
    // Both touches are set by hand before a single Loop::Frame, so the two presses begin in the
    // same frame.
    Input::BeginFrame();
    Input::SetTouch(1, {50, 50}, TouchPhase::Began);
    Input::SetTouch(2, {1050, 50}, TouchPhase::Began);
    Loop::Frame(1.0 / 60.0);
    EXPECT_TRUE(gun->isPressed());
    EXPECT_TRUE(missile->isPressed());
    Touch({50, 50}, TouchPhase::Ended, 1);
    // Each finger holds its own button: lifting finger 1 frees Gun and leaves Missile with finger
    // 2.
    EXPECT_FALSE(gun->isPressed());
    EXPECT_TRUE(missile->isPressed());
}

TEST_F(HitTestTest, ATapWithinOneFrameStillClicks) {
    UiRoot* root = MakeRoot();
    Button* b = MakeButton(root->gameObject(), "Tap", {0, 0}, {100, 100});
    Counts c;
    c.Watch(b);
    StepFrames(1);
    Input::BeginFrame();
    Input::SetTouch(3, {20, 20}, TouchPhase::Began);
    // Began and Ended reach the same frame. If the later phase simply replaced the earlier one,
    // the press would be lost and both counts would stay at zero.
    Input::SetTouch(3, {20, 20}, TouchPhase::Ended);
    Loop::Frame(1.0 / 60.0);
    EXPECT_EQ(c.presses, 1);
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(HitTestTest, AButtonDestroyedWhilePressedIsForgotten) {
    UiRoot* root = MakeRoot();
    Button* b = MakeButton(root->gameObject(), "Gone", {0, 0}, {100, 100});
    StepFrames(1);
    Touch({20, 20}, TouchPhase::Began);
    Object::Destroy(b->gameObject());
    // One frame runs with the button destroyed and the finger still down; only then does the Ended
    // event arrive for a button that is gone.
    StepFrames(1);
    Touch({20, 20}, TouchPhase::Ended);
    // There is no value to compare: the test is about getting through these frames without a
    // crash.
    SUCCEED();
}

TEST_F(HitTestTest, ScriptedClicksPressAndReleaseByPath) {
    UiRoot* root = MakeRoot("Menu");
    GameObject* group = GameObject::Create("Left Container", root->gameObject());
    Button* b = MakeButton(group, "Start Button", {0, 0}, {100, 100});
    Counts c;
    c.Watch(b);
    StepFrames(1);
    EXPECT_EQ(UiSystem::FindByPath("Menu/Left Container/Start Button"), b);
    // A path may also leave out the name of the root.
    EXPECT_EQ(UiSystem::FindByPath("Left Container/Start Button"), b);
    EXPECT_EQ(UiSystem::FindByPath("Menu/Nothing"), nullptr);
    // Each line holds a time in seconds, a command and a widget path, and the path may contain
    // spaces.
    std::string script = "0.05 press Menu/Left Container/Start Button\n"
                         "0.10 release Menu/Left Container/Start Button\n"
                         "0.15 click Menu/Left Container/Start Button\n";
    std::string error;
    ASSERT_TRUE(Script::Load(script, error)) << error;
    Script::Install();
    StepSeconds(0.3);
    // The press and release pair makes one click, and the click command adds a press, a release
    // and a click of its own, hence two of each.
    EXPECT_EQ(c.presses, 2);
    EXPECT_EQ(c.releases, 2);
    EXPECT_EQ(c.clicks, 2);
    b->interactable = false;
    // On a disabled button Click returns false and puts the reason in error.
    EXPECT_FALSE(UiSystem::Click(b, error));
    EXPECT_NE(error.find("disabled"), std::string::npos);
    Script::Clear();
}

} // namespace
