// The match channel against real processes on 127.0.0.1: the game's channel and
// a second player (our Socket.IO client speaking the same messages) meet in one
// match through the match server, or through two match servers sharing one
// Redis; bad peers are refused by the server; and a broken server's data is
// ignored by the game with a log line each.
#include "net/MatchMessages.h"
#include "net/RealtimeManager.h"
#include "platform/socketio/SocketIo.h"
#include "tests/core/CommonDBTestSupport.h"
#include "tests/socketio/MatchServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

// Seconds since the first call, from a clock that never steps back. Values are therefore zero or
// more, which lets a test use a negative time as "before everything".
double Now() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

// Holds the game's side of the channel, with hooks that write down what the game would have done.
// Each test adds its own server and, where it needs one, a second player.
class MatchServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto why = matchtest::MissingReason(); !why.empty()) GTEST_SKIP() << why;
        MatchInfo::Reset();
        RealtimeManager::Connected = false;
        RealtimeManager::StartMatchMaked = false;
        // Enough of the tables for the host to judge an opponent's fighter and league.
        m_fighters = CommonDB::Fighters;
        m_leagues = CommonDB::Leagues;
        CommonDB::Fighters.assign(4, {});
        // Fighters 0 to 3 and league limits 0, 100 up to 900. The opponents used below have
        // fighter 0 and 250 trophies, which lie inside both tables.
        for (int i = 0; i < 4; ++i) CommonDB::Fighters[static_cast<size_t>(i)].No = i;
        CommonDB::Leagues.assign(10, {});
        for (int i = 0; i < 10; ++i) CommonDB::Leagues[static_cast<size_t>(i)].MinTrophy = i * 100;
        rm = std::make_unique<RealtimeManager>();
        // The same id as LocalPlayer returns. The server echoes reports to their sender, and the
        // tests expect those carrying this id to stay out of the remote lists.
        rm->PilotId = "pA";
        rm->hooks.LocalPlayer = [] { return SharedPlayerData("pA", "Alpha", 3, 1, 0, 5, 10, 50); };
        // The mission counts as entered as soon as MatchStarted has run, so reports can flow
        // without a scene being loaded.
        rm->hooks.InOnlineMission = [this] { return started > 0; };
        rm->hooks.MatchStarted = [this](int op, int scene) {
            ++started;
            startedOp = op;
            startedScene = scene;
        };
        rm->hooks.RemotePos = [this](const std::string& id, const engine::Vector3& p) {
            remotePos.push_back(id + "@" + net::match::FormatXyz(p));
        };
        rm->hooks.RemoteShot = [this](const std::string& id, const std::string& target, int slot) {
            remoteShots.push_back(id + ">" + target + ":" + std::to_string(slot));
        };
        rm->hooks.RemoteRespawn = [this](const std::string& id) { remoteRespawns.push_back(id); };
    }
    void TearDown() override {
        // The channel goes first: its hooks capture this fixture, and it should not outlive the
        // tables it was given.
        rm.reset();
        CommonDB::Fighters = m_fighters;
        CommonDB::Leagues = m_leagues;
        MatchInfo::Reset();
        RealtimeManager::Connected = false;
    }

    /// Pumps the channel (and `other`) until `done` or the time is up.
    bool Until(const std::function<bool()>& done, double seconds = 8.0, platform::SocketIo* other = nullptr) {
        const double end = Now() + seconds;
        while (Now() < end) {
            // Traffic is handled first and the time-driven work after it, so done sees the result
            // of both. Without these calls nothing would move, which is why the tests wait through
            // Until and not with a plain sleep.
            rm->Pump();
            if (other) other->Pump();
            rm->Tick(Now());
            if (done()) return true;
            // Waits briefly for the game's own link instead of spinning. Messages for the other
            // player do not end this wait; they are picked up on the next round.
            rm->WaitForTraffic(10);
        }
        return done();
    }

    dbtest::LogRecorder log;
    std::vector<CommonDB::FighterData> m_fighters;
    std::vector<CommonDB::LeagueData> m_leagues;
    std::unique_ptr<RealtimeManager> rm;
    // started counts the calls of MatchStarted, so a test can tell a single start from a repeated
    // one. The -1 values mean that no start has come.
    int started = 0, startedOp = -1, startedScene = -1;
    std::vector<std::string> remotePos, remoteShots, remoteRespawns;
};

