// Runs the built game headless as a separate process, the way tests and bots do.
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct RunResult {
    std::string out;
    int status = -1;
};

RunResult RunGame(const std::string& args) {
    const char* bin = std::getenv("AIRFIGHT_BIN_DIR");
    std::string cmd = std::string(bin ? bin : "build/bin") + "/airfight --headless " + args + " 2>/dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    r.status = pclose(p);
    return r;
}

} // namespace

TEST(HeadlessRunTest, FiveSecondsAreThreeHundredFramesAndTwoHundredFiftySteps) {
    testing_support::TempDir root;
    RunResult r = RunGame("--root " + root.path() + " --max-seconds 5 --trace time");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("t=5.000 [time] frames=300 fixed_steps=250"), std::string::npos) << r.out;
}

TEST(HeadlessRunTest, SameSeedAndScriptGiveIdenticalTraces) {
    testing_support::TempDir root;
    std::string script = root.path() + "/input.txt";
    std::ofstream(script) << "0.3 axis Horizontal 1\n1.2 axis Horizontal 0\n1.5 axis Vertical -0.7\n"
                             "2.2 key Escape\n2.5 axis Vertical 0.4\n";
    std::string args = "--root " + root.path() + " --scene Sandbox --script " + script +
                       " --trace sandbox,script,time --max-seconds 4 --seed ";
    RunResult a = RunGame(args + "11");
    RunResult b = RunGame(args + "11");
    RunResult c = RunGame(args + "12");
    ASSERT_EQ(a.status, 0);
    EXPECT_NE(a.out.find("[sandbox]"), std::string::npos);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out); // the seed reaches the game
}

TEST(HeadlessRunTest, UntilStopsTheRunAndReportsWhenNotReached) {
    testing_support::TempDir root;
    RunResult r = RunGame("--root " + root.path() + " --until never-set --max-seconds 0.5");
    EXPECT_NE(r.status, 0);
    RunResult bad = RunGame("--no-such-option");
    EXPECT_NE(bad.status, 0);
    RunResult noScene = RunGame("--scene Nowhere --max-seconds 0.1");
    EXPECT_NE(noScene.status, 0);
}
