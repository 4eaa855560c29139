// build/bin/airfight-server as scripts start it: a child process on a free
// port, read from its first line, stopped with SIGTERM.
#include "tests/common/Processes.h"
#include "tests/server/ServerFixture.h"

#include "server/ServerOptions.h"

#include <nlohmann/json.hpp>


#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>
#include <iterator>
#include <sstream>

using platform::HttpResponse;
using servertest::Await;

namespace {

using testing_support::GameServerProcess;

/// Stops the server; our kept-open connections would hold its stop until they idle out.
int Stop(GameServerProcess& p) {
    platform::Http::Shutdown();
    return p.Terminate();
}

// Tests share the layout inside m_dir: the served files, server.db and server.log. Args builds a
// command line over that folder, the process writes into it, and Log reads back what it said. Two
// processes started one after the other in the same test therefore work on the same database.
class ServerProcessTest : public ::testing::Test {
protected:
    // Runs after the test body, when the local process object is already destroyed, and also when
    // an ASSERT left the body before Stop was reached.
    void TearDown() override { platform::Http::Shutdown(); }

    // Blocks until the reply or the timeout, which is in seconds. A test passes a timeout shorter
    // than the server's delay to force TimedOut.
    HttpResponse Get(const std::string& url, double timeout = 5.0) {
        platform::HttpRequest r;
        r.Url = url;
        r.TimeoutSeconds = timeout;
        return Await(r);
    }
    // Each call writes CommonDB.info back to "db\n", so a test that wants other content must write
    // it after calling Args. Port 0 asks the system for a free port, which the process then
    // reports. The extra options go last.
    std::vector<std::string> Args(std::vector<std::string> extra) {
        m_dir.Write("files/CommonDB.info", "db\n");
        std::vector<std::string> a = {"--port", "0", "--db", m_dir.Path() + "/server.db", "--files",
                                      m_dir.Path() + "/files", "--cipher-password", "process-test"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    // Reads the file as it is at this moment, so tests stop the process first when they look for a
    // particular line. A log that can't be opened gives an empty string.
    std::string Log() {
        std::ifstream in(m_dir.Path() + "/server.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Belongs to the fixture and not to the test body, so the folder outlives every process
    // started in the test.
    servertest::TempDir m_dir;
};

} // namespace

TEST_F(ServerProcessTest, PrintsItsPortFirstAndServes) {
    GameServerProcess p(Args({}), m_dir.Path() + "/server.log");
    ASSERT_TRUE(p.Started());
    int port = p.port();
    ASSERT_GT(port, 0);
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(Get(base + "/api/airfight/ping?p=80").Status, 200);
    EXPECT_EQ(Get(base + "/api/airfight/files/CommonDB.info?p=80").Body, "db\n");
    // The process has ended once this returns, so the log lines and the database file checked
    // below are no longer being written.
    EXPECT_EQ(Stop(p), 0);
    EXPECT_NE(Log().find("GET /api/airfight/ping 200 "), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() + "/server.db"));
}

// SQLite normally deletes the -wal file when the last connection closes cleanly, so its presence
// is checked while the server still runs and after a write has gone through.
TEST_F(ServerProcessTest, UsesWriteAheadLogging) {
    GameServerProcess p(Args({}), m_dir.Path() + "/server.log");
    int port = p.port();
    ASSERT_GT(port, 0);
    platform::HttpRequest r;
    r.Method = platform::HttpMethod::Put;
    r.Url = "http://127.0.0.1:" + std::to_string(port) + "/api/airfight/client?p=80";
    r.Body = "{}";
    EXPECT_EQ(Await(r).Status, 200);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() + "/server.db-wal"));
    Stop(p);
}

TEST_F(ServerProcessTest, KeysStayTheSameAcrossARestart) {
    // Sends the key header only when a key is given, so the same helper serves creation and
    // restoring, which start without one.
    auto put = [&](int port, const std::string& action, const std::string& key = {}) {
        platform::HttpRequest r;
        r.Method = platform::HttpMethod::Put;
        r.Url = "http://127.0.0.1:" + std::to_string(port) + "/api/airfight/" + action + "?p=80";
        r.Body = "{}";
        if (!key.empty()) r.Headers = {{"X-Client-Key", key}};
        return Await(r);
    };
    nlohmann::json made;
    {
        // The inner scope ends the first process before the second one opens the same database.
        GameServerProcess p(Args({}), m_dir.Path() + "/server.log");
        ASSERT_GT(p.port(), 0);
        // With these arguments a bad body gives a discarded value instead of an exception; the
        // is_object check below then stops the test before any field is read.
        made = nlohmann::json::parse(put(p.port(), "client").Body, nullptr, false);
        Stop(p);
    }
    ASSERT_TRUE(made.is_object());
    const std::string id = made["client_id"], key = made["client_key"];
    // Args gives the same database path and the same cipher password as before, so both things a
    // key could depend on survive the restart.
    GameServerProcess p(Args({}), m_dir.Path() + "/server.log");
    ASSERT_GT(p.port(), 0);
    EXPECT_EQ(put(p.port(), "client_id/" + id, key).Status, 200) << "the key still opens the record";
    // Restoring names the player by number and client_un and sends no key. The reply must hand
    // back the very key given at creation, not a new one.
    std::string restore = "client_restore/" + std::string(made["client_no"]) + "/" + std::string(made["client_un"]);
    auto restored = nlohmann::json::parse(put(p.port(), restore).Body, nullptr, false);
    EXPECT_EQ(restored.value("client_key", ""), key);
    Stop(p);
}

// Each block starts its own process with one fault switch and lets it go at the end of the scope,
// so no fault carries over into the next block.
TEST_F(ServerProcessTest, FaultSwitchesFromTheCommandLine) {
    {
        GameServerProcess p(Args({"--status", "500"}), m_dir.Path() + "/server.log");
        int port = p.port();
        ASSERT_GT(port, 0);
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/api/airfight/ping?p=80");
        EXPECT_EQ(r.Status, 500);
        // For a failed status the client puts the whole status line into Error.
        EXPECT_EQ(r.Error, "HTTP/1.1 500 Internal Server Error");
    }
    {
        GameServerProcess p(Args({"--delay", "1.5"}), m_dir.Path() + "/server.log");
        int port = p.port();
        // The client gives up after 0.5 s while the reply is due after 1.5 s, so about a second of
        // delay is still pending when Stop is called.
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/api/airfight/ping?p=80", 0.5);
        EXPECT_TRUE(r.TimedOut);
        EXPECT_EQ(Stop(p), 0) << "a delayed reply does not hold up the stop";
    }
    {
        GameServerProcess p(Args({"--drop"}), m_dir.Path() + "/server.log");
        int port = p.port();
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/api/airfight/ping?p=80");
        // Without a reply there is no status line to read, and Status stays 0.
        EXPECT_EQ(r.Status, 0);
        EXPECT_FALSE(r.Ok());
    }
    {
        GameServerProcess p(Args({"--garbage"}), m_dir.Path() + "/server.log");
        int port = p.port();
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/games/airfight.php");
        EXPECT_EQ(r.Status, 200);
        // The status is a normal 200, so only the attempt to parse the body shows the fault.
        EXPECT_TRUE(nlohmann::json::parse(r.Body, nullptr, false).is_discarded());
    }
}

TEST_F(ServerProcessTest, BadCommandLineExitsWithUsage) {
    GameServerProcess p({"--port", "seventy"}, m_dir.Path() + "/server.log");
    // The process ends by itself here, so its exit code is awaited without sending a signal.
    EXPECT_EQ(p.Wait(), 2);
    EXPECT_NE(Log().find("--port needs a number"), std::string::npos) << Log();
}

// The last three arguments are the fallbacks for password, database and files folder. The first
// call shows them used as they are; the second passes the same ones and expects the options to
// win.
TEST(ServerOptionsTest, DefaultsAndEveryOption) {
    using server::ParseServerOptions;
    auto d = ParseServerOptions({}, "pw", "/db", "/files");
    EXPECT_TRUE(d.Error.empty());
    EXPECT_EQ(d.Server.Port, 8080);
    EXPECT_EQ(d.Server.Host, "127.0.0.1");
    EXPECT_EQ(d.Server.CipherPassword, "pw");
    EXPECT_EQ(d.DbPath, "/db");
    EXPECT_EQ(d.FilesDir, "/files");
    EXPECT_EQ(d.Server.Api.DbName, "CommonDB.info");

    auto o = ParseServerOptions({"--port", "0", "--db", "x.db", "--files", "f", "--address", "game.example.org:8080",
                                 "--cipher-password", "secret", "--project", "Fly", "--country", "IR", "--db-name",
                                 "CommonDB2.info", "--threads", "16", "--delay", "0.25", "--status", "503", "--drop",
                                 "--garbage", "--key-file", "k.key"},
                                "pw", "/db", "/files");
    ASSERT_TRUE(o.Error.empty()) << o.Error;
    EXPECT_EQ(o.Server.Port, 0);
    EXPECT_EQ(o.DbPath, "x.db");
    EXPECT_EQ(o.FilesDir, "f");
    EXPECT_EQ(o.Server.Address, "game.example.org:8080");
    EXPECT_EQ(o.Server.CipherPassword, "secret");
    EXPECT_EQ(o.Server.Project, "Fly");
    EXPECT_EQ(o.Server.Country, "IR");
    EXPECT_EQ(o.Server.Api.DbName, "CommonDB2.info");
    EXPECT_EQ(o.Server.Threads, 16);
    EXPECT_EQ(o.KeyFile, "k.key");
    EXPECT_DOUBLE_EQ(o.Server.InitialFaults.DelaySeconds, 0.25);
    EXPECT_EQ(o.Server.InitialFaults.Status, 503);
    EXPECT_TRUE(o.Server.InitialFaults.Drop);
    EXPECT_TRUE(o.Server.InitialFaults.Garbage);
}

TEST(ServerOptionsTest, BadValuesAreRefused) {
    using server::ParseServerOptions;
    // The values sit just outside what is accepted or have the wrong form: 70000 is above the
    // highest port 65535, 99 is below the lowest HTTP status 100, and nan fails every comparison,
    // so a plain "less than zero" test would let it through. "--port" lacks its value and "--what"
    // is no known option.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},          {"--port"},        {"--status", "99"},         {"--delay", "-1"},
        {"--delay", "nan"},           {"--address", "a/b"}, {"--project", "../x"},   {"--country", "usa"},
        {"--db-name", "../CommonDB.info"}, {"--db-name", "settings.txt"}, {"--threads", "1"}, {"--what"},
    };
    for (const auto& args : bad) EXPECT_FALSE(ParseServerOptions(args, "", "", "").Error.empty()) << args[0];
}

