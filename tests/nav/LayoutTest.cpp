/*
 * Lays out the real top bar, home screen and exit popup at four screen sizes, checks that their
 * parts fit without overlapping, and clicks buttons by widget path. SetUp enters Home, waits for
 * the fades and only then runs the layout, so the rectangles describe the finished screen. A test
 * that moves to another screen lays out again before it measures or clicks, since the earlier
 * rectangles belong to the earlier screen. The UI system is static and is reset after each test.
 */
#include "tests/nav/NavTestSupport.h"

#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "ui/GUITop.h"
#include "ui/WidgetExit.h"
#include "ui/WidgetHome.h"

#include <string>
#include <vector>

using namespace navtest;
using engine::ui::Rect;
using engine::ui::UiSystem;
using engine::ui::Widget;

struct ScreenShape {
    const char* name;
    int width, height;
};

void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.name; }

// Home, the top bar and the exit popup are the real widgets. The two probes only stand where
// Home's buttons lead, so a test can see that a click arrived.
class GuiLayout : public LayerFixture, public ::testing::WithParamInterface<ScreenShape> {
protected:
    ProbeScreen* airPlanes = nullptr;
    ProbeScreen* operations = nullptr;

    void SetUp() override {
        LayerFixture::SetUp();
        BuildLayer([this](engine::GameObject* root) {
            // Home is given as the back section, which the top bar's Back button relies on in the
            // click test.
            airPlanes = AddProbeSection(root, SECTION::AirPlanes, SECTION::Home);
            operations = AddProbePopup(root, POPUP::Operations);
        });
        // The bar is switched on before the layout below so that it is measured along with Home.
        nav->TopWidget->gameObject()->SetActive(true);
        GUIManager::GoToSection(SECTION::Home, "");
        Settle();
        UiSystem::LayoutAll(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        UiSystem::Reset();
        LayerFixture::TearDown();
    }

    // Leading parents may be left out: "Home/Left" finds what the dump lists under
    // "_UIRoot/Sections/Home/Left". A missing widget records a failure and returns null, because a
    // fatal assertion cannot be used in a function that returns a value.
    static Widget* At(const std::string& path) {
        Widget* w = UiSystem::FindByPath(path);
        EXPECT_NE(w, nullptr) << path;
        return w;
    }
    Rect ScreenRect() const {
        return Rect(0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    }
    void ExpectOnScreen(const std::vector<std::string>& paths) {
        const Rect screen = ScreenRect();
        for (const auto& p : paths) {
            Widget* w = At(p);
            if (!w) continue;
            const Rect r = w->screenRect();
            // A widget the layout never reached could still hold a rectangle that happens to fit,
            // so being laid out is checked on its own.
            EXPECT_TRUE(w->laidOut()) << p;
            // Half a unit is allowed for rounding: on a screen 1280 wide, a right edge at 1280.5
            // still passes.
            EXPECT_GE(r.xMin(), screen.xMin() - 0.5f) << p;
            EXPECT_GE(r.yMin(), screen.yMin() - 0.5f) << p;
            EXPECT_LE(r.xMax(), screen.xMax() + 0.5f) << p;
            EXPECT_LE(r.yMax(), screen.yMax() + 0.5f) << p;
        }
    }
    // Compares each pair once; the six top bar groups give 15 pairs. A missing widget is skipped
    // here, as At has already reported it.
    void ExpectApart(const std::vector<std::string>& paths) {
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j) {
                Widget* a = At(paths[i]);
                Widget* b = At(paths[j]);
                if (!a || !b) continue;
                const Rect overlap = Rect::Intersect(a->screenRect(), b->screenRect());
                EXPECT_TRUE(overlap.empty()) << paths[i] << " overlaps " << paths[j];
            }
    }
};

// At home the settings button holds the corner that Back takes elsewhere.
const std::vector<std::string> kTopBar = {"TopBar/Setting", "TopBar/Player", "TopBar/Trophy",
                                          "TopBar/Gold",  "TopBar/Money",  "TopBar/Energy"};
const std::vector<std::string> kHome = {"Home/Left",           "Home/Right",        "Home/Bottom/Support",
                                        "Home/Bottom/AntiMissile", "Home/Bottom/OurGames", "Home/Bottom/Privacy",
                                        "Home/Bottom/Start"};

TEST_P(GuiLayout, TopBarGroupsFitSideBySide) {
    ExpectOnScreen(kTopBar);
    ExpectApart(kTopBar);
    // The bar spans the top edge.
    const Rect bar = At("_UIRoot/TopBar")->screenRect();
    // y grows upward, so the top edge of the screen lies at its full height and not at 0.
    EXPECT_NEAR(bar.yMax(), static_cast<float>(GetParam().height), 0.5f);
    EXPECT_NEAR(bar.width, static_cast<float>(GetParam().width), 0.5f);
}

TEST_P(GuiLayout, HomeGroupsFitBelowTheTopBar) {
    ExpectOnScreen(kHome);
    ExpectApart({"Home/Left", "Home/Right", "Home/Bottom/Support", "Home/Bottom/AntiMissile", "Home/Bottom/OurGames",
                 "Home/Bottom/Privacy", "Home/Bottom/Start", "_UIRoot/TopBar"});
    // Only the named rectangles are compared above, so a box reaching out of its column would go
    // unnoticed. The two column boxes are therefore tested against the bottom row themselves.
    for (const char* column : {"Home/Left/Equipment", "Home/Right/Ranking"})
        ExpectApart({column, "Home/Bottom/Start", "Home/Bottom/Support", "Home/Bottom/OurGames"});
}

TEST_P(GuiLayout, ScriptedClicksReachTheScreens) {
    std::string error;
    ASSERT_TRUE(UiSystem::Click(At("Home/Left/Fighters"), error)) << error;
    Settle();
    EXPECT_TRUE(airPlanes->Shown());
    // Back from the top bar's button.
    UiSystem::LayoutAll(GetParam().width, GetParam().height);
    ASSERT_TRUE(UiSystem::Click(At("TopBar/Back"), error)) << error;
    Settle();
    EXPECT_EQ(GUIManager::CurrentSection, SECTION::Home);

    UiSystem::LayoutAll(GetParam().width, GetParam().height);
    ASSERT_TRUE(UiSystem::Click(At("Home/Bottom/Start"), error)) << error;
    Settle();
    EXPECT_TRUE(operations->Shown());
}

TEST_P(GuiLayout, ExitPopupCoversTheScreenAndItsButtonsWork) {
    // From Home, Back opens the exit popup, which is how it gets on screen here.
    GUIManager::GoBacK();
    Settle();
    UiSystem::LayoutAll(GetParam().width, GetParam().height);
    ExpectOnScreen({"Exit/Main/Box"});
    const Rect box = At("Exit/Main/Box")->screenRect();
    EXPECT_NEAR(box.center().x, static_cast<float>(GetParam().width) / 2, 1.0f);
    // The backdrop takes presses meant for the home screen under it.
    Widget* start = At("Home/Bottom/Start");
    // The start button keeps its rectangle while covered, so its centre is a fair point to probe.
    // Whatever is hit there must not be the button.
    EXPECT_NE(UiSystem::HitTest(start->screenRect().center()), start);

    std::string error;
    ASSERT_TRUE(UiSystem::Click(At("Exit/Main/Box/Stay"), error)) << error;
    Settle();
    // The object itself must be off: a popup faded out but left active could go on catching
    // presses.
    EXPECT_FALSE(GUIManager::Popup<WidgetExit>()->gameObject()->activeSelf());
}

TEST_P(GuiLayout, DumpShowsTheHomeScreen) {
    const std::string dump = UiSystem::Dump();
    for (const char* path : {"_UIRoot/Sections/Home/Left/Fighters", "_UIRoot/TopBar/Gold/Amount",
                             // The reward is due here: the box says so instead of counting down.
                             "_UIRoot/Sections/Home/Right/DailyReward/Ready"})
        EXPECT_NE(dump.find(path), std::string::npos) << path;
    EXPECT_EQ(dump.find("_UIRoot/Sections/SplashScreen"), std::string::npos) << "hidden screens are not drawn";
}

// The widths run from 1.33 to 2.33 times the height. The tablet is the tightest side by side, and
// the small phone has the least room in all.
INSTANTIATE_TEST_SUITE_P(Shapes, GuiLayout,
                         ::testing::Values(ScreenShape{"Wide16x9", 1280, 720}, ScreenShape{"Tablet4x3", 1024, 768},
                                           ScreenShape{"Phone21x9", 2520, 1080},
                                           ScreenShape{"SmallPhone16x9", 854, 480}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });
