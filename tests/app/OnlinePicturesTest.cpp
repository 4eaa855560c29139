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
    // Not input.txt: in the data folder that name is the player's key bindings.
    const std::string script = root.path() + "/script.txt";
    std::ofstream(script) << "9 screenshot\n";
    const std::string png = outDir + "/online-search.png";
    // Port 1 on loopback: nothing listens, the link keeps trying.
    const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
        "--offline --root " + root.path() +
            " --seed 3 --tag tut_finished=1 --online 2 --set RealtimeManager.ServerAddress=127.0.0.1:1 --script " +
            script + " --at 100000",
        png);
    if (shot.noGl) GTEST_SKIP() << "no offscreen GL here";
    ASSERT_TRUE(shot.written);
    EXPECT_GT(shot.size, 100000u) << "a real picture, not a flat one";
}

} // namespace