TEST_F(MatchServerTest, TwoPlayersMeetInOneMatchAndHearEachOther) {
    const std::string serverLog = matchtest::LogPath("match-server.log");
    // Port 0 leaves the choice to the server. The assert below checks that a port was reported and
    // prints the server's log if not.
    auto server = matchtest::StartMatchServer(0, serverLog);
    ASSERT_GT(server->port(), 0) << matchtest::ReadText(serverLog);
    const std::string address = "127.0.0.1:" + std::to_string(server->port());

    // The host fills bots from the opponents the game server found, under the asked keys.
    rm->hooks.LoadOpponents = [](int, std::function<void(RealtimeManager::Opponents)> done) {
        RealtimeManager::Opponents found;
        // One opponent for each of the eight places. The two players take places 0 and 1, so Opp0
        // and Opp1 go unused and the six bots are Opp2 to Opp7.
        for (int i = 0; i < 8; ++i)
            found.push_back({{"name", "Opp" + std::to_string(i)}, {"trophy", "250"}, {"fighter_id", "0"},
                             {"slot_0", "1"}, {"slot_1", "6"}, {"slot_2", "11"}, {"mm_score", "40"}});
        done(std::move(found));
    };
    rm->ServerAddress = address;
    // The second player may take seconds to connect on a busy machine; with a draw of 2..5 s the
    // match could form without it. The long wait leaves that to the second player's short one.
    rm->RequestTimeout = 20;
    rm->Connect();
    ASSERT_TRUE(Until([] { return RealtimeManager::Connected; })) << matchtest::ReadText(serverLog);
    RealtimeManager::StartMatchMaking(2);
    // Takes up the search that the static call left waiting; the cleared flag shows that the
    // channel has accepted it.
    rm->Tick(Now());
    EXPECT_FALSE(RealtimeManager::StartMatchMaked);

    // The second player: our client, speaking the channel's messages itself.
    platform::SocketIoOptions o;
    o.Port = server->port();
    // A second link inside the same process. It is pumped only when passed to Until, so waits that
    // need its answers must hand it over.
    platform::SocketIo b(o);
    std::vector<std::pair<std::string, nlohmann::json>> bGot;
    // The event name is captured by value and points to a literal, so it outlives the loop. Text
    // that is not valid JSON becomes a discarded value instead of throwing inside the handler.
    for (const char* e : {"connected", "requestMatch", "startMatch", "pos", "shot", "respawn"})
        b.On(e, [&bGot, e](const std::string& d) { bGot.emplace_back(e, nlohmann::json::parse(d, nullptr, false)); });
    b.Connect();
    // Nothing has been asked yet, so the first event to arrive is the greeting; after it the link
    // is ready for the request.
    ASSERT_TRUE(Until([&] { return !bGot.empty(); }, 8.0, &b));
    // Asked after the channel, and with a short wait: the match forms at its end with both.
    ASSERT_TRUE(b.Emit("requestMatch",
                       net::match::RequestMatchJson("airfight", 2, "pB", 50, 0.4,
                                                    SharedPlayerData("pB", "Bravo", 3, 1, 0, 5, 10, 50))));
    auto bHas = [&](const char* e, size_t count = 1) {
        size_t n = 0;
        for (auto& [event, _] : bGot) n += event == e;
        return n >= count;
    };
    // Both sides are awaited, because the start may reach one of them earlier than the other.
    ASSERT_TRUE(Until([&] { return started == 1 && bHas("startMatch"); }, 8.0, &b)) << matchtest::ReadText(serverLog);
    // pA asked first and is therefore the host, at place 0; pB follows at place 1.
    EXPECT_TRUE(MatchInfo::IamHost);
    EXPECT_EQ(startedOp, 2);
    EXPECT_GE(startedScene, 1);
    EXPECT_LE(startedScene, 2) << "league 3 draws scenes 1..2";
    std::string error;
    auto players = net::match::ReadPlayers(MatchInfo::PlayersData, error);
    ASSERT_TRUE(players) << error;
    ASSERT_EQ(players->size(), 8u);
    EXPECT_EQ((*players)[0].id, "pA");
    EXPECT_EQ((*players)[0].team, 0);
    EXPECT_EQ((*players)[1].id, "pB");
    EXPECT_EQ((*players)[1].team, 4);
    // Places 2 to 7 are bots. Sides alternate by place, even on team 0 and odd on team 4, which
    // gives four fighters each.
    for (size_t i = 2; i < players->size(); ++i) {
        EXPECT_EQ((*players)[i].name, "Opp" + std::to_string(i)) << "bot " << i << " from the opponent at its place";
        EXPECT_EQ((*players)[i].team, i % 2 ? 4 : 0);
    }
    // A reference into bGot, so it has to be used before the next pump: a new message may make the
    // vector grow and move its elements.
    const auto& bStart = std::find_if(bGot.begin(), bGot.end(), [](auto& g) { return g.first == "startMatch"; })->second;
    EXPECT_EQ(bStart.value("playersData", ""), MatchInfo::PlayersData) << "both load the same participants";

    // Reports both ways; every one comes back to its sender too.
    const std::string match = MatchInfo::MatchId;
    // Lies before any value Now can give, so a positive time at the end proves that traffic
    // arrived after this point.
    RealtimeManager::LastDataRecievedTime = -100;
    rm->SendPos("pA", {1, 2, 3});
    rm->SendShot("pA", 2, "pB");
    ASSERT_TRUE(b.Emit("pos", net::match::PosJson("pB", match, {4, 5, 6})));
    ASSERT_TRUE(b.Emit("shot", net::match::ShotJson("pB", match, 1, "pA")));
    ASSERT_TRUE(b.Emit("respawn", net::match::RespawnJson("pB", match)));
    // Two pos and two shot at pB are its own echoes plus pA's reports. The game sends no respawn,
    // so one is enough. The respawn is also pB's last message, and a link keeps its order, so its
    // pos and shot have reached the game by then.
    ASSERT_TRUE(Until([&] { return !remoteRespawns.empty() && bHas("pos", 2) && bHas("shot", 2) && bHas("respawn"); },
                      8.0, &b));
    // Exact lists: pA's own position came back as well and must not show up as a remote player's.
    EXPECT_EQ(remotePos, std::vector<std::string>{"pB@4,5,6"});
    EXPECT_EQ(remoteShots, std::vector<std::string>{"pB>pA:1"});
    EXPECT_EQ(remoteRespawns, std::vector<std::string>{"pB"});
    EXPECT_GT(RealtimeManager::LastDataRecievedTime, 0) << "the own echo keeps the link alive";
    bool bSawA = false;
    // Looks through everything pB heard for pA's position and compares the text, so a change in
    // number format would fail here.
    for (auto& [e, j] : bGot)
        if (e == "pos" && j.value("id", "") == "pA") bSawA = j.value("xyz", "") == "1,2,3";
    EXPECT_TRUE(bSawA);

    const std::string text = matchtest::ReadText(serverLog);
    EXPECT_NE(text.find("formed"), std::string::npos) << text;
    EXPECT_NE(text.find("started"), std::string::npos) << text;
}

