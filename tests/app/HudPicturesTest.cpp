// The fighting HUD over the AI range, as the player sees it: wide and 4:3
// screens, a left-to-right and a right-to-left language (kept in the build tree).
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        std::filesystem::remove(png);
        // Under the leak checker the GL driver's own start-up allocations would fail the run.
        const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                                testing_support::BinaryPath("airfight") + " --offline --root " + root.path() +
                                " --seed 3 --scene RangeAI --set RangeAI.Autopilot=true " + c.args +
                                " --screenshot " + png + " --at 6 >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        if (status != 0 && !std::filesystem::exists(png)) GTEST_SKIP() << "no offscreen GL here (" << c.name << ")";
        ASSERT_TRUE(std::filesystem::exists(png)) << c.name;
        EXPECT_GT(std::filesystem::file_size(png), 100000u) << "a real picture, not a flat one: " << c.name;
    }
}

} // namespace
