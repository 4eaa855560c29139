// Online matches end to end, every part a real process on 127.0.0.1: the game
// server, the match server and two headless games flown by the autopilot, each
// asking for a team battle at boot. The games' traces tell what each one saw.
// Headless frames are paced to a multiple of real time, so a whole match takes
// well under a minute while the link and its watch still see a steady game.
#include "tests/common/Processes.h"
#include "tests/common/SceneFixture.h"
#include "tests/socketio/MatchServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::GameProcess;
using testing_support::GameServerProcess;

struct Line {
    double t = 0;
    std::string text;
};

/// The trace lines of `category` ("online", "mission", ...), with their times.
std::vector<Line> Lines(const std::string& out, const std::string& category) {
    std::vector<Line> lines;
    std::regex re("t=([0-9.]+) \\[" + category + "\\] ([^\\n]*)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
        lines.push_back({std::stod((*it)[1].str()), (*it)[2].str()});
    return lines;
}

std::vector<Line> Starting(const std::vector<Line>& lines, const std::string& prefix) {
    std::vector<Line> out;
    for (const Line& l : lines)
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

/// The part of `text` after `key` up to the next space.
std::string Field(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    return text.substr(from, text.find(' ', from) - from);
}

/// Real time runs this many times slower than the games of a whole match.
constexpr int kFightPace = 8;

class OnlineMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto why = matchtest::MissingReason(); !why.empty()) GTEST_SKIP() << why;
        game = std::make_unique<GameServerProcess>(
            std::vector<std::string>{"--port", "0", "--db", dir.path() + "/game.db"}, dir.path() + "/server.log");
        ASSERT_GT(game->port(), 0) << matchtest::ReadText(dir.path() + "/server.log");
        match = matchtest::StartMatchServer(0, dir.path() + "/match.log");
        ASSERT_TRUE(match && match->port() > 0) << matchtest::ReadText(dir.path() + "/match.log");
    }

    /// Starts player `name` (its own profile folder) searching a team battle at boot.
    std::unique_ptr<GameProcess> Player(const std::string& name, int seed, const std::string& pace,
                                        const std::string& until) {
        return std::make_unique<GameProcess>(
            std::vector<std::string>{
                "--root", dir.path() + "/" + name, "--seed", std::to_string(seed), "--tag", "tut_finished=1",
                "--autopilot", "--online", "2", "--pace", pace, "--set",
                "AppStore.ServerPort=" + std::to_string(game->port()), "--set", "AppStore.IpAddress=127.0.0.1",
                "--set", "RealtimeManager.ServerAddress=127.0.0.1:" + std::to_string(match->port()),
                // Both games boot together: a short wait at the match server still finds the other.
                "--set", "RealtimeManager.RequestTimeout=4", "--trace", "online,mission,section", "--until", until,
                "--max-seconds", "900"},
            Out(name));
    }
    std::string Out(const std::string& name) const { return dir.path() + "/" + name + ".out"; }
    std::string Trace(const std::string& name) const { return matchtest::ReadText(Out(name)); }

    testing_support::TempDir dir;
    std::unique_ptr<GameServerProcess> game;
    std::unique_ptr<GameServerProcess> match;
};

