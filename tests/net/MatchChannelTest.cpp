// The match channel's handlers and watch, driven directly with the texts the
// match server relays: another match's messages, broken coordinates and teams
// or crowds a match cannot hold cost a log line and nothing else; the watch
// shows the badge, then ends the mission once, also when no echo ever came.
#include "net/MatchMessages.h"
#include "net/RealtimeManager.h"
#include "tests/core/CommonDBTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One player record in the relayed list format. Single quotes let it sit inside a double-quoted
// JSON string without escapes, and the closing # allows records to be joined by plain
// concatenation.
std::string Record(const std::string& id, int team) {
    return "{'id':'" + id + "','name':'n','team':" + std::to_string(team) +
           ",'league':1,'fighter':1,'slot1':0,'slot2':5,'slot3':10,'mm_score':50}#";
}

// Builds a list whose first player is "me" and the rest bots. With teamOfAll left at -1 they
// alternate between teams 0 and 4, so Players(2) is one against one; a value of 0 or more puts
// everyone on that team, as in Players(8, 0), one more than a team may hold.
std::string Players(int count, int teamOfAll = -1) {
    std::string list;
    for (int i = 0; i < count; ++i) list += Record(i == 0 ? "me" : "bot-" + std::to_string(i), teamOfAll >= 0 ? teamOfAll : (i % 2) * 4);
    return list;
}

// Wires a RealtimeManager to hooks that only count or remember their calls, so a test can tell
// whether a message got through. Time comes from the values passed to Tick, hence no test waits.
class MatchChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // MatchInfo and Connected are static and outlive the fixture, so they are set here and
        // cleared again in TearDown; otherwise one test's match would leak into the next.
        MatchInfo::Reset();
        MatchInfo::MatchId = "m-1";
        RealtimeManager::Connected = true;
        rm.PilotId = "me";
        rm.hooks.LocalPlayer = [] { return SharedPlayerData("me", "Me", 3, 1, 0, 5, 10, 50); };
        rm.hooks.InOnlineMission = [] { return true; };
        rm.hooks.NoConnectionBadge = [this](bool on) { badge = on; };
        rm.hooks.LostConnection = [this] { ++lost; };
        rm.hooks.MatchStarted = [this](int, int) { ++started; };
        rm.hooks.MatchFormed = [this] { ++formed; };
        rm.hooks.RemotePos = [this](const std::string& id, const engine::Vector3& p) {
            ++positions;
            lastId = id;
            lastPos = p;
        };
        rm.hooks.RemoteShot = [this](const std::string&, const std::string&, int) { ++shots; };
        rm.hooks.RemoteRespawn = [this](const std::string&) { ++respawns; };
        // Takes the request but never calls back, so no opponents arrive in these tests.
        rm.hooks.LoadOpponents = [](int, std::function<void(RealtimeManager::Opponents)>) {};
    }
    void TearDown() override {
        MatchInfo::Reset();
        RealtimeManager::Connected = false;
    }

    std::string StartJson(const std::string& match = "m-1", const std::string& players = Players(2)) {
        return net::match::StartMatchJson(match, 2, 3, players);
    }

    dbtest::LogRecorder log;
    RealtimeManager rm;
    // The badge keeps the last state it was given, while the counters below only grow, which lets
    // a test prove that something happened exactly once.
    bool badge = false;
    int lost = 0, started = 0, formed = 0, positions = 0, shots = 0, respawns = 0;
    std::string lastId;
    engine::Vector3 lastPos;
};

