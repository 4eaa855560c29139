// Layout: anchors to edges and centre at 4:3, 16:9 and 21:9, reference
// scaling, screen fractions, grouping objects, depth order.
#include "engine/Transform.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Checks where widgets land on screen, and whether and in what order they are drawn. A test builds
// a tree under the root from MakeRoot, sets anchors, offsets, sizes or transforms, and calls
// Layout with a screen size; a widget changed later is laid out again before its rectangle or
// visibility is read. Rectangles are in pixels with y growing upwards, so a bar along the top
// starts at the screen height minus its own height.
class LayoutTest : public testing_support::UiFixture {};

// The position is the lower left corner. EXPECT rather than ASSERT lets one call report each side
// that is off, and a hundredth of a pixel absorbs float rounding.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct Aspect {
    int width, height;
};

class AspectTest : public testing_support::UiFixture, public ::testing::WithParamInterface<Aspect> {};

TEST_P(AspectTest, EdgesAndCentreHoldAtEveryAspect) {
    const Aspect a = GetParam();
    UiRoot* root = MakeRoot();
    GameObject* r = root->gameObject();
    Widget* left = Add<Widget>(r, "Left");
    // The expected rectangles below show PinTo's rule: its point serves as anchor and pivot alike,
    // and the offset is in interface units. The right widget therefore starts 10 + 100 = 110 units
    // before the right edge.
    left->PinTo({0, 0.5f}, {10, 0});
    left->sizeDelta = {100, 50};
    Widget* right = Add<Widget>(r, "Right");
    right->PinTo({1, 0.5f}, {-10, 0});
    right->sizeDelta = {100, 50};
    Widget* centre = Add<Widget>(r, "Centre");
    centre->PinTo({0.5f, 0.5f});
    centre->sizeDelta = {200, 100};
    Widget* topBar = Add<Widget>(r, "Top");
    // Anchors spanning the full width make sizeDelta.x an addition to the parent's width, so 0
    // means exactly as wide. The pivot at y 1 hangs the 64 units down from the top edge.
    topBar->anchorMin = {0, 1};
    topBar->anchorMax = {1, 1};
    topBar->pivot = {0.5f, 1};
    topBar->sizeDelta = {0, 64};
    Widget* topRight = Add<Widget>(r, "Corner");
    topRight->PinTo({1, 1}, {-8, -8});
    topRight->sizeDelta = {40, 40};
    Layout(a.width, a.height);

    // Matched on height: one interface unit is height / 720 pixels whatever the width.
    const float s = static_cast<float>(a.height) / 720.0f;
    const float W = static_cast<float>(a.width), H = static_cast<float>(a.height);
    EXPECT_NEAR(root->scale(), s, 1e-5f);
    ExpectRect(left->screenRect(), 10 * s, H / 2 - 25 * s, 100 * s, 50 * s);
    // At 3440 by 1440 the scale is 2: x is 3440 - 220 = 3220, y is 720 - 50 = 670, and the size is
    // 200 by 100 pixels.
    ExpectRect(right->screenRect(), W - 110 * s, H / 2 - 25 * s, 100 * s, 50 * s);
    ExpectRect(centre->screenRect(), W / 2 - 100 * s, H / 2 - 50 * s, 200 * s, 100 * s);
    ExpectRect(topBar->screenRect(), 0, H - 64 * s, W, 64 * s);
    ExpectRect(topRight->screenRect(), W - 48 * s, H - 48 * s, 40 * s, 40 * s);
    // The left and right widgets never overlap, even on the narrowest screen.
    EXPECT_LT(left->screenRect().xMax(), right->screenRect().x);
}

