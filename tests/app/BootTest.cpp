// The boot from the first scene to the hangar (or the tutorial), run as the
// player runs it: the real game headless against the real reference server.
#include "tests/common/PgServer.h"
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include "platform/http/Http.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using testing_support::GameRun;
using testing_support::GameServerProcess;
using testing_support::RunHeadlessGame;
using testing_support::TempDir;

namespace {

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        std::vector<std::string> args = testing_support::ServerDatabaseArgs(dir.path(), &why);
        if (args.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        args.insert(args.end(), {"--port", "0"});
        server = std::make_unique<GameServerProcess>(args, dir.path() + "/server.log");
        ASSERT_GT(server->port(), 0) << server->firstLine();
    }
    std::string Args(const std::string& root, const std::string& extra) const {
        return "--root " + root + " --seed 3 --set AppStore.ServerPort=" + std::to_string(server->port()) +
               " --set AppStore.IpAddress=127.0.0.1 " + extra;
    }
    /// Index of the first line (at or after `from`) that contains `text`; npos when none.
    static size_t Find(const std::vector<std::string>& lines, const std::string& text, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return i;
        return std::string::npos;
    }
    static std::vector<std::string> Lines(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    /// Checks that the texts appear in this order.
    static void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts,
                              const std::string& out) {
        size_t at = 0;
        for (const std::string& t : texts) {
            size_t found = Find(lines, t, at);
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << t << "\n" << out;
            at = found + 1;
        }
    }
    static double TimeOf(const std::string& line) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"(t=([0-9.]+))"))) return std::stod(m[1]);
        return -1;
    }

    TempDir dir;
    std::unique_ptr<GameServerProcess> server;
};

} // namespace

TEST_F(BootTest, NewPlayerGoesFromTheSplashIntoTheTutorial) {
    TempDir root;
    GameRun r = RunHeadlessGame(Args(root.path(), "--trace scene,section,mode,log --until mode=StrikeBegining --max-seconds 40"));
    ASSERT_EQ(r.status, 0) << r.out;
    auto lines = Lines(r.out);
    ExpectInOrder(lines, {"[scene] load GUI", "[section] SplashScreen", "Game Manager Started!",
                          "Finalizing Client Data!", "[section] LoadScene", "[scene] load Level",
                          "[mode] StrikeBegining"},
                  r.out);
    EXPECT_EQ(Find(lines, "[section] Home"), std::string::npos) << "a new player never sees the hangar first";
    // The mission set-up starts two seconds after the level arrived.
    double arrived = TimeOf(lines[Find(lines, "[scene] load Level")]);
    double begun = TimeOf(lines[Find(lines, "[mode] StrikeBegining")]);
    EXPECT_NEAR(begun - arrived, 2.0, 0.25);
}

TEST_F(BootTest, ReturningPlayerArrivesInTheHangarAndBackOpensAndClosesExit) {
    TempDir root;
    std::string script = root.path() + "/back.txt";
    // First start makes the profile; the second is the returning player.
    GameRun first = RunHeadlessGame(Args(root.path(), "--tag tut_finished=1 --until section=Home --max-seconds 40"));
    ASSERT_EQ(first.status, 0) << first.out;
    // The arrival's gift code and daily reward popups come first: Back closes them, then opens and closes Exit.
    std::ofstream(script) << "6 button Pause\n7 button Pause\n8 button Pause\n9 button Pause\n";
    // A returning player who has answered the privacy question: no consent popup takes the first Back.
    GameRun r = RunHeadlessGame(Args(root.path(), "--tag tut_finished=1 --tag gdpr_consent=1 --script " + script +
                                                      " --trace scene,section,mode,music --max-seconds 10"));
    ASSERT_EQ(r.status, 0) << r.out;
    auto lines = Lines(r.out);
    ExpectInOrder(lines, {"[scene] load GUI", "[section] SplashScreen", "[scene] load Hangar", "[mode] Hangar",
                          "[section] Home", "[music] hangar"},
                  r.out);
    size_t exitShown = Find(lines, "[section] popup Exit");
    ASSERT_NE(exitShown, std::string::npos) << r.out;
    EXPECT_NE(Find(lines, "[section] close Exit", exitShown), std::string::npos) << r.out;
}