TEST_F(OnlineMatchTest, TwoPlayersMeetSeeEachOtherFightAndEachBooksTheMatchOnce) {
    auto a = Player("a", 11, std::to_string(kFightPace), "online=over");
    auto b = Player("b", 12, std::to_string(kFightPace), "online=over");
    const int endA = a->Wait(240), endB = b->Wait(240);
    const std::string outA = Trace("a"), outB = Trace("b");
    ASSERT_EQ(endA, 0) << outA << matchtest::ReadText(Out("a") + ".err");
    ASSERT_EQ(endB, 0) << outB << matchtest::ReadText(Out("b") + ".err");
    const auto onA = Lines(outA, "online"), onB = Lines(outB, "online");

    // One match, one host, the same participants and scene on both, the free places filled with bots.
    const auto startA = Starting(onA, "start "), startB = Starting(onB, "start ");
    ASSERT_EQ(startA.size(), 1u) << outA;
    ASSERT_EQ(startB.size(), 1u) << outB;
    EXPECT_EQ(Field(startA[0].text, "match="), Field(startB[0].text, "match="));
    EXPECT_NE(Field(startA[0].text, "host="), Field(startB[0].text, "host="));
    EXPECT_EQ(Field(startA[0].text, "scene="), Field(startB[0].text, "scene="));
    const std::string players = Field(startA[0].text, "players=");
    EXPECT_EQ(players, Field(startB[0].text, "players="));
    EXPECT_EQ(std::count(players.begin(), players.end(), ','), 7) << players;
    std::smatch ids;
    ASSERT_TRUE(std::regex_search(players, ids, std::regex("^(\\w+):0,(\\w+):4,bot-"))) << players;
    const std::string idA = Field(startA[0].text, "host=") == "me" ? ids[1].str() : ids[2].str();
    const std::string idB = idA == ids[1].str() ? ids[2].str() : ids[1].str();
    for (const auto* out : {&outA, &outB})
        EXPECT_NE(out->find("[mission] init operation=2 mission=-1 scene=" + Field(startA[0].text, "scene=")),
                  std::string::npos);

    // Each sees the other's positions, in the order they were sent, each before the next one went out:
    // one send interval is 10 physics steps, 0.2 s of game time, 0.2 / pace s of real time.
    const double intervalMs = 200.0 / kFightPace;
    auto at = [](const std::string& text) { return std::stod(Field(text, "at=")); };
    for (const auto& [sender, receiver, senderId] :
         {std::tuple{&onB, &onA, idB}, std::tuple{&onA, &onB, idA}}) {
        std::vector<Line> sent = Starting(*sender, "sent pos "), seen = Starting(*receiver, "pos " + senderId + " ");
        ASSERT_GT(seen.size(), 50u) << "positions of " << senderId;
        // Everything seen was sent, in order: each matches the last send of its position before it arrived
        // (a fighter waiting to respawn sends the same position again; its proxy is gone meanwhile).
        std::vector<double> delays;
        size_t k = 0, from = 0;
        for (const Line& l : seen) {
            const std::string xyz = l.text.substr(5 + senderId.size(), l.text.find(" at=") - 5 - senderId.size());
            size_t match = sent.size();
            for (size_t i = from; i < sent.size() && at(sent[i].text) <= at(l.text) + 0.5; ++i)
                if (sent[i].text.substr(9, sent[i].text.find(" at=") - 9) == xyz) match = i;
            if (match == sent.size()) break;
            delays.push_back(std::max(0.0, at(l.text) - at(sent[match].text)));
            from = match + 1;
            ++k;
        }
        EXPECT_EQ(k, seen.size()) << "positions of " << senderId << " arrive out of order or changed: "
                                  << (k < seen.size() ? seen[k].text : "") << " after "
                                  << (k > 0 ? seen[k - 1].text : "");
        ASSERT_FALSE(delays.empty());
        std::sort(delays.begin(), delays.end());
        std::printf("positions of %s: %zu seen, delay median %.1f ms, 90th %.1f ms (interval %.1f ms)\n",
                    senderId.c_str(), seen.size(), delays[delays.size() / 2], delays[delays.size() * 9 / 10], intervalMs);
        EXPECT_LE(delays[delays.size() / 2], intervalMs) << "positions of " << senderId;
        EXPECT_LE(delays[delays.size() * 9 / 10], intervalMs * 2) << "positions of " << senderId;
    }

    // A shot one of them fired is fired by its proxy on the other's screen.
    int shown = 0;
    for (const auto& [shooter, watcher, shooterId] : {std::tuple{&onA, &onB, idA}, std::tuple{&onB, &onA, idB}}) {
        std::vector<std::string> fired;
        for (const Line& l : Starting(*shooter, "sent shot ")) fired.push_back(l.text.substr(10));
        for (const Line& l : Starting(*watcher, "shot " + shooterId + " "))
            if (std::find(fired.begin(), fired.end(), l.text.substr(6 + shooterId.size())) != fired.end()) ++shown;
    }
    EXPECT_GT(shown, 0) << outA << outB;

    // Each game counts its own kills (every client runs the whole fight itself): each ends once one
    // of the teams it counted has 10, and books the match once with the scores it counted.
    for (const auto* out : {&outA, &outB}) {
        const auto booked = Starting(Lines(*out, "online"), "booked ");
        ASSERT_EQ(booked.size(), 1u) << *out;
        EXPECT_EQ(Field(booked[0].text, "match="), Field(startA[0].text, "match="));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(booked[0].text, m, std::regex("teams=0:(\\d+),4:(\\d+)"))) << booked[0].text;
        const auto scores = Starting(Lines(*out, "mission"), "team ");
        // The end comes 2.5 s after a team's tenth kill; the fight goes on until then.
        EXPECT_TRUE(std::any_of(scores.begin(), scores.end(), [](const Line& l) {
            return l.text.size() > 9 && l.text.substr(l.text.size() - 9) == " score 10";
        })) << *out;
        for (const char* team : {"0", "4"}) {
            std::string last = "0";
            for (const Line& l : scores)
                if (l.text.rfind(std::string("team ") + team + " score ", 0) == 0) last = l.text.substr(13);
            EXPECT_EQ(last, team[0] == '0' ? m[1].str() : m[2].str()) << "team " << team;
        }
    }
}

TEST_F(OnlineMatchTest, AStoppedMatchServerShowsTheBadgeAfterFiveSecondsAndEndsTheMatchAfterTen) {
    auto a = Player("a", 21, "4", "online=over");
    auto b = Player("b", 22, "4", "online=over");
    // Both fly and hear their own echoes: then the match server goes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    auto flying = [&](const std::string& name) {
        const auto on = Lines(Trace(name), "online");
        return Starting(on, "pos ").size() >= 10;
    };
    while (!(flying("a") && flying("b")) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(flying("a") && flying("b")) << Trace("a") << Trace("b");
    match->Kill();
    // The results leave by themselves for the hangar, whose home screen ends the run.
    const int endA = a->Wait(120), endB = b->Wait(120);
    for (const auto& [name, end] : {std::pair{std::string("a"), endA}, std::pair{std::string("b"), endB}}) {
        const std::string out = Trace(name);
        ASSERT_EQ(end, 0) << out;
        const auto on = Lines(out, "online");
        const auto sent = Starting(on, "sent pos ");
        const auto badge = Starting(on, "badge on");
        const auto lost = Starting(on, "lost connection");
        ASSERT_EQ(badge.size(), 1u) << out;
        ASSERT_EQ(lost.size(), 1u) << out;
        // Nothing goes out once the link is closed; the last position sent came back as the last
        // echo (or never did, which the bounds below allow for), and the watch counts from there.
        double lastSent = 0;
        for (const Line& l : sent)
            if (l.t < badge[0].t) lastSent = l.t;
        EXPECT_NEAR(badge[0].t - lastSent, 5.0, 0.5) << out;
        EXPECT_NEAR(lost[0].t - lastSent, 10.0, 0.5) << out;
        EXPECT_NE(out.find("[mission] end LostConnection"), std::string::npos) << out;
        const auto booked = Starting(on, "booked ");
        ASSERT_EQ(booked.size(), 1u) << out;
        EXPECT_EQ(Field(booked[0].text, "reason="), "LostConnection");
    }
}

} // namespace
