// The ranking and mission selection screens in the real game, run headless
// and clicked through by script: the leaderboards come from the real
// reference server, and an endless mission is started from the map.
#include "platform/http/Http.h"
#include "tests/common/PgServer.h"
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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

// Starts the headless game as a process of its own, clicks through it with a timed script, and
// judges the run by its exit status, its printed trace and dumps, or a picture. StartServer brings
// up a game server, AddRankedPlayer fills it through Put, and Run writes the script and points the
// game at that server, or runs it offline when there is none. StartServer has to come before Put
// and AddRankedPlayer, because both need the server's port. State a game saves lives under the
// root directory given to it, so runs sharing a root continue the same player.
class MissionScreensRun : public ::testing::Test {
protected:
    void StartServer() {
        std::string why;
        std::vector<std::string> args = testing_support::ServerDatabaseArgs(dir.path(), &why);
        // GTEST_SKIP leaves only this function, not the test that called it, so callers check
        // IsSkipped() right afterwards.
        if (args.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the port
        // really in use is read back from server->port().
        args.insert(args.end(), {"--port", "0"});
        server = std::make_unique<GameServerProcess>(args, dir.path() + "/server.log");
        ASSERT_GT(server->port(), 0) << server->firstLine();
    }
    // Runs before the members are destroyed, so the HTTP layer is shut down while the server
    // process object still exists.
    void TearDown() override { platform::Http::Shutdown(); }

    /// One exchange with the server, waited for; the reply body, or "failed ..." text.
    std::string Put(const std::string& action, const std::string& body, const std::string& key = "") {
        platform::HttpHeaders headers;
        // The first exchange, which creates the player, has no key yet, so the header is sent only
        // when there is one.
        if (!key.empty()) headers.emplace_back("X-Client-Key", key);
        std::string reply;
        platform::Http::Put(
            "http://127.0.0.1:" + std::to_string(server->port()) + "/api/airfight/" + action + "?p=0", body,
            [&](const platform::HttpResponse& r) { reply = r.Ok() ? r.Body : "failed " + r.Error; }, 5.0,
            headers);
        // The request completes in the background and its callback fills `reply`, so this thread
        // keeps pumping until there is text, for at most 500 rounds. An empty string returned
        // means that no text arrived in that time.
        for (int i = 0; i < 500 && reply.empty(); ++i) {
            platform::Http::Wait(10);
            platform::Http::Pump();
        }
        return reply;
    }

    /// A player with a finished game on the server, so the leaderboards rank it. The
    /// record holds what its game-over names (the server refuses more), `league` is its league's category.
    void AddRankedPlayer(const std::string& name, int trophy, int wave, int league) {
        const nlohmann::json profile = {{"name", name}, {"trophy", trophy}, {"wave", wave}, {"avatar_no", 3}};
        // With exceptions turned off, a "failed ..." text parses to a discarded value instead of
        // throwing, and the assertion below reports it.
        nlohmann::json made = nlohmann::json::parse(Put("client", profile.dump()), nullptr, false);
        ASSERT_TRUE(made.is_object() && made.contains("client_id")) << made.dump();
        const std::string id = made["client_id"];
        // The trophies, wave and avatar repeat what the profile above was created with. The id
        // comes from the server's first reply, as does the key sent with this record.
        const nlohmann::json over = {{"_id", id},    {"name", name}, {"trophy", trophy},    {"mm_score", 0},
                                     {"wave", wave}, {"xp", 0},      {"league_no", league}, {"avatar_no", 3}};
        ASSERT_EQ(Put("game_over", over.dump(), made.value("client_key", std::string())), "ok");
    }

    GameRun Run(const std::string& root, const std::string& script, const std::string& extra) {
        const std::string file = root + "/script.txt";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game opens the script.
        std::ofstream(file) << script;
        std::string args = "--root " + root + " --seed 3 --tag tut_finished=1 --script " + file + " " + extra;
        // Chosen by whether the test called StartServer: without a server the game is told to stay
        // offline rather than try its configured address.
        if (server)
            args += " --set AppStore.ServerPort=" + std::to_string(server->port()) +
                    " --set AppStore.IpAddress=127.0.0.1";
        else
            args += " --offline";
        return RunHeadlessGame(args);
    }

    /// The dumped line of the widget at `path` ("" when it is not on screen).
    static std::string DumpLine(const std::string& out, const std::string& path) {
        // The leading newline ties the path to the start of a line and the two spaces end it, so
        // asking for Row1 cannot find Row10 or a child of Row1.
        const std::string at = "\n" + path + "  ";
        const size_t p = out.find(at);
        if (p == std::string::npos) return "";
        // Takes the text between the two newlines: with the first at 10 and the next at 50, 39
        // characters from 11 on. When the last line has no newline the length becomes huge and
        // substr stops at the end of the text.
        return out.substr(p + 1, out.find('\n', p + 1) - p - 1);
    }

    // Declared before `server` and so destroyed after it: the server's log and database arguments
    // refer to this directory.
    TempDir dir;
    std::unique_ptr<GameServerProcess> server;
};

TEST_F(MissionScreensRun, TheLeaderboardsAreFilledFromTheServer) {
    StartServer();
    if (IsSkipped()) return;
    AddRankedPlayer("Ace", 900, 3, 1);
    // Rook has fewer trophies than Ace but the higher wave, so the two boards must list the
    // players in opposite order. A board sorted by the wrong number fails.
    AddRankedPlayer("Rook", 40, 17, 0);
    struct Case {
        const char* board;
        const char* clicks;
        const char* first;
        const char* firstScore;
        const char* second;
        const char* firstLeague;
    };
    const Case cases[] = {
        {"LeaderBoard", "", "Ace", "900", "Rook", "Rank 1"},
        {"TopWave", "9 click _UIRoot/Popups/Ranking/Main/Box/WaveTab\n", "Rook", "17", "Ace", "Rank 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        // A root for each board, so the second case does not start with what the first one saved.
        TempDir root;
        // The first start makes the player's own record; the second opens the ranking.
        ASSERT_EQ(Run(root.path(), "", "--until section=Home --max-seconds 40").status, 0);
        const GameRun r =
            Run(root.path(), std::string("7 click _UIRoot/Sections/Home/Right/Ranking\n") + c.clicks,
                "--trace section --dump-ui --max-seconds 12");
        ASSERT_EQ(r.status, 0) << r.out;
        // Fatal, because without the popup each row lookup below would fail and hide the real
        // cause.
        ASSERT_NE(r.out.find("[section] popup Ranking"), std::string::npos) << r.out;
        const std::string rows = std::string("_UIRoot/Popups/Ranking/Main/Box/") + c.board + "/List/Content/";
        // The quotes are part of the search, so a score of 17 is not found inside a longer number
        // such as 170.
        EXPECT_NE(DumpLine(r.out, rows + "Row0/Name").find(std::string("\"") + c.first + "\""),
                  std::string::npos)
            << r.out;
        EXPECT_NE(DumpLine(r.out, rows + "Row0/Score").find(std::string("\"") + c.firstScore + "\""),
                  std::string::npos);
        EXPECT_NE(DumpLine(r.out, rows + "Row0/League").find(std::string("\"") + c.firstLeague + "\""),
                  std::string::npos);
        // Both players were registered with avatar_no 3, which selects this sprite name.
        EXPECT_NE(DumpLine(r.out, rows + "Row0/Avatar").find("\"Pilot 3\""), std::string::npos);
        EXPECT_NE(DumpLine(r.out, rows + "Row1/Name").find(std::string("\"") + c.second + "\""),
                  std::string::npos);
        EXPECT_EQ(DumpLine(r.out, rows + "Row0/Waiting"), "") << "a filled row's spinner is gone";
        EXPECT_NE(DumpLine(r.out, rows + "Row2/Waiting"), "") << "a row past the ranked players waits";
        // The player has no finished game yet, so no rank.
        EXPECT_NE(DumpLine(r.out, std::string("_UIRoot/Popups/Ranking/Main/Box/") + c.board + "/Mine/Rank")
                      .find("\"-\""),
                  std::string::npos);
    }
}

TEST_F(MissionScreensRun, AnEndlessMissionIsStartedFromTheMapForOneEnergy) {
    TempDir root;
    // StartServer is not called here, so Run adds --offline. Each click needs the screen opened by
    // the one before it, hence the gaps between the times.
    const GameRun r = Run(root.path(),
                          "7 click _UIRoot/Sections/Home/Bottom/Start\n"
                          "7.5 click _UIRoot/Popups/Operations/Main/Box/Operation1\n"
                          "9 click _UIRoot/Sections/SelectMissionEndless/Main/Side/List/Content/Mission1\n"
                          "10 click _UIRoot/Popups/EndlessInfo/Main/Box/Start\n",
                          "--trace section,scene --dump-profile --max-seconds 14");
    ASSERT_EQ(r.status, 0) << r.out;
    // Each step is looked up in the whole output, so this proves that it happened but not in which
    // order.
    for (const char* step :
         {"[section] popup Operations", "[section] SelectMissionEndless", "[section] popup EndlessInfo",
          "[section] close EndlessInfo", "[section] LoadScene", "[scene] load Level 3"})
        EXPECT_NE(r.out.find(step), std::string::npos) << step << "\n" << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\"energy_time\":(-?[0-9]+)"))) << r.out;
    // A full bar of eight points, one spent: the bar was empty seven points' time ago
    // (the headless clock runs a few seconds ahead of the wall clock).
    const long sinceEmpty = static_cast<long>(std::time(nullptr)) - std::stol(m[1]);
    // energy_time is the moment the bar was empty, with 900 seconds to a point. Eight points would
    // put it 7200 seconds back, seven put it 6300 back; the tolerance of 120 is far below one
    // point, so an unspent or doubly spent start fails.
    EXPECT_NEAR(sinceEmpty, 7 * 900, 120) << r.out;
}

