// The Socket.IO client: its packet reading, its back-off, and a real match
// server: the handshake up to the server's "connected", events both ways, and
// coming back on its own after the server restarts.
#include "platform/socketio/SocketIo.h"
#include "tests/socketio/MatchServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using platform::SocketIo;
using platform::SocketIoOptions;
using platform::SocketIoPacket;
using K = SocketIoPacket::Kind;

namespace {

TEST(SocketIoPacketTest, PacketsSplitAsTheProtocolFramesThem) {
    const struct {
        const char* text;
        std::optional<K> kind;
        const char* name;
        const char* data;
    } cases[] = {
        {R"(0{"sid":"a","pingInterval":300})", K::Open, "", R"({"sid":"a","pingInterval":300})"},
        {"2", K::Ping, "", ""},
        {"40", K::Connect, "", ""},
        {R"(40{"sid":"x"})", K::Connect, "", R"({"sid":"x"})"},
        {R"(42["pos",{"id":"p","xyz":"1,2,3"}])", K::Event, "pos", R"({"id":"p","xyz":"1,2,3"})"},
        {R"(42["connected"])", K::Event, "connected", ""},
        {R"(42 [ "a\"b\u00e9" , [1,"]",{"k":"}"}] , 5 ])", K::Event, "a\"b\xc3\xa9", R"([1,"]",{"k":"}"}])"},
        {R"(4217["ack me",{}])", K::Event, "ack me", "{}"},
        {R"(42/admin,["pos",{}])", K::Other, "", ""},
        {R"(42/,["pos",{}])", K::Event, "pos", "{}"},
        {R"(44{"message":"no"})", K::ConnectError, "", R"({"message":"no"})"},
        {"41", K::Disconnect, "", ""},
        {"1", K::Close, "", ""},
        // Not packets: refused rather than guessed at.
        {"", std::nullopt, "", ""},
        {"9", std::nullopt, "", ""},
        {"42", std::nullopt, "", ""},
        {R"(42["pos",{"id":"p"})", std::nullopt, "", ""},
        {R"(42["pos",{"id":"p"}]trailing)", std::nullopt, "", ""},
        {R"(42[5,{}])", std::nullopt, "", ""},
        {R"(42["unterminated)", std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        auto p = SocketIo::Parse(c.text);
        // A mismatch here ends the whole test, since later lines dereference both optionals; the
        // EXPECTs below let the remaining rows run.
        ASSERT_EQ(p.has_value(), c.kind.has_value()) << c.text;
        if (!p) continue;
        EXPECT_EQ(p->Type, *c.kind) << c.text;
        EXPECT_EQ(p->Name, c.name) << c.text;
        EXPECT_EQ(p->Data, c.data) << c.text;
    }
}

TEST(SocketIoPacketTest, AnEncodedEventReadsBack) {
    // The name is escaped as a JSON string, but the data goes in as it stands, so callers must
    // pass valid JSON.
    const std::string text = SocketIo::EncodeEvent("we\"ird\n", R"({"a":"b"})");
    EXPECT_EQ(text, "42[\"we\\\"ird\\u000a\",{\"a\":\"b\"}]");
    auto p = SocketIo::Parse(text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Name, "we\"ird\n");
    EXPECT_EQ(p->Data, R"({"a":"b"})");
}

