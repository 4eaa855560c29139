// A new player flies the tutorial against the real game server: once the hangar
// is reached and every request has gone out, the server's copy of the profile is
// the device's, key for key, and the server refused nothing of an honest game.
#include "tests/common/PgServer.h"
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include "platform/http/Http.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using testing_support::ToolOutput;

std::string Get(int port, const std::string& action, const std::string& key) {
    platform::HttpHeaders headers;
    if (!key.empty()) headers.emplace_back("X-Client-Key", key);
    std::string body;
    bool done = false;
    platform::Http::Get("http://127.0.0.1:" + std::to_string(port) + "/api/airfight/" + action + "?p=0",
                        [&](const platform::HttpResponse& reply) {
                            body = reply.Ok() ? reply.Body : "failed " + reply.Error;
                            done = true;
                        },
                        5.0, headers);
    for (int i = 0; i < 600 && !done; ++i) {
        platform::Http::Wait(10);
        platform::Http::Pump();
    }
    platform::Http::Shutdown();
    return body;
}

TEST(TutorialSyncTest, AfterTheTutorialTheServersProfileIsTheDevicesOwn) {
    testing_support::TempDir dir, root;
    std::string why;
    std::vector<std::string> args = testing_support::ServerDatabaseArgs(dir.path(), &why);
    if (args.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
    args.insert(args.end(), {"--port", "0"});
    const std::string log = dir.path() + "/server.log";
    testing_support::GameServerProcess server(args, log);
    ASSERT_GT(server.port(), 0) << server.firstLine();

    // Stops in the hangar once nothing waits to go out.
    testing_support::GameRun run = testing_support::RunHeadlessGame(
        "--root " + root.path() + " --seed 7 --autopilot --set AppStore.ServerPort=" + std::to_string(server.port()) +
        " --set AppStore.IpAddress=127.0.0.1 --trace section --until 'section=Home&packets=0' --max-seconds 300"
        " --dump-profile");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_NE(run.out.find("[section] StrikeEnd"), std::string::npos) << run.out;

    std::smatch dump;
    ASSERT_TRUE(std::regex_search(run.out, dump, std::regex(R"(profile (\S+) (\{[^\n]*\}))"))) << run.out;
    const std::string id = dump[1];
    const nlohmann::json local = nlohmann::json::parse(dump[2].str());
    ASSERT_NE(id, "-") << "the record was made";
    EXPECT_GT(local.value("money", 0), 1000) << "the tutorial paid";
    EXPECT_EQ(local.value("name", ""), "Pilot");

    const std::string key = ToolOutput("prefs get ClientKey --decipher --root " + root.path());
    const std::string body = Get(server.port(), "client_id/" + id, key);
    const nlohmann::json remote = nlohmann::json::parse(body, nullptr, false);
    ASSERT_TRUE(remote.is_object()) << body;
    for (auto& [name, value] : local.items()) {
        if (name == "inv_cnt") continue; // kept by the server, never taken from the game
        EXPECT_EQ(remote.value(name, nlohmann::json()), value) << name;
    }
    // The tutorial's game-over record reached the trophy board.
    const nlohmann::json board = nlohmann::json::parse(Get(server.port(), "leader_board/0/10/" + id, ""), nullptr, false);
    ASSERT_TRUE(board.is_array()) << board;
    EXPECT_EQ(board[0].value("myRank", -1), 1);

    server.Terminate();
    std::ifstream in(log);
    const std::string serverLog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(serverLog.find("refused"), std::string::npos) << serverLog;
    EXPECT_EQ(serverLog.find(" 422 "), std::string::npos) << serverLog;
}

} // namespace