// ---- pictures ----------------------------------------------------------------------------

/// A new profile's text with these trophies, enciphered as the game stores it.
std::string StoredProfileWithTrophies(int trophy) {
    TempDir root;
    // A short run of the game supplies a complete profile, so the fields need not be listed here
    // and only the trophies are changed.
    GameRun r = RunHeadlessGame("--root " + root.path() +
                                " --offline --seed 3 --tag tut_finished=1 --dump-profile --max-seconds 6");
    const size_t at = r.out.find("profile - ");
    if (at == std::string::npos) return "";
    // The marker "profile - " is 10 characters long; the JSON runs from behind it to the end of
    // that line.
    std::string json = r.out.substr(at + 10, r.out.find('\n', at) - at - 10);
    // The opening quote belongs to the pattern, so a key that merely ends in trophy keeps its
    // number.
    json = std::regex_replace(json, std::regex("\"trophy\":[0-9]+"), "\"trophy\":" + std::to_string(trophy));
    std::string out;
    // The JSON is passed inside single quotes for the shell, so it must not contain one itself. If
    // the tool cannot be run, the result stays empty, which the caller checks.
    if (FILE* p = popen(
            (testing_support::BinaryPath("airfight-tool") + " cipher enc '" + json + "' 2>/dev/null").c_str(),
            "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    // The text becomes part of a single command line option, so the tool's closing line break must
    // go.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

TEST_F(MissionScreensRun, EveryScreenIsPicturedWideAndSquareInEnglishAndPersian) {
    StartServer();
    if (IsSkipped()) return;
    AddRankedPlayer("Ace", 900, 3, 1);
    AddRankedPlayer("Rook", 40, 17, 0);
    const std::string outDir = testing_support::BinaryPath("") + "../test-output/missions";
    std::filesystem::create_directories(outDir);
    const std::string start = "7 click _UIRoot/Sections/Home/Bottom/Start\n";
    const std::string toMap = start + "7.5 click _UIRoot/Popups/Operations/Main/Box/Operation1\n";
    const std::string toCareer = start + "7.5 click _UIRoot/Popups/Operations/Main/Box/Operation0\n";
    // Ends in the middle of a path: an entry below adds "Mission1" and the line break that
    // completes the click.
    const std::string list = "9 click _UIRoot/Sections/SelectMissionEndless/Main/Side/List/Content/";
    // Two league thresholds apart: the flight school's trophies move the player up a league.
    const std::string rankUpProfile = StoredProfileWithTrophies(80);
    // Empty when the profile was not dumped or could not be enciphered; stopping here saves taking
    // the other pictures first.
    ASSERT_FALSE(rankUpProfile.empty());
    // The privacy question of a first start is answered, so the screens are seen alone.
    // Only the ranking needs the server; its replies come in real time, so its clicks wait longer.
    struct Screen {
        const char* name;
        std::string script;
        std::string extra;
        // Entries that leave this out run offline.
        bool online = false;
    };
    // Ten screens in four shapes make forty pictures. A script is a chain of timed lines with the
    // screenshot last, late enough for the clicked screen to have opened. The rank-up entry waits
    // until 55 because a mission is flown by the autopilot first.
    const Screen screens[] = {
        {"operations", start + "8 screenshot\n", ""},
        {"ranking", "20 click _UIRoot/Sections/Home/Right/Ranking\n24 screenshot\n", "", true},
        {"ranking-waves",
         "20 click _UIRoot/Sections/Home/Right/Ranking\n21 click _UIRoot/Popups/Ranking/Main/Box/WaveTab\n"
         "24 screenshot\n",
         "", true},
        {"ranking-leagues",
         "20 click _UIRoot/Sections/Home/Right/Ranking\n"
         "21 click _UIRoot/Popups/Ranking/Main/Box/LeagueInfo\n22 screenshot\n",
         "", true},
        {"endless-map", toMap + "9.5 screenshot\n", ""},
        {"endless-info", toMap + list + "Mission1\n10 screenshot\n", ""},
        {"endless-info-locked", toMap + list + "Mission5\n10 screenshot\n", ""},
        {"career", toCareer + "9 screenshot\n", ""},
        {"story-info",
         toCareer + "9 click _UIRoot/Sections/SelectMissionCareer/Main/Card/Info\n10 screenshot\n", ""},
        {"rank-up",
         toCareer + "9 click _UIRoot/Sections/SelectMissionCareer/Main/Card/FlightSchool\n55 screenshot\n",
         "--autopilot --prefs s:ClientData=" + rankUpProfile},
    };
    struct Shape {
        const char* name;
        const char* args;
    };
    // The fa shapes differ from the en ones only in the store setting, which is what brings up the
    // Persian texts.
    const Shape shapes[] = {{"en-16x9", "--width 1280 --height 720"},
                            {"en-4x3", "--width 1024 --height 768"},
                            {"fa-16x9", "--width 1280 --height 720 --set GameDic.EnumStoreSet=CafeBazaar"},
                            {"fa-4x3", "--width 1024 --height 768 --set GameDic.EnumStoreSet=CafeBazaar"}};
    for (const Screen& s : screens)
        for (const Shape& shape : shapes) {
            // A fresh root for each picture, so that no screen shows what an earlier run saved.
            TempDir root;
            const std::string png = outDir + "/" + s.name + "-" + shape.name + ".png";
            const std::string file = root.path() + "/script.txt";
            // The first start's daily reward opens over the hangar: it is closed first.
            std::ofstream(file) << "4.7 button Pause\n" << s.script;
            // Both branches of the server choice end in a space, since the shape's options follow
            // directly.
            const testing_support::PictureRun shot = testing_support::TakeOffscreenPicture(
                "--root " + root.path() + " --seed 3 --tag tut_finished=1 --tag gdpr_consent=1 " +
                    (s.online ? "--set AppStore.ServerPort=" + std::to_string(server->port()) +
                                    " --set AppStore.IpAddress=127.0.0.1 "
                              : std::string("--offline ")) +
                    shape.args + " " + s.extra + " --script " + file + " --at 100000",
                png);
            // Skips the rest of the test and not just this picture: a machine without offscreen GL
            // has none for the others either.
            if (shot.noGl) GTEST_SKIP() << "no offscreen GL here (" << png << ")";
            ASSERT_TRUE(shot.written) << png;
            // A single-coloured image compresses to very little as PNG, so the file size tells a
            // drawn screen from a blank one.
            EXPECT_GT(shot.size, 100000u) << "a real picture, not a flat one: " << png;
        }
}

} // namespace