TEST_F(BootTest, VersionGate) {
    TempDir rootA, rootB;
    // The built-in database's minimum version is read from its "Version" constants.
    GameRun atMin = RunHeadlessGame(Args(rootA.path(), "--tag tut_finished=1 --until section=Home --max-seconds 40"));
    EXPECT_EQ(atMin.status, 0);
    GameRun below = RunHeadlessGame(Args(rootB.path(), "--set GameManager.Version=0 --trace shell,section --max-seconds 15"));
    EXPECT_NE(below.out.find("message box:"), std::string::npos) << below.out;
    EXPECT_EQ(below.out.find("[section] Home"), std::string::npos) << below.out;
}

TEST_F(BootTest, SplashBarHoldsAtAQuarterWhileTheHangarLoadsThenFills) {
    TempDir root;
    GameRun r = RunHeadlessGame(Args(root.path(), "--tag tut_finished=1 --trace splash,section --until section=Home --max-seconds 40"));
    ASSERT_EQ(r.status, 0) << r.out;
    bool full = false;
    for (const std::string& l : Lines(r.out)) {
        if (l.find("[splash]") == std::string::npos) continue;
        double v = std::stod(l.substr(l.find("] ") + 2));
        if (v >= 0.999) full = true;
        else EXPECT_LE(v, 0.25 + 1e-6) << l;
    }
    EXPECT_TRUE(full) << r.out;
}

using testing_support::ToolOutput;

TEST_F(BootTest, OfflineReachesTheHangarAndLaterStartsSendTheWholeProfile) {
    TempDir root;
    GameRun offline = RunHeadlessGame("--root " + root.path() +
                                      " --offline --tag tut_finished=1 --until section=Home --dump-profile --max-seconds 40");
    ASSERT_EQ(offline.status, 0) << offline.out;
    EXPECT_NE(offline.out.find("\"fighter_id\":0"), std::string::npos) << "the dump shows the local profile";
    // Online again: the first start creates the record, the second sends the whole profile.
    // Each run goes on a few seconds past the hangar, so its requests have their replies.
    for (int i = 0; i < 2; ++i) {
        GameRun r = RunHeadlessGame(Args(root.path(), "--tag tut_finished=1 --max-seconds 9"));
        ASSERT_EQ(r.status, 0) << r.out;
    }
    std::string id = ToolOutput("prefs get ClientId --decipher --root " + root.path());
    ASSERT_FALSE(id.empty());
    nlohmann::json local = nlohmann::json::parse(ToolOutput("prefs get ClientData --decipher --root " + root.path()));
    // The record is private: its key goes with the request (none from a server that has no keys).
    const std::string key = ToolOutput("prefs get ClientKey --decipher --root " + root.path());
    platform::HttpHeaders headers;
    if (!key.empty()) headers.emplace_back("X-Client-Key", key);
    std::string body;
    platform::Http::Get("http://127.0.0.1:" + std::to_string(server->port()) + "/api/airfight/client_id/" + id + "?p=0",
                        [&](const platform::HttpResponse& reply) { body = reply.Ok() ? reply.Body : "failed " + reply.Error; },
                        5.0, headers);
    for (int i = 0; i < 500 && body.empty(); ++i) {
        platform::Http::Wait(10);
        platform::Http::Pump();
    }
    platform::Http::Shutdown();
    nlohmann::json remote = nlohmann::json::parse(body, nullptr, false);
    ASSERT_TRUE(remote.is_object()) << body;
    for (auto& [key, value] : local.items()) {
        if (key == "inv_cnt") continue; // kept by the server, never taken from the game
        EXPECT_EQ(remote.value(key, nlohmann::json()), value) << key;
    }
}