// SIGTERM while a request is still arriving: it is read to its end and
// answered, then the process exits; nobody new is let in meanwhile.
TEST_F(ServerProcessTest, TermFinishesTheRequestUnderWayThenExits) {
    GameServerProcess p(Args({}), m_dir.Path() + "/server.log");
    ASSERT_GT(p.port(), 0);
    int s = servertest::ConnectFrom(p.port(), 1);
    ASSERT_GE(s, 0);
    // The header promises two body bytes but only "{" follows, so the server has to wait for one
    // more byte before it can answer.
    const std::string head = "PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                             "Content-Length: 2\r\n\r\n{";
    ASSERT_EQ(send(s, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    // Gives the server time to start reading this request before the signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Terminate waits for the exit, and the exit waits for the last body byte, which this thread
    // sends. Calling it here directly would block both sides.
    std::thread term([&] { EXPECT_EQ(p.Terminate(), 0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Tried before the last byte is sent, while the unfinished request still keeps the process
    // alive.
    EXPECT_LT(servertest::ConnectFrom(p.port(), 2), 0) << "no new connection while stopping";
    ASSERT_EQ(send(s, "}", 1, MSG_NOSIGNAL), 1);
    std::string got;
    char buf[4096];
    timeval tv{5, 0};
    // Bounds the read loop: recv gives 0 when the server closes and -1 after five silent seconds,
    // and either one ends it.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(s);
    term.join();
    // rfind with position 0 looks only at the start, so this means "begins with".
    EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got;
    EXPECT_NE(got.find("client_key"), std::string::npos);
    EXPECT_NE(got.find("Connection: close"), std::string::npos);
}

// The process reads its caps from the common database it serves, and says so when it has none.
TEST_F(ServerProcessTest, ReadsItsCapsFromTheServedDatabase) {
    const char* source = std::getenv("AIRFIGHT_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/data/commondb.txt", std::ios::binary);
    if (!in) GTEST_SKIP() << "no data folder";
    // The extra parentheses keep this from being read as a function declaration.
    const std::string db((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto put = [&](int port, const std::string& action, const std::string& body, const std::string& key = {}) {
        platform::HttpRequest r;
        r.Method = platform::HttpMethod::Put;
        r.Url = "http://127.0.0.1:" + std::to_string(port) + "/api/airfight/" + action + "?p=80";
        r.Body = body;
        if (!key.empty()) r.Headers = {{"X-Client-Key", key}};
        return Await(r);
    };
    struct Case {
        bool withDatabase;
        int status;
    } cases[] = {{true, 422}, {false, 200}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.withDatabase ? "with its database" : "without one");
        // Args must come before the Write below, because it puts the placeholder "db\n" back. That
        // placeholder is what the second case serves.
        const std::vector<std::string> args = Args({});
        if (k.withDatabase) m_dir.Write("files/CommonDB.info", db);
        // Both cases use one log path, and a line left from the first would spoil the checks of
        // the second.
        std::filesystem::remove(m_dir.Path() + "/server.log");
        GameServerProcess p(args, m_dir.Path() + "/server.log");
        ASSERT_GT(p.port(), 0);
        const auto made = nlohmann::json::parse(put(p.port(), "client", R"({"gold":20})").Body, nullptr, false);
        ASSERT_TRUE(made.is_object());
        // From 20 to 900000 is a growth of 899980, the number looked for in the log. With caps the
        // update gets 422; without them 900000 is within range and gets 200.
        HttpResponse r = put(p.port(), "client_id/" + made["client_id"].get<std::string>(), R"({"gold":900000})",
                             made["client_key"]);
        EXPECT_EQ(r.Status, k.status) << r.Body;
        Stop(p);
        const std::string log = Log();
        // Compares "was found" with the case's flag, so the line must be there with the database
        // and must be absent without it.
        EXPECT_EQ(log.find("refused update gold of player " + made["client_no"].get<std::string>() + ": grew by 899980") !=
                      std::string::npos,
                  k.withDatabase)
            << log;
        EXPECT_EQ(log.find("balances are checked only against their ranges") != std::string::npos, !k.withDatabase)
            << log;
        EXPECT_EQ(log.find(made["client_key"].get<std::string>()), std::string::npos) << "no key in the log";
    }
}
