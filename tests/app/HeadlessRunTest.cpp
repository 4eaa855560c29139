// Runs the built game headless as a separate process, the way tests and bots do.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using testing_support::RunHeadlessGame;
using RunResult = testing_support::GameRun;


TEST(HeadlessRunTest, FiveSecondsAreThreeHundredFramesAndTwoHundredFiftySteps) {
    testing_support::TempDir root;
    RunResult r = RunHeadlessGame("--root " + root.path() + " --max-seconds 5 --trace time");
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
    RunResult a = RunHeadlessGame(args + "11");
    RunResult b = RunHeadlessGame(args + "11");
    RunResult c = RunHeadlessGame(args + "12");
    ASSERT_EQ(a.status, 0);
    EXPECT_NE(a.out.find("[sandbox]"), std::string::npos);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out); // the seed reaches the game
}

TEST(HeadlessRunTest, UntilStopsTheRunAndReportsWhenNotReached) {
    testing_support::TempDir root;
    RunResult r = RunHeadlessGame("--root " + root.path() + " --until never-set --max-seconds 0.5");
    EXPECT_NE(r.status, 0);
    RunResult bad = RunHeadlessGame("--no-such-option");
    EXPECT_NE(bad.status, 0);
    RunResult noScene = RunHeadlessGame("--scene Nowhere --max-seconds 0.1");
    EXPECT_NE(noScene.status, 0);
}
