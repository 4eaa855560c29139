// The pause menu, its ammunition purchase and its settings over a running
// mission, as the player sees them (kept in the build tree), at 16:9 and 4:3,
// in English and in Persian. The game stands still under the menu, so the
// script takes the frame.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(PausePicturesTest, ThePauseMenuItsPurchaseAndItsSettingsArePictured) {
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/results";
    std::filesystem::create_directories(outDir);
    struct Case {
        const char* name;
        const char* script; // the mission's opening titles are over at about 13 s
    };
    const Case cases[] = {
        {"pause-menu", "14 key Escape\n15 screenshot\n"},
        {"pause-ammo", "14 key Escape\n15 click _UIRoot/Popups/PauseMenu/Main/Box/BuyAmmo\n"
                       "15.3 click _UIRoot/Popups/Pause_BuyAmmo/Main/Box/Line0/More\n"
                       "15.5 click _UIRoot/Popups/Pause_BuyAmmo/Main/Box/Line3/More\n16 screenshot\n"},
        {"pause-setting",
         "14 key Escape\n15 click _UIRoot/Popups/PauseMenu/Main/Box/Setting\n"
         "15.3 click _UIRoot/Popups/Pause_Setting/Main/Box/Column1/Row0/Less\n"
         "15.5 click _UIRoot/Popups/Pause_Setting/Main/Box/Column0/InvertPitch\n16 screenshot\n"},
    };
    struct Shape {
        const char* name;
        const char* args;
    };
    const Shape shapes[] = {{"en-16x9", "--width 1280 --height 720"},
                            {"en-4x3", "--width 1024 --height 768"},
                            {"fa-16x9", "--width 1280 --height 720 --set GameDic.EnumStoreSet=CafeBazaar"},
                            {"fa-4x3", "--width 1024 --height 768 --set GameDic.EnumStoreSet=CafeBazaar"}};
    for (const Case& c : cases) {
        for (const Shape& shape : shapes) {
            testing_support::TempDir root;
            const std::string script = root.path() + "/script.txt";
            std::ofstream(script) << c.script;
            const std::string png = outDir + "/" + c.name + "-" + shape.name + ".png";
            const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
                "--offline --root " + root.path() + " --seed 3 --tag tut_finished=1 " + shape.args +
                    " --autopilot --load 1#3 --script " + script + " --at 100000",
                png);
            if (shot.noGl) GTEST_SKIP() << "no offscreen GL here (" << png << ")";
            ASSERT_TRUE(shot.written) << png;
            EXPECT_GT(shot.size, 100000u) << "a real picture, not a flat one: " << png;
        }
    }
}

} // namespace