TEST_F(MatchChannelTest, IncomingDataIsCheckedAndTheRestSkippedWithALogLine) {
    using H = void (RealtimeManager::*)(const std::string&);
    // Each row names a handler, the message it gets and a part of the log line it must cause. Only
    // a part is compared, so the rest of the wording may change.
    const struct {
        H handler;
        std::string json;
        const char* logged;
    } cases[] = {
        {&RealtimeManager::OnPos, R"({"id":"p2","match":"m-9","xyz":"1,2,3"})", "ignored pos of another match (m-9)"},
        {&RealtimeManager::OnPos, R"({"id":"p2","match":"m-1","xyz":"NaN,2,3"})", "not three finite numbers: NaN,2,3"},
        {&RealtimeManager::OnPos, R"({"id":"p2","match":"m-1","xyz":"1,inf,3"})", "not three finite numbers"},
        {&RealtimeManager::OnPos, R"({"id":"p2","match":"m-1","xyz":"1,2"})", "not three finite numbers"},
        {&RealtimeManager::OnPos, R"({"id":"p2","match":"m-1","xyz":"1,2,3,4"})", "not three finite numbers"},
        {&RealtimeManager::OnPos, R"({"id":"p2","xyz":"1,2,3"})", "ignored pos: no \"match\""},
        {&RealtimeManager::OnPos, R"([1,2,3])", "ignored pos: not a JSON object"},
        {&RealtimeManager::OnShot, R"({"id":"p2","match":"m-2","slot":"1","target":"me"})", "ignored shot of another match"},
        {&RealtimeManager::OnShot, R"({"id":"p2","match":"m-1","slot":"x","target":"me"})", "\"slot\" is not a whole number"},
        {&RealtimeManager::OnRespawn, R"({"id":"p2","match":"m-2"})", "ignored respawn of another match"},
        {&RealtimeManager::OnStartMatch, StartJson("m-7"), "ignored startMatch of another match"},
        {&RealtimeManager::OnStartMatch, StartJson("m-1", Record("me", 0) + Record("p2", 9)), "record 2 has team 9"},
        {&RealtimeManager::OnStartMatch, StartJson("m-1", Players(20)), "20 records"},
        {&RealtimeManager::OnStartMatch, StartJson("m-1", Players(8, 0)), "more than 7 on team 0"},
        {&RealtimeManager::OnStartMatch, StartJson("m-1", Record("me", 0) + Record("me", 4)), "record 2"},
        {&RealtimeManager::OnRequestMatch,
         R"({"matchId":"m-2","host":"me","operation":"2","playersData":")" + Players(20) + "\"}", "20 records"},
        {&RealtimeManager::OnRequestMatch,
         R"({"matchId":"m-2","host":"me","operation":"2","playersData":")" + Record("me", -1) + "\"}", "team -1"},
    };
    for (const auto& c : cases) {
        // Cleared for every row, so a line logged for an earlier message cannot satisfy this one.
        log.Lines.clear();
        (rm.*c.handler)(c.json);
        bool found = false;
        for (const auto& l : log.Lines) found = found || l.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.json << "\nwanted: " << c.logged;
    }
    // The counters never go down, so a zero sum means that not one of the refused messages reached
    // these hooks.
    EXPECT_EQ(positions + shots + respawns + started + formed, 0);
    EXPECT_EQ(MatchInfo::MatchId, "m-1") << "a refused match request leaves the current match";

    // The same messages in good form go through.
    rm.OnStartMatch(StartJson());
    // Signs, fractions and exponents are valid coordinates: 3e2 arrives as 300.
    rm.OnPos(R"({"id":"p2","match":"m-1","xyz":"1.5,-2,3e2"})");
    rm.OnShot(R"({"id":"p2","match":"m-1","slot":"2","target":"me"})");
    rm.OnRespawn(R"({"id":"p2","match":"m-1"})");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(positions, 1);
    EXPECT_EQ(lastId, "p2");
    EXPECT_FLOAT_EQ(lastPos.x, 1.5f);
    EXPECT_FLOAT_EQ(lastPos.z, 300.0f);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(respawns, 1);
}

TEST_F(MatchChannelTest, OnlyOwnEchoesKeepTheLinkAliveBadgeAtFiveLostAtTenOnce) {
    // The handlers take no time of their own, so a Tick comes before each message to set the
    // moment it counts from. The own echo below therefore falls at 1 s, which puts the badge at 6
    // s and the loss at 11 s.
    rm.Tick(0);
    rm.OnStartMatch(StartJson());
    rm.Tick(1);
    rm.OnPos(R"({"id":"me","match":"m-1","xyz":"0,0,0"})");
    EXPECT_EQ(positions, 0) << "an own echo is no remote position";
    for (double t = 1; t < 30; t += 0.1) {
        rm.Tick(t);
        // Another participant's positions do not count as an echo.
        rm.OnPos(R"({"id":"p2","match":"m-1","xyz":"0,0,0"})");
        // Adding 0.1 repeatedly gathers rounding errors, so the steps between 5.9 and 6.1 are left
        // unchecked. ASSERT stops at the first wrong step instead of reporting every later one.
        if (t < 5.9) {
            ASSERT_FALSE(badge) << t;
        }
        if (t > 6.1) {
            ASSERT_TRUE(badge) << t;
        }
        if (t < 10.9) {
            ASSERT_EQ(lost, 0) << t;
        }
    }
    // The ticks run on to 30 s, well past the loss, so a hook called on every tick would show up
    // here as a larger count.
    EXPECT_EQ(lost, 1);
}