// With no game server there is nobody to fetch a terrain texture from, and a
// request that could not go out is a failure, never "nothing newer".
TEST_F(BootTest, OfflineRunStartsNoDownloadAndLogsItsFailures) {
    TempDir root;
    GameRun r = RunHeadlessGame("--root " + root.path() + " --offline --tag tut_finished=1 --trace section,log,net,db --max-seconds 8");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_NE(r.out.find("[section] Home"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Start Download Texture"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("No newer file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("KTV## Unable to Check CommonDB.info : "), std::string::npos) << r.out;
}

TEST_F(BootTest, CorruptProfileIsKeptAsideAndTheGameStartsFresh) {
    TempDir root;
    GameRun first = RunHeadlessGame(Args(root.path(), "--tag tut_finished=1 --max-seconds 9"));
    ASSERT_EQ(first.status, 0);
    // Damage the stored profile.
    std::string prefs = root.path() + "/prefs.txt";
    std::ifstream in(prefs);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = std::regex_replace(all.str(), std::regex("(s\\tClientData\\t)[^\\n]*"), "$1not a cipher text");
    std::ofstream(prefs) << text;
    GameRun r = RunHeadlessGame(Args(root.path(), "--tag tut_finished=1 --trace shell,section --max-seconds 9"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("[section] Home"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error box:"), std::string::npos) << r.out;
    std::ifstream after(prefs);
    std::stringstream kept;
    kept << after.rdbuf();
    EXPECT_NE(kept.str().find("ClientData-Damaged\tnot a cipher text"), std::string::npos);
    // The old identity is set aside, so the fresh profile never overwrites the server's copy.
    EXPECT_NE(kept.str().find("ClientId-Damaged\t"), std::string::npos);
    const std::string oldId = ToolOutput("prefs get ClientId-Damaged --decipher --root " + root.path());
    const std::string newId = ToolOutput("prefs get ClientId --decipher --root " + root.path());
    EXPECT_FALSE(oldId.empty());
    EXPECT_NE(oldId, newId);
}

// The hangar as the player sees it, in a left-to-right and a right-to-left language.
TEST(BootScreenshotTest, HangarInEnglishAndPersian) {
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/app";
    std::filesystem::create_directories(outDir);
    struct Case {
        const char* name;
        const char* args;
    };
    const Case cases[] = {{"hangar-en.png", ""}, {"hangar-fa.png", "--set GameDic.EnumStoreSet=CafeBazaar"}};
    for (const Case& c : cases) {
        TempDir root;
        const std::string png = outDir + "/" + c.name;
        // The first start's daily reward opens over the hangar: it is closed first, so the hangar is seen as it is.
        const std::string script = root.path() + "/script.txt";
        std::ofstream(script) << "4.7 button Pause\n";
        const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
            "--offline --root " + root.path() + " --tag tut_finished=1 --tag gdpr_consent=1 --script " + script + " " +
                c.args + " --at 6",
            png);
        if (shot.noGl) GTEST_SKIP() << "no offscreen GL here (" << c.name << ")";
        ASSERT_TRUE(shot.written) << c.name;
        EXPECT_GT(shot.size, 100000u) << "a real picture, not a flat one: " << c.name;
    }
}

// A server that answers every request three seconds late: the returning player
// still reaches the hangar in a few round trips, since the start-up's requests
// that need nothing of each other go out together.
TEST(SlowServerBootTest, ReturningPlayerReachesTheHangarInAFewRoundTrips) {
    TempDir dir, root;
    std::string why;
    std::vector<std::string> serverArgs = testing_support::ServerDatabaseArgs(dir.path(), &why);
    if (serverArgs.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
    serverArgs.insert(serverArgs.end(), {"--port", "0", "--delay", "3"});
    GameServerProcess server(serverArgs, dir.path() + "/server.log");
    ASSERT_GT(server.port(), 0) << server.firstLine();
    const std::string args = "--root " + root.path() + " --seed 3 --set AppStore.ServerPort=" +
                             std::to_string(server.port()) + " --set AppStore.IpAddress=127.0.0.1 --tag tut_finished=1 ";
    // The first start makes the record; it runs on past the hangar until the reply is in.
    GameRun first = RunHeadlessGame(args + "--max-seconds 16");
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_FALSE(ToolOutput("prefs get ClientId --decipher --root " + root.path()).empty()) << "no record made";
    // Wall-clock time: the run ends as the hangar shows.
    const auto start = std::chrono::steady_clock::now();
    GameRun r = RunHeadlessGame(args + "--trace section --until section=Home --max-seconds 40");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_NE(r.out.find("[section] Home"), std::string::npos) << r.out;
    std::cout << "returning player in the hangar after " << seconds << " s with a 3 s server delay\n";
    // The sanitizer build runs the game's own frames slower than real time.
#if defined(__SANITIZE_ADDRESS__)
    constexpr double kLimit = 16.0;
#else
    constexpr double kLimit = 10.0;
#endif
    EXPECT_LT(seconds, kLimit) << r.out;
}
