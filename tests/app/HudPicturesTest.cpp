// The fighting HUD over the AI range, as the player sees it: wide and 4:3
// screens, a left-to-right and a right-to-left language (kept in the build tree).
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

TEST(HudPicturesTest, TheRangeFightWithItsHudIsPictured) {
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/hud";
    std::filesystem::create_directories(outDir);
    struct Case {
        const char* name;
        const char* args;
    };
    const Case cases[] = {{"hud-en-16x9.png", "--width 1280 --height 720"},
                          {"hud-en-4x3.png", "--width 1024 --height 768"},
                          {"hud-fa-16x9.png", "--width 1280 --height 720 --set GameDic.EnumStoreSet=CafeBazaar"},
                          {"hud-fa-4x3.png", "--width 1024 --height 768 --set GameDic.EnumStoreSet=CafeBazaar"}};
    for (const Case& c : cases) {
        testing_support::TempDir root;
        const std::string png = outDir + "/" + c.name;
        const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
            "--offline --root " + root.path() + " --seed 3 --scene RangeAI --set RangeAI.Autopilot=true " + c.args +
                " --at 6",
            png);
        if (shot.noGl) GTEST_SKIP() << "no offscreen GL here (" << c.name << ")";
        ASSERT_TRUE(shot.written) << c.name;
        EXPECT_GT(shot.size, 100000u) << "a real picture, not a flat one: " << c.name;
    }
}

// The HUD of the matches against bots, flown by the autopilot: the team battle just after its
// first two kills (the feed and the list of kills), the naval battle after the player's first.
struct MatchHudPicture {
    const char* name;
    const char* args;
};

void PrintTo(const MatchHudPicture& c, std::ostream* os) { *os << c.name; }

class MatchHudPicturesTest : public testing::TestWithParam<MatchHudPicture> {};

TEST_P(MatchHudPicturesTest, IsPictured) {
    const MatchHudPicture& c = GetParam();
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/hud";
    std::filesystem::create_directories(outDir);
    testing_support::TempDir root;
    const std::string png = outDir + "/" + c.name + ".png";
    const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
        "--offline --root " + root.path() + " --tag tut_finished=1 --seed 7 " + c.args, png);
    if (shot.noGl) GTEST_SKIP() << "no offscreen GL here (" << c.name << ")";
    ASSERT_TRUE(shot.written) << c.name;
    EXPECT_GT(shot.size, 200000u) << "a frame of the fight: " << c.name;
}

#define AF_TEAM "--load 2#1 --bots 5 --autopilot --at 21 "
#define AF_NAVY "--load 4#15 --bots 5 --autopilot --at 66 "
#define AF_ENDLESS "--load 1#3 --autopilot --at 24 "
#define AF_TUTORIAL "--load 0#15#0 --autopilot --at 30 "
#define AF_WIDE "--width 1280 --height 720"
#define AF_SQUARE "--width 1024 --height 768"
#define AF_FA " --set GameDic.EnumStoreSet=CafeBazaar"
INSTANTIATE_TEST_SUITE_P(
    Matches, MatchHudPicturesTest,
    testing::Values(MatchHudPicture{"team-en-16x9", AF_TEAM AF_WIDE}, MatchHudPicture{"team-en-4x3", AF_TEAM AF_SQUARE},
                    MatchHudPicture{"team-fa-16x9", AF_TEAM AF_WIDE AF_FA},
                    MatchHudPicture{"team-fa-4x3", AF_TEAM AF_SQUARE AF_FA},
                    MatchHudPicture{"naval-en-16x9", AF_NAVY AF_WIDE}, MatchHudPicture{"naval-en-4x3", AF_NAVY AF_SQUARE},
                    MatchHudPicture{"naval-fa-16x9", AF_NAVY AF_WIDE AF_FA},
                    MatchHudPicture{"naval-fa-4x3", AF_NAVY AF_SQUARE AF_FA},
                    MatchHudPicture{"endless-en-16x9", AF_ENDLESS AF_WIDE},
                    MatchHudPicture{"endless-en-4x3", AF_ENDLESS AF_SQUARE},
                    MatchHudPicture{"endless-fa-16x9", AF_ENDLESS AF_WIDE AF_FA},
                    MatchHudPicture{"endless-fa-4x3", AF_ENDLESS AF_SQUARE AF_FA},
                    MatchHudPicture{"tutorial-en-16x9", AF_TUTORIAL AF_WIDE},
                    MatchHudPicture{"tutorial-en-4x3", AF_TUTORIAL AF_SQUARE},
                    MatchHudPicture{"tutorial-fa-16x9", AF_TUTORIAL AF_WIDE AF_FA},
                    MatchHudPicture{"tutorial-fa-4x3", AF_TUTORIAL AF_SQUARE AF_FA},
                    // The results of the team battle against bots (seed 4 ends it by 431 s): both sides' table.
                    MatchHudPicture{"results-team-en", "--load 2#1 --bots 5 --autopilot --seed 4 --at 436.6 " AF_WIDE},
                    MatchHudPicture{"results-team-fa",
                                    "--load 2#1 --bots 5 --autopilot --seed 4 --at 436.6 " AF_SQUARE AF_FA},
                    // Left to fly straight on, the player's fighter runs low over a ridge, then out of the
                    // area: the two warnings, in Persian.
                    MatchHudPicture{"warning-low-fa", "--load 2#1 --bots 5 --seed 1 --at 52 " AF_WIDE AF_FA},
                    MatchHudPicture{"warning-outside-fa", "--load 2#1 --bots 5 --seed 1 --at 60 " AF_SQUARE AF_FA},
                    // The briefing of the team battle: its two teams side by side.
                    MatchHudPicture{"briefing-team-en", "--load 2#1 --bots 5 --at 8.5 " AF_WIDE},
                    MatchHudPicture{"briefing-team-fa", "--load 2#1 --bots 5 --at 8.5 " AF_SQUARE AF_FA}),
    [](const testing::TestParamInfo<MatchHudPicture>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });
#undef AF_TEAM
#undef AF_NAVY
#undef AF_WIDE
#undef AF_SQUARE
#undef AF_FA

} // namespace
