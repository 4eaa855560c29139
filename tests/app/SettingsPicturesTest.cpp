// The profile and settings section, its bindings page, the rating request,
// the privacy consent and the free hangar camera, as the player sees them (kept in the
// build tree), at 16:9 and 4:3, in English and in Persian.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(SettingsPicturesTest, TheProfileSettingsBindingsRatingConsentAndFreeCameraScreensArePictured) {
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/settings";
    std::filesystem::create_directories(outDir);
    struct Screen {
        const char* name;
        const char* script; // the hangar is up at about 4.2 s
    };
    const Screen screens[] = {
        {"profile", "5 click _UIRoot/TopBar/Player/Avatar\n6.5 screenshot\n"},
        {"settings", "5 click _UIRoot/TopBar/Setting\n6.5 screenshot\n"},
        {"rebind",
         "5 click _UIRoot/TopBar/Setting\n6 click _UIRoot/Sections/Profile/Main/contSetting/Column0/Rebind\n"
         "6.6 screenshot\n"},
        {"rebind-wait",
         "5 click _UIRoot/TopBar/Setting\n6 click _UIRoot/Sections/Profile/Main/contSetting/Column0/Rebind\n"
         "6.3 click _UIRoot/Sections/Profile/Main/contRebind/Line4/Change\n6.6 screenshot\n"},
        {"rateus", "5 popup RateUs\n6 screenshot\n"},
        {"privacy", "5 popup PrivacyPolicy\n6 screenshot\n"},
        {"freecam", "5 section FreeHangarCam\n6.5 screenshot\n"},
    };
    struct Shape {
        const char* name;
        const char* args;
    };
    const Shape shapes[] = {
        {"en-16x9", "--width 1280 --height 720 --tag gdpr_consent=1"},
        {"en-4x3", "--width 1024 --height 768 --tag gdpr_consent=1"},
        {"fa-16x9", "--width 1280 --height 720 --tag gdpr_consent=1 --set GameDic.EnumStoreSet=CafeBazaar"},
        {"fa-4x3", "--width 1024 --height 768 --tag gdpr_consent=1 --set GameDic.EnumStoreSet=CafeBazaar"}};
    for (const Screen& s : screens) {
        for (const Shape& shape : shapes) {
            testing_support::TempDir root;
            const std::string script = root.path() + "/script.txt";
            // The first start's daily reward opens over the hangar: it is closed first, so each screen is
            // seen alone.
            std::ofstream(script) << "4.7 button Pause\n" << s.script;
            const std::string png = outDir + "/" + s.name + "-" + shape.name + ".png";
            const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
                "--offline --root " + root.path() + " --seed 3 --tag tut_finished=1 " + shape.args +
                    " --script " + script + " --at 100000",
                png);
            if (shot.noGl) GTEST_SKIP() << "no offscreen GL here (" << png << ")";
            ASSERT_TRUE(shot.written) << png;
            EXPECT_GT(shot.size, 100000u) << "a real picture, not a flat one: " << png;
        }
    }
}

} // namespace
