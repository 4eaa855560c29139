// Bars, sliders, pools, typewriters, focus navigation, world anchors and the
// localisation hooks.
#include "engine/ui/Localisation.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/TypeWriter.h"
#include "engine/ui/WidgetPool.h"
#include "engine/ui/WorldAnchor.h"
#include "engine/Transform.h"
#include "engine/ui/text/Font.h"
#include "tests/ui/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Adds nothing of its own; it gives these tests their group name on top of the shared fixture.
class WidgetsTest : public testing_support::UiFixture {};

TEST_F(WidgetsTest, ProgressBarsKeepValuesAboveOneAndShowFull) {
    UiRoot* root = MakeRoot();
    ProgressBar* bar = Add<ProgressBar>(root->gameObject(), "Load");
    bar->PinTo({0, 0});
    // A full bar fills 200 of the 206 units, so 6 go to the space around the fill. Half a bar is
    // then 100.
    bar->sizeDelta = {206, 20};
    bar->value = 1.7f;
    Layout(1280, 720);
    EXPECT_FLOAT_EQ(bar->value, 1.7f);
    EXPECT_FLOAT_EQ(bar->shownValue(), 1.0f);
    EXPECT_NEAR(bar->FillRect().width, 200, 0.01f);
    // The fill is worked out from the value when asked, so no new layout is needed after this
    // change.
    bar->value = 0.5f;
    EXPECT_NEAR(bar->FillRect().width, 100, 0.01f);
    // NaN compares false with everything and would pass through an ordinary clamp, so it needs its
    // own answer: an empty bar.
    bar->value = std::nanf("");
    EXPECT_FLOAT_EQ(bar->shownValue(), 0.0f);
}

TEST_F(WidgetsTest, SlidersFollowThePointerStepAndNotify) {
    UiRoot* root = MakeRoot();
    Slider* s = Add<Slider>(root->gameObject(), "Packs");
    s->PinTo({0, 0}, {100, 100});
    s->sizeDelta = {200, 20};
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // One frame lays the slider out, so the first touch can find it.
    StepFrames(1);
    // The slider starts at x = 100 and is 200 wide, so x = 150 gives (150 - 100) / 200 = 0.25.
    Touch({150, 110}, TouchPhase::Began);
    EXPECT_NEAR(s->value, 0.25f, 1e-4f);
    Touch({400, 110}, TouchPhase::Moved); // past the end: clamped
    EXPECT_FLOAT_EQ(s->value, 1.0f);
    Touch({400, 110}, TouchPhase::Ended);
    // 21 steps lie 1/20 = 0.05 apart, so 0.52 goes to 0.5, the nearest one.
    s->numberOfSteps = 21;
    s->SetValue(0.52f);
    EXPECT_NEAR(s->value, 0.5f, 1e-6f);
    // The three events are 0.25, 1 and 0.5. Lifting the finger changed no value and so sent none.
    EXPECT_EQ(seen.size(), 3u);
    s->SetValue(0.5f); // no change, no event
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WidgetsTest, PoolsCopyUnderTheSameParentAndHideTheSample) {
    UiRoot* root = MakeRoot();
    GameObject* list = GameObject::Create("List", root->gameObject());
    Label* sample = Add<Label>(list, "Kill Item");
    sample->text = "sample";
    WidgetPool pool;
    pool.Init(sample->gameObject(), 10);
    EXPECT_FALSE(sample->gameObject()->activeSelf());
    ASSERT_EQ(pool.count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pool.Get(i)->transform()->parent(), list->transform());
        EXPECT_FALSE(pool.Get(i)->activeSelf());
        EXPECT_EQ(pool.Get<Label>(i)->text, "sample");
    }
    // Take hands out the first free item and switches it on.
    GameObject* a = pool.Take();
    EXPECT_EQ(a, pool.Get(0));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool.activeCount(), 1);
    // Nine more use up the ten.
    for (int i = 0; i < 9; ++i) pool.Take();
    EXPECT_EQ(pool.Take(), nullptr); // all ten in use: the eleventh kill is not listed
    // With the flag set, Take still returns an item when none is free.
    EXPECT_NE(pool.Take(true), nullptr);
    pool.HideAll();
    EXPECT_EQ(pool.activeCount(), 0);
}