TEST_F(MatchServerTest, PlayersOnTwoServersOfOnePoolMeetAndHearEachOther) {
    if (auto why = matchtest::RedisMissingReason(); !why.empty()) GTEST_SKIP() << why;
    // Declared before the servers, so it is destroyed after them and they never run without their
    // Redis.
    matchtest::RedisProcess redis;
    ASSERT_GT(redis.port(), 0) << "redis-server did not start";
    const std::string logA = matchtest::LogPath("pool-a.log"), logB = matchtest::LogPath("pool-b.log");
    auto serverA = matchtest::StartMatchServer(0, logA, {"--redis", redis.Url()});
    auto serverB = matchtest::StartMatchServer(0, logB, {"--redis", redis.Url()});
    ASSERT_GT(serverA->port(), 0) << matchtest::ReadText(logA);
    ASSERT_GT(serverB->port(), 0) << matchtest::ReadText(logB);

    // Answers at once with no opponents, so this also shows that a match can start when the game
    // server found none.
    rm->hooks.LoadOpponents = [](int, std::function<void(RealtimeManager::Opponents)> done) { done({}); };
    rm->ServerAddress = "127.0.0.1:" + std::to_string(serverA->port());
    rm->RequestTimeout = 20; // the other player's short wait forms the match, however long it takes to come
    rm->Connect();
    ASSERT_TRUE(Until([] { return RealtimeManager::Connected; })) << matchtest::ReadText(logA);
    RealtimeManager::StartMatchMaking(2);
    rm->Tick(Now());

    platform::SocketIoOptions o;
    // The game is linked to the first server and this player to the second, so whatever they hear
    // of each other has to pass through the shared Redis.
    o.Port = serverB->port();
    platform::SocketIo b(o);
    std::vector<std::pair<std::string, std::string>> bGot;
    for (const char* e : {"connected", "requestMatch", "startMatch", "pos"})
        b.On(e, [&bGot, e](const std::string& d) { bGot.emplace_back(e, d); });
    b.Connect();
    ASSERT_TRUE(Until([&] { return !bGot.empty(); }, 8.0, &b));
    ASSERT_TRUE(b.Emit("requestMatch", net::match::RequestMatchJson("airfight", 2, "pB", 50, 0.4,
                                                                    SharedPlayerData("pB", "Bravo", 3, 1, 0, 5, 10, 50))));
    auto bCount = [&](const char* e) {
        size_t n = 0;
        for (auto& [event, _] : bGot) n += event == e;
        return n;
    };
    // Exactly one start on each side: a second copy delivered through the other server would break
    // the equality.
    ASSERT_TRUE(Until([&] { return started == 1 && bCount("startMatch") == 1; }, 8.0, &b))
        << matchtest::ReadText(logA) << matchtest::ReadText(logB);
    EXPECT_TRUE(MatchInfo::IamHost);
    std::string error;
    auto players = net::match::ReadPlayers(MatchInfo::PlayersData, error);
    ASSERT_TRUE(players) << error;
    EXPECT_EQ((*players)[1].id, "pB");

    rm->SendPos("pA", {1, 2, 3});
    ASSERT_TRUE(b.Emit("pos", net::match::PosJson("pB", MatchInfo::MatchId, {4, 5, 6})));
    // pB's own echo and pA's position, the latter having crossed from one server to the other.
    ASSERT_TRUE(Until([&] { return !remotePos.empty() && bCount("pos") == 2; }, 8.0, &b));
    EXPECT_EQ(remotePos, std::vector<std::string>{"pB@4,5,6"});
    // Whichever process won the queue's lock formed the match, and only one did.
    const std::string logs = matchtest::ReadText(logA) + matchtest::ReadText(logB);
    const size_t first = logs.find("formed");
    EXPECT_NE(first, std::string::npos) << logs;
    EXPECT_EQ(logs.find("formed", first + 1), std::string::npos) << logs;
}

