// A new player's first start, headless, flown by the autopilot: from the splash
// into the tutorial, through its twelve steps to the victory, and a second start
// from the same folder that goes to the hangar.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

std::vector<std::string> TutorialLines(const std::string& out) {
    std::vector<std::string> lines;
    std::regex line(R"(\[(tutorial|mission)\] [^\n]*)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        lines.push_back(it->str());
    return lines;
}

TEST(TutorialRunTest, ANewPlayerFliesTheTutorialToItsVictoryAndIsNotSentBack) {
    testing_support::TempDir root;
    testing_support::GameRun run = testing_support::RunHeadlessGame(
        "--root " + root.path() + " --offline --seed 7 --autopilot --trace tutorial,mission,analytics" +
        " --until section=StrikeEnd --max-seconds 300 --dump-profile");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = TutorialLines(run.out);
    auto at = [&](const std::string& text, size_t from) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        return lines.size();
    };

    // Every step, in order, each with what it shows.
    const std::vector<std::string> order{
        "[mission] init operation=0 mission=15",
        "[tutorial] step 1", "[mission] spawn player", "[tutorial] step 2", "[mission] section Strike",
        "[tutorial] step 3", "message %tut_1%",
        "[tutorial] step 4", "message %tut_2%", "objective %tut_obj_1%",
        "[tutorial] step 5",
        "[tutorial] step 6", "message %tut_3%",
        "[tutorial] step 7", "message %tut_4%",
        "[tutorial] step 8", "message %tut_5%", "objective %tut_obj_2%", "enemy locked",
        "[tutorial] step 9", "message %tut_6%", "objective %tut_obj_3%", "[mission] death AIS", "[mission] player kill",
        "[tutorial] step 10", "message %tut_7%", "objective %tut_obj_4%",
        "[tutorial] step 11", "message %tut_8%", "name Pilot",
        "[tutorial] step 12", "[mission] end Victory", "[mission] section StrikeEnd Victory"};
    size_t next = 0;
    for (const std::string& expected : order) {
        const size_t found = at(expected, next);
        ASSERT_LT(found, lines.size()) << "missing, or out of order: " << expected << "\n" << run.out;
        next = found + 1;
    }

    // Each of the eight messages stops the game until it is tapped away.
    std::regex box(R"(box (shown|tapped) game_time=([0-9.]+))");
    std::vector<std::pair<std::string, std::string>> boxes;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), box); it != std::sregex_iterator(); ++it)
        boxes.emplace_back((*it)[1], (*it)[2]);
    ASSERT_EQ(boxes.size(), 16u) << run.out;
    for (size_t i = 0; i < boxes.size(); i += 2) {
        EXPECT_EQ(boxes[i].first, "shown");
        EXPECT_EQ(boxes[i + 1].first, "tapped");
        EXPECT_EQ(boxes[i].second, boxes[i + 1].second) << "message " << i / 2 + 1 << " let the game run";
    }
    // The kill came from the player.
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\[mission\] death AIS\d{6}/1 air by [^ ]+/0)"))) << run.out;
    EXPECT_NE(run.out.find("[analytics] event tut_finished tut_finished=1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"name\":\"Pilot\""), std::string::npos) << run.out;

    // The stored tag sends the next start to the hangar.
    testing_support::GameRun again = testing_support::RunHeadlessGame(
        "--root " + root.path() + " --offline --seed 7 --trace section --until section=Home --max-seconds 40");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out.find("[tutorial]"), std::string::npos);
}

// The whole first start in one run: splash, tutorial, the results paid and left by
// themselves, and the hangar, with the tutorial's prize in the stored profile.
TEST(TutorialRunTest, ANewPlayerGoesFromTheSplashThroughTheTutorialAndItsResultsToTheHangar) {
    testing_support::TempDir root;
    testing_support::GameRun run = testing_support::RunHeadlessGame(
        "--root " + root.path() + " --offline --seed 7 --autopilot --trace section" +
        " --until section=Home --max-seconds 300 --dump-profile");
    ASSERT_EQ(run.status, 0) << run.out;
    const size_t results = run.out.find("[section] StrikeEnd");
    const size_t home = run.out.find("[section] Home");
    ASSERT_NE(results, std::string::npos) << run.out;
    ASSERT_NE(home, std::string::npos) << run.out;
    EXPECT_LT(results, home);
    // A new profile starts with 1000; the tutorial's booking pays on top.
    std::smatch money;
    ASSERT_TRUE(std::regex_search(run.out, money, std::regex(R"re("money":(\d+))re"))) << run.out;
    EXPECT_GT(std::stoi(money[1]), 1000) << run.out;
}

// Pictures of the opening titles, the first message, the lock and missile hints, and the name popup
// over the last message.
TEST(TutorialRunTest, TheOffscreenPicturesOfTheTutorialAreWritten) {
    // Without the autopilot the first message waits for a tap: the game clock stands still under it.
    // The briefing's opening titles come first: the fight, and the first message, start near 20 s.
    // The titles are mostly a black backdrop: a smaller file, but not an empty one.
    const struct {
        const char* file;
        const char* at;
        const char* flags;
        std::uintmax_t minBytes;
    } shots[] = {{"tutorial_message.png", "22", "", 100000},
                 {"tutorial_hints.png", "34.4", "--autopilot", 100000},
                 {"tutorial_name.png", "47.6", "--autopilot", 100000},
                 {"tutorial_titles.png", "9", "", 20000}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        const std::filesystem::path out = std::filesystem::path(AIRFIGHT_TEST_OUTPUT_DIR) / shot.file;
        std::filesystem::create_directories(out.parent_path());
        std::filesystem::remove(out);
        testing_support::TempDir root;
        // The GL driver keeps allocations from modules it unloads, which the leak checker cannot name.
        const std::string cmd = "SDL_VIDEODRIVER=offscreen LSAN_OPTIONS=detect_leaks=0 " +
                                testing_support::BinaryPath("airfight") + " --root " + root.path() +
                                " --offline --seed 7 --max-seconds 90 " + shot.flags + " --screenshot " + out.string() + " --at " + shot.at +
                                " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 2) GTEST_SKIP() << "offscreen GL is not available here; the tutorial pictures are skipped";
        ASSERT_EQ(code, 0);
        EXPECT_GT(std::filesystem::file_size(out), shot.minBytes);
    }
}

} // namespace