TEST_F(WidgetsTest, TypewriterRevealsOnRealTimeLeftToRight) {
    UiRoot* root = MakeRoot();
    Label* l = Add<Label>(root->gameObject(), "Objective");
    // Set to the wrong side on purpose, to show that SetText aligns the label to suit the writing
    // direction.
    l->alignment = TextAlign::Right;
    TypeWriter* w = l->gameObject()->AddComponent<TypeWriter>();
    w->rightToLeft = false;
    StepFrames(1);
    w->SetText("abc");
    EXPECT_EQ(l->alignment, TextAlign::Left);
    EXPECT_TRUE(w->WritingOnScreen);
    Time::timeScale = 0; // a paused game still types
    // Far less than the whole text: one letter is out after 0.21 s and all three after 0.61 s.
    StepSeconds(0.21);
    EXPECT_EQ(l->text, "a");
    StepSeconds(0.4);
    EXPECT_EQ(l->text, "abc");
    EXPECT_FALSE(w->WritingOnScreen);
    // The time scale is shared by the whole process, so it goes back to 1 for the tests that
    // follow.
    Time::timeScale = 1;
}

TEST_F(WidgetsTest, TypewriterRightToLeftReversesLinesAndGrowsFromTheRight) {
    UiRoot* root = MakeRoot();
    Label* l = Add<Label>(root->gameObject(), "Objective");
    TypeWriter* w = l->gameObject()->AddComponent<TypeWriter>();
    w->rightToLeft = true;
    w->Delay = 0.095f; // one step in each 0.1 s window below
    StepFrames(1);
    w->SetText("ab\ncd");
    // The lines change places, but the letters within each line keep their order.
    EXPECT_EQ(w->fullText(), "cd\nab");
    EXPECT_EQ(l->alignment, TextAlign::Right);
    std::vector<std::string> steps;
    // Six steps of 0.095 s end at 0.57 s, within the 0.6 s stepped here. The sixth is the empty
    // step after the last line, which is when writing ends.
    for (int i = 0; i < 6; ++i) {
        StepSeconds(0.1);
        steps.push_back(l->text);
    }
    // Line "cd" grows from its end; a finished line costs one empty step.
    EXPECT_EQ(steps[0], "d");
    EXPECT_EQ(steps[1], "cd");
    EXPECT_EQ(steps[2], "cd");
    EXPECT_EQ(steps[3], "cd\nb");
    EXPECT_EQ(steps[4], "cd\nab");
    EXPECT_FALSE(w->WritingOnScreen);
    w->SetText("xyz");
    // Shows the rest at once, with no time passing.
    w->FinishSooner();
    EXPECT_EQ(l->text, "xyz");
}

TEST_F(WidgetsTest, FocusMovesBetweenButtonsByKeysAndReturnClicks) {
    UiRoot* root = MakeRoot();
    Button* grid[2][2];
    // No button has the id -1, so it stands for no click yet.
    int clicked = -1;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            Button* b = Add<Button>(root->gameObject(), "B" + std::to_string(y) + std::to_string(x));
            // Pinned to the top left corner with y going up, so row 1 lies 200 below row 0 and
            // column 1 lies 300 to the right of column 0.
            b->PinTo({0, 1}, {100.0f + 300.0f * static_cast<float>(x), -100.0f - 200.0f * static_cast<float>(y)});
            b->sizeDelta = {200, 80};
            int id = y * 2 + x;
            // The id is copied, as it ends with each turn of the loop, while clicked is shared by
            // all four buttons. Ids run 0, 1 in the top row and 2, 3 in the bottom row.
            b->onClick.AddListener([&clicked, id](const PointerEvent&) { clicked = id; });
            grid[y][x] = b;
        }
    grid[0][1]->interactable = false;
    // Gives one frame with the key down and one with it up, so that the next call counts as a new
    // press.
    auto key = [&](const char* k) {
        Input::BeginFrame();
        Input::SetKey(k, true);
        Loop::Frame(1.0 / 60.0);
        Input::BeginFrame();
        Input::SetKey(k, false);
        Loop::Frame(1.0 / 60.0);
    };
    StepFrames(1);
    key("Down"); // the first press focuses the top-left button
    EXPECT_EQ(UiSystem::focused(), grid[0][0]);
    EXPECT_EQ(grid[0][0]->state(), ButtonState::Hover);
    key("Right"); // the disabled one is skipped: nothing to the right on this row but it
    EXPECT_EQ(UiSystem::focused(), grid[1][1]);
    key("Left");
    EXPECT_EQ(UiSystem::focused(), grid[1][0]);
    key("Up");
    EXPECT_EQ(UiSystem::focused(), grid[0][0]);
    key("Return");
    EXPECT_EQ(clicked, 0);
    // The game pad's stick moves it too.
    Input::BeginFrame();
    // -1 on this axis means down: from the top left button to the one below it.
    Input::SetAxis("JVertical", -1);
    Loop::Frame(1.0 / 60.0);
    // A frame with the stick at rest ends the push, so it counts as a single move.
    Input::SetAxis("JVertical", 0);
    Loop::Frame(1.0 / 60.0);
    EXPECT_EQ(UiSystem::focused(), grid[1][0]);
    Input::BeginFrame();
    Input::SetButton("Submit", true);
    Loop::Frame(1.0 / 60.0);
    // The focus is on the bottom left button, whose id is 1 * 2 + 0 = 2.
    EXPECT_EQ(clicked, 2);
}