TEST(SocketIoPacketTest, BackOffDoublesWithinItsSpreadAndStopsAtTheCap) {
    SocketIoOptions o;
    o.ReconnectDelay = 0.5;
    o.ReconnectDelayMax = 5.0;
    o.RandomizationFactor = 0.5;
    // A random value of 0.5 sits in the middle of the spread and leaves the plain doubling: 0.5 s
    // at attempt 0, 0.5 * 4 = 2 s at attempt 2. At 0 and 1 the factor of 0.5 takes half off or
    // adds half, giving 1 s and 3 s.
    EXPECT_DOUBLE_EQ(SocketIo::BackoffSeconds(o, 0, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(SocketIo::BackoffSeconds(o, 2, 0.5), 2.0);
    EXPECT_DOUBLE_EQ(SocketIo::BackoffSeconds(o, 2, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(SocketIo::BackoffSeconds(o, 2, 1.0), 3.0);
    // Attempt 4 would already be 0.5 * 16 = 8 s, over the cap. The lower bound is the cap less its
    // spread, 5 * 0.5 = 2.5 s. Attempt 1000 checks that a huge power of two still lands in the
    // range.
    for (int attempt : {4, 5, 20, 1000}) {
        EXPECT_LE(SocketIo::BackoffSeconds(o, attempt, 1.0), 5.0) << attempt;
        EXPECT_GE(SocketIo::BackoffSeconds(o, attempt, 0.0), 2.5) << attempt;
    }
}

class SocketIoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto why = matchtest::MissingReason(); !why.empty()) GTEST_SKIP() << why;
        // Port 0 lets the server pick a free port, which is read back with port(). Pings every 300
        // ms let a test see several rounds in little time.
        server = matchtest::StartMatchServer(0, log, {"--ping-interval", "300", "--ping-timeout", "300"});
        ASSERT_GT(server->port(), 0) << "the match server did not start: " << matchtest::ReadText(log);
    }

    // Reads the port of the running server, so call it only after SetUp has started one. The short
    // delays keep several reconnect attempts within half a second.
    SocketIoOptions Options() const {
        SocketIoOptions o;
        o.Port = server->port();
        o.ReconnectDelay = 0.05;
        o.ReconnectDelayMax = 0.2;
        return o;
    }

    // Pumps until `done` holds or the time is up. With a predicate that is always false it simply
    // keeps the client running for `seconds`.
    static bool PumpUntil(SocketIo& client, const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            client.Pump();
            if (done()) return true;
            client.Wait(20);
        }
        // One last round, so that something arriving during the final Wait still counts.
        client.Pump();
        return done();
    }

    std::string log = matchtest::LogPath("socketio.log");
    std::unique_ptr<testing_support::GameServerProcess> server;
};

TEST_F(SocketIoServerTest, ConnectsHearsConnectedAndOutlivesTheServersPings) {
    SocketIo client(Options());
    int connected = 0;
    client.On("connected", [&](const std::string&) { ++connected; });
    client.Connect();
    ASSERT_TRUE(PumpUntil(client, [&] { return connected == 1; })) << matchtest::ReadText(log);
    EXPECT_TRUE(client.IsOpen());
    // Several ping rounds of 0.3 s: a client that did not answer them would be dropped.
    PumpUntil(client, [] { return false; }, 1.5);
    EXPECT_TRUE(client.IsOpen());
    // IsOpen alone would miss a drop followed by a quick reconnect; a second open or a second
    // "connected" would give it away.
    EXPECT_EQ(client.Opens(), 1);
    EXPECT_EQ(connected, 1);
}

TEST_F(SocketIoServerTest, ComesBackOnItsOwnAfterTheServerRestarts) {
    SocketIo client(Options());
    int connected = 0, closes = 0;
    client.On("connected", [&](const std::string&) { ++connected; });
    client.OnClose([&](const std::string&) { ++closes; });
    client.Connect();
    ASSERT_TRUE(PumpUntil(client, [&] { return connected == 1; }));
    // The first port was picked by the server, and the client keeps dialling that number, so the
    // new server must come up on the same one.
    const int port = server->port();
    server->Terminate();
    ASSERT_TRUE(PumpUntil(client, [&] { return closes == 1; }));
    EXPECT_FALSE(client.IsOpen());
    EXPECT_FALSE(client.Emit("pos", "{}")) << "nothing is sent while the link is down";
    // Down for a while: several attempts fail before the server is back.
    PumpUntil(client, [] { return false; }, 0.5);
    server = matchtest::StartMatchServer(port, log);
    ASSERT_EQ(server->port(), port);
    // Connect is not called again: the client retries by itself, and the handler registered before
    // the first connection must still be in place to count the second.
    ASSERT_TRUE(PumpUntil(client, [&] { return connected == 2; })) << matchtest::ReadText(log);
    EXPECT_EQ(client.Opens(), 2);
}

TEST_F(SocketIoServerTest, CloseStaysClosed) {
    SocketIo client(Options());
    int connected = 0;
    client.On("connected", [&](const std::string&) { ++connected; });
    client.Connect();
    ASSERT_TRUE(PumpUntil(client, [&] { return connected == 1; }));
    client.Close();
    // Half a second is well beyond the 0.2 s delay cap from Options, so an unwanted retry would
    // have time to show up.
    PumpUntil(client, [] { return false; }, 0.5);
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(connected, 1);
    // Close is not final: an explicit Connect opens the same client again, with its handlers kept.
    client.Connect();
    EXPECT_TRUE(PumpUntil(client, [&] { return connected == 2; }));
}

} // namespace