// A match server that goes away closes the link: the watch must still end the match.
TEST_F(MatchChannelTest, AClosedLinkShowsTheBadgeAndEndsTheMatch) {
    rm.Tick(0);
    rm.OnStartMatch(StartJson());
    rm.Tick(1);
    rm.OnPos(R"({"id":"me","match":"m-1","xyz":"0,0,0"})");
    // The link closes right after an own echo at 1 s. Ticks must go on counting from that echo
    // although Connected is now false, or the player would stay in a dead match.
    RealtimeManager::Connected = false;
    for (double t = 1; t < 30; t += 0.1) {
        rm.Tick(t);
        if (t > 6.1) {
            ASSERT_TRUE(badge) << t;
        }
    }
    EXPECT_EQ(lost, 1);
}

// A match of bots without the network never met the link: nothing to watch.
TEST_F(MatchChannelTest, WithoutAMatchOfTheLinkTheWatchStaysQuiet) {
    // No match is started here, so half a minute of silence must neither show the badge nor report
    // a loss, whatever the state of the link.
    for (bool connected : {false, true}) {
        RealtimeManager::Connected = connected;
        for (double t = 0; t < 30; t += 0.5) rm.Tick(t);
        EXPECT_FALSE(badge) << connected;
        EXPECT_EQ(lost, 0) << connected;
    }
}

TEST_F(MatchChannelTest, ALinkThatDropsBeforeTheFirstEchoEndsWithinTheGrace) {
    rm.Tick(0);
    rm.OnStartMatch(StartJson());
    // -1 stands for not ended yet and also keeps the loop running; the first tick that sees the
    // loss stores its time and stops it.
    double endedAt = -1;
    // Steps of 0.25 are exact in binary, so endedAt carries no rounding error. The limit of 120 s
    // only keeps a watch that never ends from looping forever.
    for (double t = 0; t < 120 && endedAt < 0; t += 0.25) {
        rm.Tick(t);
        if (lost) endedAt = t;
    }
    ASSERT_GE(endedAt, 0) << "the match never ended without a single echo";
    EXPECT_GE(endedAt, RealtimeManager::kLostSeconds) << "loading the scene needs its time";
    // Without an echo the loss may come later by the start grace; the extra 0.5 s allows for two
    // steps of the loop.
    EXPECT_LE(endedAt, RealtimeManager::kStartGraceSeconds + RealtimeManager::kLostSeconds + 0.5);
    // Ten more seconds of ticks after the end must not report the loss again.
    for (double t = endedAt; t < endedAt + 10; t += 1) rm.Tick(t);
    EXPECT_EQ(lost, 1);
}

TEST_F(MatchChannelTest, SceneFollowsTheLeagueAndTheNavalBattle) {
    engine::RandomSource random(3);
    // Indexed directly by the scene number, so it has to cover every scene that PickScene(2, 9)
    // can return, here 1 to 5; slot 0 stays unused.
    int counts[6] = {};
    for (int i = 0; i < 4000; ++i) {
        EXPECT_EQ(net::match::PickScene(2, 1, random), 1);
        EXPECT_EQ(net::match::PickScene(3, 0, random), 1);
        EXPECT_EQ(net::match::PickScene(4, 9, random), 15);
        ++counts[net::match::PickScene(2, 9, random)];
    }
    // Scene 5 takes half of the draws and scenes 1 to 4 share the rest evenly, 0.5 / 4 = 0.125
    // each. The fixed seed makes the draws repeatable, and the margins are about five standard
    // deviations for 4000 draws, so another seed should pass too.
    EXPECT_NEAR(counts[5] / 4000.0, 0.5, 0.04);
    for (int s = 1; s <= 4; ++s) EXPECT_NEAR(counts[s] / 4000.0, 0.125, 0.03) << s;
}

} // namespace
