// Scroll views: dragging with clamping at both ends, momentum after the
// release, the wheel, scrolling to a value, the scroll bar, and buttons
// inside the list that lose their press to a drag.
#include "engine/ui/ScrollView.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

class ScrollViewTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiRoot* root = MakeRoot();
        view = Add<ScrollView>(root->gameObject(), "List");
        view->PinTo({0, 0}, {100, 100});
        view->sizeDelta = {300, 400};
        Widget* content = Add<Widget>(view->gameObject(), "Content");
        view->content = content;
        for (int i = 0; i < 20; ++i) {
            Button* row = Add<Button>(content->gameObject(), "Row " + std::to_string(i));
            row->anchorMin = {0, 1};
            row->anchorMax = {1, 1};
            row->pivot = {0.5f, 1};
            row->sizeDelta = {0, 100};
            row->anchoredPosition = {0, -100.0f * static_cast<float>(i)};
            rows.push_back(row);
        }
        bar = Add<ScrollBar>(root->gameObject(), "Bar");
        bar->PinTo({0, 0}, {400, 100});
        bar->sizeDelta = {20, 400};
        view->SetScrollBar(bar);
        StepFrames(2);
    }
    void Drag(Vector2 from, Vector2 to, int steps) {
        Touch(from, TouchPhase::Began);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Touch({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, TouchPhase::Moved);
        }
    }
    ScrollView* view = nullptr;
    ScrollBar* bar = nullptr;
    std::vector<Button*> rows;
};

TEST_F(ScrollViewTest, ContentSizeFollowsTheRowsAndTheBarShowsTheShare) {
    EXPECT_NEAR(view->content->sizeDelta.y, 2000, 0.5f);
    EXPECT_NEAR(view->maxOffset(), 1600, 0.5f);
    EXPECT_NEAR(bar->size, 0.2f, 1e-4f);
    EXPECT_NEAR(bar->value, 0.0f, 1e-6f);
    // The first rows are in view, the later ones clipped away.
    EXPECT_TRUE(rows[0]->visible());
    EXPECT_FALSE(rows[10]->visible());
}

TEST_F(ScrollViewTest, ScrollToAValueAndClampAtBothEnds) {
    view->SetScrollValue(1.0f);
    StepFrames(1);
    EXPECT_NEAR(view->offset(), 1600, 0.5f);
    EXPECT_TRUE(rows[19]->visible());
    EXPECT_NEAR(rows[19]->screenRect().y, 100, 0.5f); // the last row rests on the bottom edge
    view->SetScrollValue(0.5f);
    EXPECT_NEAR(view->offset(), 800, 0.5f);
    view->SetScrollValue(7.0f);
    EXPECT_NEAR(view->scrollValue(), 1.0f, 1e-6f);
    view->SetScrollValue(-3.0f);
    EXPECT_NEAR(view->scrollValue(), 0.0f, 1e-6f);
    // Dragging down at the top cannot pull past it.
    Drag({250, 300}, {250, 100}, 10);
    Touch({250, 100}, TouchPhase::Ended);
    StepFrames(30);
    EXPECT_NEAR(view->offset(), 0, 1e-3f);
    // A long drag up stops at the end.
    for (int k = 0; k < 3; ++k) {
        Drag({250, 110}, {250, 490}, 5);
        Touch({250, 490}, TouchPhase::Ended);
        StepFrames(120);
    }
    EXPECT_NEAR(view->offset(), 1600, 1e-3f);
    EXPECT_EQ(view->velocity(), 0.0f);
}

TEST_F(ScrollViewTest, DragMovesTheContentAndMomentumCarriesOnThenStops) {
    Drag({250, 200}, {250, 320}, 6); // 20 px a frame upwards
    EXPECT_TRUE(view->dragging());
    const float atRelease = view->offset();
    EXPECT_NEAR(atRelease, 120, 1.0f);
    Touch({250, 320}, TouchPhase::Ended);
    EXPECT_FALSE(view->dragging());
    EXPECT_GT(view->velocity(), 500.0f); // about 1200 units per second
    StepFrames(10);
    const float coasting = view->offset();
    EXPECT_GT(coasting, atRelease + 50);
    StepFrames(600);
    EXPECT_EQ(view->velocity(), 0.0f);
    const float rest = view->offset();
    StepFrames(10);
    EXPECT_FLOAT_EQ(view->offset(), rest);
    // It slowed down: the glide is far shorter than at full speed for ten seconds.
    EXPECT_LT(rest, atRelease + 1200.0f);
    EXPECT_NEAR(bar->value, view->scrollValue(), 1e-4f);
}

TEST_F(ScrollViewTest, ADragTakesThePressFromAButtonInTheList) {
    int clicks = 0, releases = 0;
    rows[1]->onClick.AddListener([&](const PointerEvent&) { ++clicks; });
    rows[1]->onRelease.AddListener([&](const PointerEvent&) { ++releases; });
    Touch({250, 350}, TouchPhase::Began); // row 1 spans 300..400 on screen
    EXPECT_TRUE(rows[1]->isPressed());
    Touch({250, 353}, TouchPhase::Moved); // under the threshold: still the button's
    EXPECT_TRUE(rows[1]->isPressed());
    Touch({250, 380}, TouchPhase::Moved);
    EXPECT_FALSE(rows[1]->isPressed());
    EXPECT_EQ(releases, 1);
    Touch({250, 380}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 0);
    // A plain tap still clicks.
    view->SetScrollValue(0);
    StepFrames(1);
    Touch({250, 350}, TouchPhase::Began);
    Touch({250, 350}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, TheWheelScrollsWhatIsUnderTheMouse) {
    Input::SetMousePosition({250, 300});
    Input::AddMouseScroll(-2);
    Loop::Frame(1.0 / 60.0);
    EXPECT_NEAR(view->offset(), 120, 0.5f);
    Input::BeginFrame();
    Input::SetMousePosition({900, 300}); // off the list
    Input::AddMouseScroll(-2);
    Loop::Frame(1.0 / 60.0);
    EXPECT_NEAR(view->offset(), 120, 0.5f);
}

TEST_F(ScrollViewTest, DraggingTheBarScrollsTheList) {
    Touch({410, 495}, TouchPhase::Began); // on the thumb at the top
    Touch({410, 255}, TouchPhase::Moved);  // halfway down the free travel
    Touch({410, 255}, TouchPhase::Ended);
    EXPECT_NEAR(view->scrollValue(), 0.75f, 0.02f);
    EXPECT_NEAR(bar->value, view->scrollValue(), 1e-4f);
}

} // namespace
