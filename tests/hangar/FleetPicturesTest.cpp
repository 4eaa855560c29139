// Every fleet screen as the player sees it over the hangar, on a wide and a 4:3
// screen, in English and in Persian (kept in the build tree as PNGs).
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Screen {
    const char* name;
    const char* script;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class FleetPictures : public testing::TestWithParam<Screen> {};

TEST_P(FleetPictures, IsPicturedWideAndFourThreeInEnglishAndPersian) {
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/fleet";
    std::filesystem::create_directories(outDir);
    const struct {
        const char* suffix;
        const char* args;
    } variants[] = {{"en-16x9", "--width 1280 --height 720"},
                    {"en-4x3", "--width 1024 --height 768"},
                    {"fa-16x9", "--width 1280 --height 720 --set GameDic.EnumStoreSet=CafeBazaar"},
                    {"fa-4x3", "--width 1024 --height 768 --set GameDic.EnumStoreSet=CafeBazaar"}};
    for (const auto& v : variants) {
        testing_support::TempDir root;
        const std::string script = root.path() + "/script.txt";
        // The first start's daily reward opens over the hangar: it is closed first, so each screen is seen alone.
        std::ofstream(script) << "4.7 button Pause\n" << GetParam().script;
        const std::string png = outDir + "/" + GetParam().name + "-" + v.suffix + ".png";
        const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
            "--offline --root " + root.path() + " --seed 3 --tag tut_finished=1 --tag gdpr_consent=1 --script " +
                script + " " + v.args + " --at 9",
            png);
        if (shot.noGl) GTEST_SKIP() << "no offscreen GL here (" << png << ")";
        ASSERT_TRUE(shot.written) << png;
        EXPECT_GT(shot.size, 100000u) << "a real picture, not a flat one: " << png;
    }
}

// The hangar is home from about 4 s on; each script then opens its screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, FleetPictures,
    testing::Values(Screen{"fighters", "5 section AirPlanes\n"},
                    Screen{"fighters-buy", "5 section AirPlanes\n6.5 click AirPlanes/Bottom/Next\n"},
                    Screen{"fighters-locked",
                           "5 section AirPlanes\n6.5 click AirPlanes/Bottom/Next\n7 click AirPlanes/Bottom/Next\n"},
                    Screen{"new-fighter", "5 section BuyFighter 1\n"},
                    Screen{"upgrade", "5 section Upgrade\n"},
                    Screen{"weapons", "5 section Ammo\n6 click Ammo/Left/Rack2/Item1\n"},
                    Screen{"equipment", "5 section Equipments\n6 click Equipments/Left/Item3\n"},
                    Screen{"buy-packs", "5 section Ammo\n6 click Ammo/Right/Buy\n"},
                    Screen{"unlock-sooner",
                           "5 section Ammo\n6 click Ammo/Left/Rack1/Item2\n6.5 click Ammo/Right/Equip\n"},
                    Screen{"fighter-needed", "5 popup FighterNeeded 4\n"}),
    [](const testing::TestParamInfo<Screen>& i) {
        std::string n = i.param.name;
        for (char& c : n)
            if (c == '-') c = '_';
        return n;
    });

} // namespace