// Play again: the server keeps a link in the match it joined, so the next search must meet new players.
TEST_F(MatchServerTest, ASearchAfterAMatchFormsANewMatch) {
    const std::string serverLog = matchtest::LogPath("again-server.log");
    auto server = matchtest::StartMatchServer(0, serverLog);
    ASSERT_GT(server->port(), 0) << matchtest::ReadText(serverLog);
    rm->hooks.LoadOpponents = [](int, std::function<void(RealtimeManager::Opponents)> done) { done({}); };
    rm->ServerAddress = "127.0.0.1:" + std::to_string(server->port());
    rm->RequestTimeout = 20;
    RealtimeManager::Me = rm.get(); // the search popup's call reaches the channel of the scene
    rm->Connect();
    ASSERT_TRUE(Until([] { return RealtimeManager::Connected; })) << matchtest::ReadText(serverLog);
    std::vector<std::string> matches;
    // The game keeps its link through both rounds, while each peer is new and leaves at the end of
    // its round. The second search thus comes from a link that has already been in a match.
    for (const char* other : {"pB", "pC"}) {
        RealtimeManager::StartMatchMaking(2);
        platform::SocketIoOptions o;
        o.Port = server->port();
        platform::SocketIo peer(o);
        // This started belongs to the peer and hides the fixture's counter of the same name, which
        // is why the counter is written with this-> below.
        bool heard = false, started = false;
        peer.On("connected", [&](const std::string&) { heard = true; });
        peer.On("startMatch", [&](const std::string&) { started = true; });
        peer.Connect();
        // The other player asks once this one waits at the server, so this one hosts.
        auto waits = [&] {
            const std::string text = matchtest::ReadText(serverLog);
            size_t n = 0;
            for (size_t at = text.find("pA waits"); at != std::string::npos; at = text.find("pA waits", at + 1)) ++n;
            return n;
        };
        // The log still holds the lines of the earlier round, so a new wait shows as a higher
        // count and not by the text merely being there.
        const size_t asked = waits();
        ASSERT_TRUE(Until([&] { return heard && waits() > asked; }, 8.0, &peer)) << other;
        ASSERT_TRUE(peer.Emit("requestMatch", net::match::RequestMatchJson(
                                                  "airfight", 2, other, 50, 0.4,
                                                  SharedPlayerData(other, other, 3, 1, 0, 5, 10, 50))));
        // The counter is never reset between rounds: it goes from 0 to 1 with pB and from 1 to 2
        // with pC.
        const int before = this->started;
        ASSERT_TRUE(Until([&] { return this->started == before + 1 && started; }, 8.0, &peer))
            << other << "\n" << matchtest::ReadText(serverLog);
        // In the second round this must be pC; the participants of the first match would hold pB
        // instead.
        EXPECT_NE(MatchInfo::PlayersData.find(other), std::string::npos) << other;
        matches.push_back(MatchInfo::MatchId);
    }
    EXPECT_NE(matches[0], matches[1]);
    // The second request must be taken as a new search, not turned away because of the match the
    // link joined before.
    EXPECT_EQ(matchtest::ReadText(serverLog).find("already in a match"), std::string::npos);
}

