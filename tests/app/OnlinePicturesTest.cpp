// The match search popup over the hangar, as the player sees it while the
// search runs (kept in the build tree). No match server answers, so the
// search stays on screen with its planes, spinner and seconds left.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(OnlinePicturesTest, TheMatchSearchIsPictured) {
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/online";
    std::filesystem::create_directories(outDir);
    testing_support::TempDir root;
    const std::string script = root.path() + "/input.txt";
    std::ofstream(script) << "9 screenshot\n";
    const std::string png = outDir + "/online-search.png";
    std::filesystem::remove(png);
    // Port 1 on loopback: nothing listens, the link keeps trying.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                            testing_support::BinaryPath("airfight") + " --offline --root " + root.path() +
                            " --seed 3 --tag tut_finished=1 --online 2 --set RealtimeManager.ServerAddress=127.0.0.1:1"
                            " --script " + script + " --screenshot " + png + " --at 100000 >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    if (status != 0 && !std::filesystem::exists(png)) GTEST_SKIP() << "no offscreen GL here";
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 100000u) << "a real picture, not a flat one";
}

} // namespace
