// The test range driven by its script: headless with a trace, and one picture
// through the real renderer offscreen (kept in the build tree).
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace {

std::string RangeScript() {
    const char* src = std::getenv("AIRFIGHT_SOURCE_DIR");
    return std::string(src ? src : ".") + "/data/scripts/range.txt";
}

TEST(RangeRunTest, TheScriptSettlesTheSpeedLocksAndKillsWithAMissileTheSameWayEveryTime) {
    testing_support::TempDir root;
    const std::string args = "--root " + root.path() + " --offline --scene Range --script " + RangeScript() +
                             " --trace flight,range --max-seconds 12 --seed 7";
    testing_support::GameRun a = testing_support::RunHeadlessGame(args);
    testing_support::GameRun b = testing_support::RunHeadlessGame(args);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    // Under the brake the speed settles on a fifth of cruise, and climbs again once it is let go.
    EXPECT_TRUE(std::regex_search(a.out, std::regex(R"(t=5\.033 \[flight\] speed=4\.9\d normal=25\.00)"))) << a.out;
    EXPECT_TRUE(std::regex_search(a.out, std::regex(R"(t=8\.033 \[flight\] speed=19\.\d\d)"))) << a.out;
    const size_t lock = a.out.find("[range] lock complete on Air Dummy 0");
    const size_t fired = a.out.find("[range] missile fired guided at Air Dummy 0");
    const size_t kill = a.out.find("[range] kill Air Dummy 0 by player missile");
    ASSERT_NE(lock, std::string::npos) << a.out;
    ASSERT_NE(fired, std::string::npos) << a.out;
    ASSERT_NE(kill, std::string::npos) << a.out;
    EXPECT_LT(lock, fired);
    EXPECT_LT(fired, kill);
    EXPECT_NE(a.out.find("[range] bomb dropped"), std::string::npos);
}

TEST(RangeRunTest, TheOffscreenPictureOfTheFightIsWritten) {
    const std::filesystem::path out = std::filesystem::path(AIRFIGHT_TEST_OUTPUT_DIR) / "range.png";
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    testing_support::TempDir root;
    // Under the leak checker the GL driver's own start-up allocations would fail the run; they are not the game's.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                            testing_support::BinaryPath("airfight") + " --root " +
                            root.path() + " --offline --scene Range --script " + RangeScript() +
                            " --screenshot " + out.string() + " --at 10.2 >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 2) GTEST_SKIP() << "offscreen GL is not available here; the range picture is skipped";
    ASSERT_EQ(code, 0);
    std::ifstream png(out, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(out), 100000u); // a whole frame of terrain and sky, not a blank
}

} // namespace
