// Missions from the command line: `--load` goes from the boot to the load screen and
// into the mission, headless with a trace, and one picture of the fight offscreen.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

std::string MissionArgs(const std::string& root, const std::string& load, const std::string& extra = "") {
    return "--root " + root + " --offline --tag tut_finished=1 --seed 7 --load " + load +
           " --trace mission --until section=StrikeEnd --max-seconds 900 " + extra;
}

TEST(MissionRunTest, EndlessMissionThreePlaysToItsEndTheSameWayEveryTime) {
    testing_support::TempDir a, b;
    testing_support::GameRun first = testing_support::RunHeadlessGame(MissionArgs(a.path(), "1#3", "--autopilot"));
    testing_support::GameRun second = testing_support::RunHeadlessGame(MissionArgs(b.path(), "1#3", "--autopilot"));
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("[mission] init operation=1 mission=3"), std::string::npos) << first.out;
    EXPECT_TRUE(std::regex_search(first.out, std::regex(R"(\[mission\] wave 1 aircraft=1 ground=0)"))) << first.out;
    // The autopilot shoots down the first waves before a later one gets it.
    EXPECT_TRUE(std::regex_search(first.out, std::regex(R"(\[mission\] player kill \+\d+)"))) << first.out;
    EXPECT_TRUE(std::regex_search(first.out, std::regex(R"(\[mission\] wave 2 )"))) << first.out;
    EXPECT_TRUE(std::regex_search(first.out, std::regex(R"(\[mission\] end Defeat)"))) << first.out;
    EXPECT_NE(first.out.find("[mission] section StrikeEnd Defeat"), std::string::npos) << first.out;
    // Same seed, same mission: every line of the mission's trace, times included.
    auto missionLines = [](const std::string& out) {
        std::string lines;
        std::regex line(R"(t=[0-9.]+ \[mission\][^\n]*)");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            lines += it->str() + "\n";
        return lines;
    };
    EXPECT_EQ(missionLines(first.out), missionLines(second.out));
}

// A fresh profile's rounds run out by the fourth wave; with nothing left to fight with the autopilot
// once chased a tail it could not hurt for hours of game time. These seeds did that.
TEST(MissionRunTest, AFreshProfileOutOfRoundsStillReachesTheEndOfTheEndlessMission) {
    for (const char* seed : {"15", "20", "39"}) {
        testing_support::TempDir root;
        const std::string args = "--root " + root.path() + " --offline --tag tut_finished=1 --seed " + seed +
                                 " --autopilot --load 1#3 --trace mission --until section=StrikeEnd --max-seconds 1300";
        testing_support::GameRun run = testing_support::RunHeadlessGame(args);
        ASSERT_EQ(run.status, 0) << "seed " << seed << "\n" << run.out;
        std::smatch end;
        ASSERT_TRUE(std::regex_search(run.out, end, std::regex(R"(t=([0-9.]+) \[mission\] end Defeat)")))
            << "seed " << seed << "\n" << run.out;
        // The slowest of forty seeds ends near 700 s; the bound leaves room for that, not for a stalemate.
        EXPECT_LT(std::stod(end[1].str()), 1200.0) << "seed " << seed;
        EXPECT_EQ(run.out.find("[mission] outside"), std::string::npos) << "seed " << seed << "\n" << run.out;
    }
}

// The player flies the match and, shot down, comes back with the free respawn. Left alone the
// player sat out the match after the first death (nobody took the respawn), and the side one
// short dragged the match past any bound once the briefing moved the start.
TEST(MissionRunTest, ATeamBattleAgainstBotsEndsWithATeamWin) {
    testing_support::TempDir root;
    testing_support::GameRun run =
        testing_support::RunHeadlessGame(MissionArgs(root.path(), "2#1", "--bots 5 --autopilot --max-seconds 1600"));
    ASSERT_EQ(run.status, 0) << run.out;
    // Every death of the player is followed by its respawn before the next one.
    std::regex event(R"(\[mission\] (death -/|respawn player))");
    std::vector<std::string> events;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), event); it != std::sregex_iterator(); ++it)
        events.push_back((*it)[1]);
    ASSERT_FALSE(events.empty()) << "this seed has the player shot down\n" << run.out;
    for (size_t i = 0; i + 1 < events.size(); i += 2) {
        EXPECT_EQ(events[i], "death -/") << run.out;
        EXPECT_EQ(events[i + 1], "respawn player") << run.out;
    }
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\[mission\] team [04] score 10\n)"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\[mission\] section StrikeEnd (Victory|Defeat))"))) << run.out;
}

