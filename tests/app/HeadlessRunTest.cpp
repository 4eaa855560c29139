// Runs the built game headless as a separate process, the way tests and bots do.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using testing_support::RunHeadlessGame;
using RunResult = testing_support::GameRun;


TEST(HeadlessRunTest, FiveSecondsAreThreeHundredFramesAndTwoHundredFiftySteps) {
    testing_support::TempDir root;
    RunResult r = RunHeadlessGame("--root " + root.path() + " --max-seconds 5 --trace time");
    EXPECT_EQ(r.status, 0);
    // Game time moves in fixed amounts, so the counts are exact: 300 frames in 5 s is 60 a second,
    // and 250 fixed steps is 50 a second, or 0.02 s each.
    EXPECT_NE(r.out.find("t=5.000 [time] frames=300 fixed_steps=250"), std::string::npos) << r.out;
}

TEST(HeadlessRunTest, SameSeedAndScriptGiveIdenticalTraces) {
    testing_support::TempDir root;
    std::string script = root.path() + "/input.txt";
    // Each line is a time in seconds, then an action. The last one falls at 2.5, inside the
    // 4-second run, so every input is played.
    std::ofstream(script) << "0.3 axis Horizontal 1\n1.2 axis Horizontal 0\n1.5 axis Vertical -0.7\n"
                             "2.2 key Escape\n2.5 axis Vertical 0.4\n";
    std::string args = "--root " + root.path() + " --scene Sandbox --script " + script +
                       " --trace sandbox,script,time --max-seconds 4 --seed ";
    // The runs share one root, so whatever the first leaves there must not change the output of
    // the second.
    RunResult a = RunHeadlessGame(args + "11");
    RunResult b = RunHeadlessGame(args + "11");
    RunResult c = RunHeadlessGame(args + "12");
    ASSERT_EQ(a.status, 0);
    // Without this check, two runs that traced nothing would also compare equal.
    EXPECT_NE(a.out.find("[sandbox]"), std::string::npos);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out); // the seed reaches the game
}

TEST(HeadlessRunTest, UntilStopsTheRunAndReportsWhenNotReached) {
    testing_support::TempDir root;
    // Nothing is expected to set this condition, so the half second runs out first, and that has
    // to show in the exit status.
    RunResult r = RunHeadlessGame("--root " + root.path() + " --until never-set --max-seconds 0.5");
    EXPECT_NE(r.status, 0);
    RunResult bad = RunHeadlessGame("--no-such-option");
    EXPECT_NE(bad.status, 0);
    RunResult noScene = RunHeadlessGame("--scene Nowhere --max-seconds 0.1");
    EXPECT_NE(noScene.status, 0);
}

namespace {

/// The logo's widgets in a --dump-ui listing, from "Logo" down, without their alpha.
std::vector<std::string> LogoWidgets(const std::string& dump) {
    std::vector<std::string> logo;
    // The groups are the path, the next column, the bracketed part and the rest of the line. The
    // alpha value is matched but not captured, because the two logos are caught in the middle of
    // opposite fades.
    const std::regex line(R"((\S*/Logo\S*)\s+(\S+)\s+(\[[^\]]*\])\s+alpha=\S+\s*(.*))");
    std::istringstream in(dump);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        const std::string path = m[1];
        // Cutting the path at its first "/Logo" drops the parent, so LoadingUI/Logo and
        // SplashScreen/Logo both become "/Logo".
        logo.push_back(path.substr(path.find("/Logo")) + " " + std::string(m[2]) + " " + std::string(m[3]) + " " +
                       std::string(m[4]));
    }
    return logo;
}

} // namespace

TEST(HeadlessRunTest, TheLoadingSceneAndTheSplashShowOneLogo) {
    // The loading scene's logo fades in, the splash screen's fades out: one logo
    // only while both are the same in every widget and place.
    testing_support::TempDir root;
    const std::string args = "--offline --root " + root.path() + " --dump-ui --max-seconds ";
    RunResult loading = RunHeadlessGame(args + "0.6");
    RunResult splash = RunHeadlessGame(args + "1.6");
    ASSERT_EQ(loading.status, 0);
    ASSERT_EQ(splash.status, 0);
    // These two checks prove that 0.6 s and 1.6 s still land on the intended screens; a change in
    // start-up timing fails here first.
    ASSERT_NE(loading.out.find("LoadingUI/"), std::string::npos) << loading.out;
    ASSERT_NE(splash.out.find("SplashScreen/"), std::string::npos) << splash.out;
    const std::vector<std::string> first = LogoWidgets(loading.out);
    // Two empty lists would be equal, so at least one widget must have been parsed.
    EXPECT_FALSE(first.empty()) << loading.out;
    EXPECT_EQ(first, LogoWidgets(splash.out));
}

TEST(HeadlessRunTest, MatchesWithoutTheNetworkTakeACheckedBotCountOrFile) {
    testing_support::TempDir root;
    const std::string good = root.path() + "/bots.txt", bad = root.path() + "/bad.txt";
    std::ofstream(good) << "{'id':'self','team':4}#\n{'id':'bot-1','team':0}#\n";
    // Both records carry the id bot-1, and a repeated id must be refused.
    std::ofstream(bad) << "{'id':'bot-1'}#{'id':'bot-1'}#";
    const std::string base = "--root " + root.path() + " --max-seconds 0.1 ";
    // Bot counts 0 and 8 are refused while 3 starts. A count and a file together are refused too,
    // though each is accepted alone.
    const struct {
        std::string args;
        bool starts;
    } cases[] = {
        {"--bots 3", true},
        {"--bots-file " + good, true},
        {"--bots 0", false},
        {"--bots 8", false},
        {"--bots many", false},
        {"--bots 2 --bots-file " + good, false},
        {"--bots-file " + bad, false},
        {"--bots-file " + root.path() + "/none.txt", false},
    };
    for (const auto& c : cases) {
        RunResult r = RunHeadlessGame(base + c.args);
        EXPECT_EQ(r.status == 0, c.starts) << c.args << " status " << r.status;
    }
}
