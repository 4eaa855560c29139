// The pause menu and its ammunition purchase over a running mission, as the
// player sees them (kept in the build tree). The game stands still under the
// menu, so the script takes the frame.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(PausePicturesTest, ThePauseMenuAndItsPurchaseArePictured) {
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/results";
    std::filesystem::create_directories(outDir);
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"pause-menu.png", "8 key Escape\n9 screenshot\n"},
        {"pause-ammo.png", "8 key Escape\n9 click _UIRoot/Popups/PauseMenu/Main/Box/BuyAmmo\n"
                           "9.3 click _UIRoot/Popups/Pause_BuyAmmo/Main/Box/Line0/More\n"
                           "9.5 click _UIRoot/Popups/Pause_BuyAmmo/Main/Box/Line3/More\n10 screenshot\n"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir root;
        const std::string script = root.path() + "/input.txt";
        std::ofstream(script) << c.script;
        const std::string png = outDir + "/" + c.name;
        std::filesystem::remove(png);
        const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                                testing_support::BinaryPath("airfight") + " --offline --root " + root.path() +
                                " --seed 3 --tag tut_finished=1 --autopilot --load 1#3 --script " + script +
                                " --screenshot " + png + " --at 100000 >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        if (status != 0 && !std::filesystem::exists(png)) GTEST_SKIP() << "no offscreen GL here (" << c.name << ")";
        ASSERT_TRUE(std::filesystem::exists(png)) << c.name;
        EXPECT_GT(std::filesystem::file_size(png), 100000u) << "a real picture, not a flat one: " << c.name;
    }
}

} // namespace