INSTANTIATE_TEST_SUITE_P(Aspects, AspectTest,
                         ::testing::Values(Aspect{960, 720}, Aspect{1280, 720}, Aspect{1680, 720}, Aspect{2048, 1536},
                                           Aspect{2560, 1440}, Aspect{3440, 1440}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique; "960x720" satisfies both.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(LayoutTest, ExpandFitsTheWholeReferenceOnEveryScreen) {
    UiRoot* root = MakeRoot();
    root->scaleMode = UiRoot::ScaleMode::Expand;
    Widget* full = Add<Widget>(root->gameObject(), "Reference");
    full->PinTo({0.5f, 0.5f});
    // As large as the reference itself, so it stays inside the screen only when the scale fits
    // both directions.
    full->sizeDelta = {1280, 720};
    for (Aspect a : {Aspect{960, 720}, Aspect{1280, 720}, Aspect{1680, 720}}) {
        Layout(a.width, a.height);
        Rect r = full->screenRect();
        EXPECT_GE(r.x, -0.01f);
        EXPECT_GE(r.y, -0.01f);
        EXPECT_LE(r.xMax(), static_cast<float>(a.width) + 0.01f);
        EXPECT_LE(r.yMax(), static_cast<float>(a.height) + 0.01f);
    }
    // The loop ended on the widest screen, so the narrow one is laid out again before its scale is
    // read.
    Layout(960, 720);
    EXPECT_NEAR(root->scale(), 0.75f, 1e-5f); // 960 / 1280
}

TEST_F(LayoutTest, StretchedChildrenFollowTheirParentAndTransformsMoveThem) {
    UiRoot* root = MakeRoot();
    Panel* panel = Add<Panel>(root->gameObject(), "Panel");
    panel->PinTo({0, 0}, {100, 100});
    panel->sizeDelta = {400, 300};
    Widget* fill = Add<Widget>(panel->gameObject(), "Fill");
    // The order is left, bottom, right, top: x is 100 + 10, y is 100 + 20, the width 400 - 10 - 30
    // = 360 and the height 300 - 20 - 40 = 240.
    fill->Stretch(10, 20, 30, 40);
    Widget* moved = Add<Widget>(panel->gameObject(), "Moved");
    moved->PinTo({0, 0});
    moved->sizeDelta = {50, 50};
    moved->transform()->SetLocalPosition(Vector3(25, 5, 0));
    moved->transform()->SetLocalScale(Vector3(2, 2, 1));
    Layout(1280, 720);
    ExpectRect(fill->screenRect(), 110, 120, 360, 240);
    // The pivot sits at the corner: a scale of 2 grows the widget away from it.
    ExpectRect(moved->screenRect(), 125, 105, 100, 100);
    // Rotating the panel by 90 degrees turns its children with it.
    panel->pivot = {0, 0};
    panel->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
    Layout(1280, 720);
    // Inside the panel the child spans x 10 to 370 and y 20 to 260. A quarter turn maps (x, y) to
    // (-y, x), giving x -260 to -20 and y 10 to 370; adding the panel's 100 and swapping width
    // with height yields this rectangle.
    ExpectRect(fill->screenRect(), 100 - 260, 110, 240, 360);
}

TEST_F(LayoutTest, PlainObjectsGroupWidgetsAndInactiveOnesDropOut) {
    UiRoot* root = MakeRoot();
    GameObject* group = GameObject::Create("Group", root->gameObject());
    // The group carries no Widget, so the child anchors to the root's rectangle and the group only
    // shifts it by its local position.
    group->transform()->SetLocalPosition(Vector3(300, 0, 0));
    Widget* w = Add<Widget>(group, "Child");
    w->PinTo({0, 0});
    w->sizeDelta = {10, 10};
    Layout(1280, 720);
    ExpectRect(w->screenRect(), 300, 0, 10, 10);
    EXPECT_TRUE(w->visible());
    group->SetActive(false);
    Layout(1280, 720);
    EXPECT_FALSE(w->laidOut());
    EXPECT_FALSE(w->visible());
}

TEST_F(LayoutTest, ScreenFractionsAndAlphaMultiplyDownTheTree) {
    UiRoot* root = MakeRoot();
    Panel* panel = Add<Panel>(root->gameObject(), "Panel");
    panel->PinTo({0, 0}, {200, 100});
    panel->sizeDelta = {300, 300};
    panel->alpha = 0.5f;
    Widget* marker = Add<Widget>(panel->gameObject(), "Marker");
    marker->sizeDelta = {20, 20};
    marker->alpha = 0.5f;
    // The fraction is of the screen, not of the panel: 0.25 * 1280 = 320 and 0.75 * 720 = 540,
    // although the panel starts at (200, 100).
    marker->SetScreenFraction({0.25f, 0.75f});
    Layout(1280, 720);
    EXPECT_NEAR(marker->screenRect().center().x, 320, 0.01f);
    EXPECT_NEAR(marker->screenRect().center().y, 540, 0.01f);
    EXPECT_NEAR(marker->finalAlpha(), 0.25f, 1e-6f);
    // Off screen: laid out, but clipped away.
    marker->SetScreenFraction({-1, -1});
    Layout(1280, 720);
    EXPECT_TRUE(marker->laidOut());
    EXPECT_FALSE(marker->visible());
}

TEST_F(LayoutTest, DepthOrdersSiblingsAndRootsOrderByTheirSortOrder) {
    UiRoot* root = MakeRoot();
    Widget* a = Add<Widget>(root->gameObject(), "A");
    Widget* b = Add<Widget>(root->gameObject(), "B");
    Widget* c = Add<Widget>(root->gameObject(), "C");
    a->depth = 5;
    c->depth = -1;
    Layout(1280, 720);
    const auto& order = root->drawOrder();
    // One entry more than the three widgets, which begin at index 1. B keeps its default depth and
    // must fall between -1 and 5.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], c);
    EXPECT_EQ(order[2], b);
    EXPECT_EQ(order[3], a);
    UiRoot* over = MakeRoot("Over");
    over->sortOrder = 10;
    root->sortOrder = 20;
    // The second root was made later but has the lower sortOrder, so it must come first.
    auto all = UiRoot::All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], over);
}

TEST_F(LayoutTest, ClippingPanelsHideWhatFallsOutside) {
    UiRoot* root = MakeRoot();
    Panel* clip = Add<Panel>(root->gameObject(), "Clip");
    clip->clipping = true;
    clip->PinTo({0, 0}, {100, 100});
    clip->sizeDelta = {100, 100};
    Widget* inside = Add<Widget>(clip->gameObject(), "Inside");
    inside->PinTo({0, 0}, {10, 10});
    inside->sizeDelta = {10, 10};
    Widget* outside = Add<Widget>(clip->gameObject(), "Outside");
    // Starts at x 100 + 150 = 250, past the panel's right edge at 200.
    outside->PinTo({0, 0}, {150, 10});
    outside->sizeDelta = {10, 10};
    Layout(1280, 720);
    EXPECT_TRUE(inside->visible());
    EXPECT_FALSE(outside->visible());
    ExpectRect(inside->clipRect(), 100, 100, 100, 100);
}

TEST_F(LayoutTest, SetWidthKeepsPixelWidthsUnderStretchedAnchors) {
    UiRoot* root = MakeRoot();
    Widget* bar = Add<Widget>(root->gameObject(), "Bar");
    bar->anchorMin = {0, 0.5f};
    bar->anchorMax = {0.5f, 0.5f};
    bar->pivot = {0, 0.5f};
    Layout(1280, 720);
    // The anchors already give half of 1280, that is 640, so reaching 800 has to leave a
    // sizeDelta.x of 160 and not 800.
    bar->SetWidth(1600 * 0.25f + 400);
    Layout(1280, 720);
    EXPECT_NEAR(bar->width(), 800, 0.01f);
}

} // namespace