TEST_F(MatchServerTest, TheServerRefusesBadPeers) {
    const std::string serverLog = matchtest::LogPath("bad-peer-server.log");
    auto server = matchtest::StartMatchServer(0, serverLog);
    ASSERT_GT(server->port(), 0) << matchtest::ReadText(serverLog);
    std::string out;
    // Blocks until the script has finished, so the log read afterwards covers its whole run. A
    // result of -1 means that it did not run to a normal exit.
    const int status = matchtest::RunScript("tests/socketio/bad_peer.js", {std::to_string(server->port())}, out);
    const std::string text = matchtest::ReadText(serverLog);
    EXPECT_EQ(status, 0) << out << "\n" << text;
    // The exit status alone would not show why a message was refused. Each reason is looked up in
    // the server's log by itself, in no fixed order.
    for (const char* refusal : {"team is outside 0..7", "more than 8 participants", "not a participant of m-elsewhere",
                                "only the host starts the match", "\"xyz\" is not three finite numbers",
                                "\"id\" is another participant's", "\"slot\" is not a whole number", "not an object"})
        EXPECT_NE(text.find(refusal), std::string::npos) << refusal << "\n" << text;
}

TEST_F(MatchServerTest, TheGameIgnoresABrokenServersDataWithALogLine) {
    const std::string serverLog = matchtest::LogPath("bad-server.log");
    auto server = matchtest::StartScript("tests/socketio/bad_server.js", {}, serverLog);
    ASSERT_GT(server->port(), 0) << matchtest::ReadText(serverLog);
    rm->ServerAddress = "127.0.0.1:" + std::to_string(server->port());
    rm->Connect();
    ASSERT_TRUE(Until([] { return RealtimeManager::Connected; }));
    RealtimeManager::StartMatchMaking(2);
    // Waits for the one valid position. The exact list below then shows that the positions with a
    // foreign match or a NaN did not get in.
    ASSERT_TRUE(Until([&] { return !remotePos.empty(); }));
    EXPECT_EQ(MatchInfo::MatchId, "m-good");
    EXPECT_FALSE(MatchInfo::IamHost);
    // The start of m-other is ignored, so the mission begins once, for m-good.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(remotePos, std::vector<std::string>{"p-other@7,8,9"});
    EXPECT_TRUE(remoteShots.empty());
    EXPECT_TRUE(remoteRespawns.empty());
    // Then a frame far longer than any match message: the link drops it, says so and comes back.
    ASSERT_TRUE(Until([&] { return rm->LinkOpens() == 2 && RealtimeManager::Connected; }, 10.0));
    // Neither the long frame nor the new link may add a position.
    EXPECT_EQ(remotePos.size(), 1u);
    for (const char* line : {"ignored requestMatch: record 2 has team 9", "ignored requestMatch: 20 records",
                             "ignored startMatch of another match (m-other)", "more than 7 on team 0",
                             "ignored pos of another match (m-other)", "not three finite numbers: NaN,2,3",
                             "\"slot\" is not a whole number", "ignored shot of another match",
                             "ignored respawn of another match", "a message was longer than allowed"}) {
        // Any recorded line may hold the text, so order and repeats do not matter; a missing line
        // means that bad data was dropped without a word or was let in.
        bool found = false;
        for (const auto& l : log.Lines) found = found || l.find(line) != std::string::npos;
        EXPECT_TRUE(found) << line;
    }
}

} // namespace
