// The ranking and mission selection screens in the real game, run headless
// and clicked through by script: the leaderboards come from the real
// reference server, and an endless mission is started from the map.
#include "platform/http/Http.h"
#include "tests/common/PgServer.h"
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using testing_support::GameRun;
using testing_support::GameServerProcess;
using testing_support::RunHeadlessGame;
using testing_support::TempDir;

namespace {

class MissionScreensRun : public ::testing::Test {
protected:
    void StartServer() {
        std::string why;
        std::vector<std::string> args = testing_support::ServerDatabaseArgs(dir.path(), &why);
        if (args.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        args.insert(args.end(), {"--port", "0"});
        server = std::make_unique<GameServerProcess>(args, dir.path() + "/server.log");
        ASSERT_GT(server->port(), 0) << server->firstLine();
    }
    void TearDown() override { platform::Http::Shutdown(); }

    /// One exchange with the server, waited for; the reply body, or "failed ..." text.
    std::string Put(const std::string& action, const std::string& body, const std::string& key = "") {
        platform::HttpHeaders headers;
        if (!key.empty()) headers.emplace_back("X-Client-Key", key);
        std::string reply;
        platform::Http::Put("http://127.0.0.1:" + std::to_string(server->port()) + "/api/airfight/" + action + "?p=0",
                            body,
                            [&](const platform::HttpResponse& r) { reply = r.Ok() ? r.Body : "failed " + r.Error; },
                            5.0, headers);
        for (int i = 0; i < 500 && reply.empty(); ++i) {
            platform::Http::Wait(10);
            platform::Http::Pump();
        }
        return reply;
    }

    /// A player with a finished game on the server, so the leaderboards rank it.
    void AddRankedPlayer(const std::string& name, int trophy, int wave) {
        nlohmann::json made = nlohmann::json::parse(Put("client", nlohmann::json{{"name", name}}.dump()), nullptr, false);
        ASSERT_TRUE(made.is_object() && made.contains("client_id")) << made.dump();
        const std::string id = made["client_id"];
        const nlohmann::json over = {{"_id", id},     {"name", name}, {"trophy", trophy},  {"mm_score", 1},
                                     {"wave", wave},  {"xp", 0},      {"league_no", 2},    {"avatar_no", 3}};
        ASSERT_EQ(Put("game_over", over.dump(), made.value("client_key", std::string())), "ok");
    }

    GameRun Run(const std::string& root, const std::string& script, const std::string& extra) {
        const std::string file = root + "/script.txt";
        std::ofstream(file) << script;
        std::string args = "--root " + root + " --seed 3 --tag tut_finished=1 --script " + file + " " + extra;
        if (server)
            args += " --set AppStore.ServerPort=" + std::to_string(server->port()) + " --set AppStore.IpAddress=127.0.0.1";
        else
            args += " --offline";
        return RunHeadlessGame(args);
    }

    /// The dumped line of the widget at `path` ("" when it is not on screen).
    static std::string DumpLine(const std::string& out, const std::string& path) {
        const std::string at = "\n" + path + "  ";
        const size_t p = out.find(at);
        if (p == std::string::npos) return "";
        return out.substr(p + 1, out.find('\n', p + 1) - p - 1);
    }

    TempDir dir;
    std::unique_ptr<GameServerProcess> server;
};

TEST_F(MissionScreensRun, TheLeaderboardsAreFilledFromTheServer) {
    StartServer();
    if (IsSkipped()) return;
    AddRankedPlayer("Ace", 900, 3);
    AddRankedPlayer("Rook", 40, 17);
    struct Case {
        const char* board;
        const char* clicks;
        const char* first;
        const char* firstScore;
        const char* second;
    };
    const Case cases[] = {
        {"LeaderBoard", "", "Ace", "900", "Rook"},
        {"TopWave", "9 click _UIRoot/Popups/Ranking/Main/Box/WaveTab\n", "Rook", "17", "Ace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        TempDir root;
        // The first start makes the player's own record; the second opens the ranking.
        ASSERT_EQ(Run(root.path(), "", "--until section=Home --max-seconds 40").status, 0);
        const GameRun r = Run(root.path(), std::string("7 click _UIRoot/Sections/Home/Right/Ranking\n") + c.clicks,
                              "--trace section --dump-ui --max-seconds 12");
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_NE(r.out.find("[section] popup Ranking"), std::string::npos) << r.out;
        const std::string rows = std::string("_UIRoot/Popups/Ranking/Main/Box/") + c.board + "/List/Content/";
        EXPECT_NE(DumpLine(r.out, rows + "Row0/Name").find(std::string("\"") + c.first + "\""), std::string::npos) << r.out;
        EXPECT_NE(DumpLine(r.out, rows + "Row0/Score").find(std::string("\"") + c.firstScore + "\""), std::string::npos);
        EXPECT_NE(DumpLine(r.out, rows + "Row0/League").find("\"Rank 2\""), std::string::npos);
        EXPECT_NE(DumpLine(r.out, rows + "Row0/Avatar").find("\"Pilot 3\""), std::string::npos);
        EXPECT_NE(DumpLine(r.out, rows + "Row1/Name").find(std::string("\"") + c.second + "\""), std::string::npos);
        EXPECT_EQ(DumpLine(r.out, rows + "Row0/Waiting"), "") << "a filled row's spinner is gone";
        EXPECT_NE(DumpLine(r.out, rows + "Row2/Waiting"), "") << "a row past the ranked players waits";
        // The player has no finished game yet, so no rank.
        EXPECT_NE(DumpLine(r.out, std::string("_UIRoot/Popups/Ranking/Main/Box/") + c.board + "/Mine/Rank").find("\"-\""),
                  std::string::npos);
    }
}

TEST_F(MissionScreensRun, AnEndlessMissionIsStartedFromTheMapForOneEnergy) {
    TempDir root;
    const GameRun r = Run(root.path(),
                          "7 click _UIRoot/Sections/Home/Bottom/Start\n"
                          "7.5 click _UIRoot/Popups/Operations/Main/Box/Operation1\n"
                          "9 click _UIRoot/Sections/SelectMissionEndless/Main/Side/List/Content/Mission1\n"
                          "10 click _UIRoot/Popups/EndlessInfo/Main/Box/Start\n",
                          "--trace section,scene --dump-profile --max-seconds 14");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* step : {"[section] popup Operations", "[section] SelectMissionEndless", "[section] popup EndlessInfo",
                             "[section] close EndlessInfo", "[section] LoadScene", "[scene] load Level 3"})
        EXPECT_NE(r.out.find(step), std::string::npos) << step << "\n" << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\"energy_time\":(-?[0-9]+)"))) << r.out;
    // A full bar of eight points, one spent: the bar was empty seven points' time ago
    // (the headless clock runs a few seconds ahead of the wall clock).
    const long sinceEmpty = static_cast<long>(std::time(nullptr)) - std::stol(m[1]);
    EXPECT_NEAR(sinceEmpty, 7 * 900, 120) << r.out;
}

} // namespace