TEST_F(WidgetsTest, WorldAnchorsFollowAProjectedPointAndHideBehindTheCamera) {
    UiRoot* root = MakeRoot();
    Widget* marker = Add<Widget>(root->gameObject(), "Marker");
    marker->sizeDelta = {40, 40};
    WorldAnchor* a = marker->gameObject()->AddComponent<WorldAnchor>();
    // Takes the camera's place with plain arithmetic and passes the depth through as z. The point
    // (10, -5, 50) lands at 640 + 100 = 740 and 360 - 50 = 310.
    a->projector = [](const Vector3& p) { return Vector3(640 + p.x * 10, 360 + p.y * 10, p.z); };
    a->worldPoint = Vector3(10, -5, 50);
    StepFrames(2);
    EXPECT_NEAR(marker->screenRect().center().x, 740, 0.01f);
    EXPECT_NEAR(marker->screenRect().center().y, 310, 0.01f);
    EXPECT_TRUE(marker->visible());
    // This point projects to the middle of the screen, so only its negative depth can be the
    // reason for hiding the marker.
    a->worldPoint = Vector3(0, 0, -20);
    StepFrames(2);
    EXPECT_FALSE(a->inFront());
    EXPECT_FALSE(marker->visible());
}

TEST_F(WidgetsTest, LocalisationFindsInactiveWidgetsAndSwapsFontsSpritesAndPictures) {
    UiRoot* root = MakeRoot();
    GameObject* hidden = GameObject::Create("Hidden Popup", root->gameObject());
    hidden->SetActive(false);
    Label* title = Add<Label>(hidden, "Title");
    title->text = "%sys_ok%";
    Button* ok = Add<Button>(hidden, "Ok");
    ok->spriteName = "button blue";
    ok->hoverSprite = "button blue";
    Sprite* flag = Add<Sprite>(root->gameObject(), "Flag");
    flag->spriteName = "flag en";
    TextureWidget* pic = Add<TextureWidget>(root->gameObject(), "Picture");
    pic->texture = Textures::Create("logo en", 4, 4);
    // The replacement is looked up by name, so it has to exist before the swap.
    Textures::Create("logo fa", 4, 4);
    StepFrames(1);
    auto labels = AllLabels();
    // Stops here if the list is empty, as the next line reads its first entry.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], title);
    EXPECT_EQ(AllSprites().size(), 2u); // the button counts as a sprite
    EXPECT_EQ(AllTextures().size(), 1u);
    // An entry without any faces is enough, since the swap only needs to find the name.
    Fonts::Register("Persian", {});
    EXPECT_TRUE(SwapFont(*title, "Persian"));
    EXPECT_EQ(title->font, "Persian");
    EXPECT_FALSE(SwapFont(*title, "No Such Font"));
    // A button has a sprite for each state, so the hover picture must change along with the normal
    // one.
    RenameSprite(*ok, "button green");
    EXPECT_EQ(ok->spriteName, "button green");
    EXPECT_EQ(ok->hoverSprite, "button green");
    RenameSprite(*flag, "flag fa");
    EXPECT_EQ(flag->spriteName, "flag fa");
    EXPECT_TRUE(SwapTexture(*pic, "logo fa"));
    EXPECT_EQ(pic->texture->name, "logo fa");
    title->text = "OK";
    EXPECT_EQ(title->text, "OK");
    // The textures are kept for the whole process, so the two made here are removed before the
    // next test.
    Textures::Clear();
}

} // namespace