TEST(MissionRunTest, LoadTextThatIsNotALoadIsRefused) {
    testing_support::TempDir root;
    testing_support::GameRun run = testing_support::RunHeadlessGame("--root " + root.path() + " --offline --load 1#x");
    EXPECT_EQ(run.status, 2) << run.out;
}

TEST(MissionRunTest, TheOffscreenPictureOfAMissionInProgressIsWritten) {
    const std::filesystem::path out = std::filesystem::path(AIRFIGHT_TEST_OUTPUT_DIR) / "mission.png";
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    testing_support::TempDir root;
    // The GL driver keeps allocations from modules it unloads, which the leak checker cannot name to
    // suppress them; the headless runs above keep the leak check for the game's own memory.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen LSAN_OPTIONS=detect_leaks=0 " + testing_support::BinaryPath("airfight") + " --root " +
                            root.path() + " --offline --tag tut_finished=1 --seed 7 --load 1#3 --screenshot " +
                            out.string() + " --at 20 >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 2) GTEST_SKIP() << "offscreen GL is not available here; the mission picture is skipped";
    ASSERT_EQ(code, 0);
    EXPECT_GT(std::filesystem::file_size(out), 100000u); // terrain, sky and fighters, not the load screen
}

// Pictures of the fight as a player sees it, for a person to look at: written under the build's
// test output, each checked only for being a full frame of the level (not the load screen).
struct MissionPicture {
    const char* file;
    const char* args;
    const char* at;
};

class MissionPictureTest : public testing::TestWithParam<MissionPicture> {};

TEST_P(MissionPictureTest, IsWritten) {
    const MissionPicture& p = GetParam();
    const std::filesystem::path out = std::filesystem::path(AIRFIGHT_TEST_OUTPUT_DIR).parent_path() / "mission" / p.file;
    std::filesystem::create_directories(out.parent_path());
    std::filesystem::remove(out);
    testing_support::TempDir root;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen LSAN_OPTIONS=detect_leaks=0 " + testing_support::BinaryPath("airfight") +
                            " --root " + root.path() + " --offline --tag tut_finished=1 --seed 7 " + p.args +
                            " --screenshot " + out.string() + " --at " + p.at + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 2) GTEST_SKIP() << "offscreen GL is not available here; the picture is skipped";
    ASSERT_EQ(code, 0);
    EXPECT_GT(std::filesystem::file_size(out), 300000u) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Fights, MissionPictureTest,
    testing::Values(
        // The autopilot climbs after the first wave's fighter, a missile's trail above it.
        MissionPicture{"dogfight.png", "--load 1#3 --autopilot", "30"},
        // The range's anti-aircraft units and ships fire at the autopilot's fighter.
        MissionPicture{"ground-units.png", "--scene RangeAI --set RangeAI.Autopilot=true", "25"},
        // The naval battle against bots: both fleets on the sea between the islands.
        MissionPicture{"naval.png", "--load 4#15 --bots 5", "16"},
        // The tenth kill of the bot team battle, seen by the last-kill camera in slow motion.
        MissionPicture{"last-kill.png", "--load 2#1 --bots 5 --autopilot --seed 4", "425.2"},
        // The briefing of the bot team battle: its two teams side by side.
        MissionPicture{"briefing.png", "--load 2#1 --bots 5", "8.5"}),
    [](const testing::TestParamInfo<MissionPicture>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '-');
        return name;
    });

} // namespace
