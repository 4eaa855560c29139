// The figures for the notes: profile updates with request ids, per second and
// their 99th-percentile time, on SQLite in one process, PostgreSQL in one
// process and PostgreSQL in two, driven by the same 32 keep-alive callers for
// 3 s each. Run with
//   build/bin/tests_server --gtest_also_run_disabled_tests --gtest_filter='*ServerStorageBench*'
#include "tests/common/Processes.h"
#include "tests/common/PgServer.h"
#include "tests/server/ServerFixture.h"

#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using testing_support::GameServerProcess;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallers = 32;
constexpr double kSeconds = 3.0;

// One keep-alive connection; false when the exchange failed.
bool Exchange(int s, const std::string& request, int* status) {
    // A short send counts as failure, since the rest of the request is not sent again.
    if (send(s, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
    std::string got;
    char buf[8192];
    for (;;) {
        size_t headEnd = got.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            // A reply without this header is taken to have no body. The 16 skips the header name,
            // colon and space, and stoul stops at the line end.
            size_t at = got.find("Content-Length: ");
            size_t length = at == std::string::npos ? 0 : std::stoul(got.substr(at + 16));
            // The reply is complete when head, blank line and body are all in: a head ending at 80
            // with a length of 20 needs 80 + 4 + 20 = 104 bytes. Stopping there, not at the end of
            // the stream, is what lets the connection be used again. The status starts at offset
            // 9, after "HTTP/1.1 ".
            if (got.size() >= headEnd + 4 + length) {
                *status = std::atoi(got.c_str() + 9);
                return true;
            }
        }
        ssize_t n = recv(s, buf, sizeof buf, 0);
        if (n <= 0) return false;
        got.append(buf, static_cast<size_t>(n));
    }
}

struct Figures {
    double PerSecond = 0;
    double P99Ms = 0;
    int Failed = 0;
};

// Creates one record for each caller, then lets all callers update their own records until a
// common deadline and merges what they measured. The tag goes into the request ids, so runs with
// different tags do not share any.
Figures Drive(const std::vector<int>& ports, const std::string& tag) {
    struct Caller {
        std::string Id, Key;
        std::vector<double> Ms;
        int Failed = 0;
    };
    std::vector<Caller> callers(kCallers);
    // Records are made before the clock starts, so creation is not part of the figures. Callers
    // take the ports in turn: with two ports, even callers use the first and odd ones the second,
    // 16 each.
    for (int i = 0; i < kCallers; ++i) {
        auto made = servertest::RawExchange(ports[static_cast<size_t>(i) % ports.size()],
                                            "PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                            "Content-Length: 2\r\n\r\n{}");
        // With exceptions turned off, a body that is not JSON gives a discarded value, which the
        // object check then rejects.
        auto j = nlohmann::json::parse(made.Body, nullptr, false);
        if (!j.is_object()) return {};
        callers[i].Id = j["client_id"];
        callers[i].Key = j["client_key"];
    }
    std::vector<std::thread> threads;
    // One deadline for all callers, set before the threads start, so starting them comes out of
    // the same 3 s.
    const auto until = Clock::now() + std::chrono::duration<double>(kSeconds);
    for (int i = 0; i < kCallers; ++i)
        threads.emplace_back([&, i] {
            // Each thread writes only to its own entry and the vector is not resized while they
            // run, so no lock is needed.
            Caller& c = callers[i];
            // Callers use octets 1 to 32, one address each, so they do not add up under a limit
            // kept per address.
            int s = servertest::ConnectFrom(ports[static_cast<size_t>(i) % ports.size()], 1 + i);
            for (int n = 0; s >= 0 && Clock::now() < until; ++n) {
                const std::string body = "{\"gold\":" + std::to_string(n) + ",\"xp\":" + std::to_string(n) + "}";
                // The id joins tag, caller and round, as in "pgtwo-5-17". The round also advances
                // after a failure, so no id is sent twice and no update can pass for a repeat.
                const std::string req = "PUT /api/airfight/client_id/" + c.Id + "?p=80 HTTP/1.1\r\nHost: x\r\n"
                                        "X-Client-Key: " + c.Key + "\r\nX-Request-Id: " + tag + "-" +
                                        std::to_string(i) + "-" + std::to_string(n) +
                                        "\r\nContent-Type: application/json\r\nContent-Length: " +
                                        std::to_string(body.size()) + "\r\n\r\n" + body;
                const auto start = Clock::now();
                int status = 0;
                // After a failed exchange the old connection may still hold part of a reply, so it
                // is replaced. The failure is counted but gets no time, and the caller stops early
                // if it cannot reconnect.
                if (!Exchange(s, req, &status)) {
                    close(s);
                    s = servertest::ConnectFrom(ports[static_cast<size_t>(i) % ports.size()], 1 + i);
                    ++c.Failed;
                    continue;
                }
                // A reply with another status is counted as failed, and its time is still
                // recorded.
                if (status != 200) ++c.Failed;
                c.Ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            if (s >= 0) close(s);
        });
    // All threads must be done before their lists are read below.
    for (std::thread& t : threads) t.join();
    std::vector<double> all;
    Figures f;
    for (Caller& c : callers) {
        all.insert(all.end(), c.Ms.begin(), c.Ms.end());
        f.Failed += c.Failed;
    }
    std::sort(all.begin(), all.end());
    f.PerSecond = static_cast<double>(all.size()) / kSeconds;
    // Integer division keeps the index inside the list: 1000 samples give 990, and a single one
    // gives 0.
    f.P99Ms = all.empty() ? 0 : all[all.size() * 99 / 100];
    return f;
}

TEST(ServerStorageBench, DISABLED_ProfileUpdatesWithRequestIds) {
    std::string why;
    testing_support::PgServer* pg = testing_support::PgServer::Shared(&why);
    // Without a PostgreSQL server the whole benchmark is skipped, the SQLite part included, since
    // the figures are meant to be compared.
    if (!pg) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
    servertest::TempDir dir;
    dir.Write("files/CommonDB.info", "db\n");
    dir.Write("server.key", std::string(32, 'k'));
    // The setups differ only in the database argument. Port 0 asks the system for a free port,
    // which is why the real one is read from the process object afterwards.
    auto args = [&](const std::string& db) {
        return std::vector<std::string>{"--port", "0", "--db", db, "--key-file", dir.Path() + "/server.key",
                                        "--files", dir.Path() + "/files", "--threads", "16", "--db-pool", "16"};
    };
    auto report = [](const char* what, const Figures& f) {
        std::printf("%-28s %8.0f updates/s   p99 %6.2f ms   failed %d\n", what, f.PerSecond, f.P99Ms, f.Failed);
        // A non-fatal check, so a failure in one setup still lets the other lines be printed.
        EXPECT_EQ(f.Failed, 0) << what;
    };
    Figures sqlite, pgOne, pgTwo;
    {
        // Each setup lives in its own block, so its process object is gone before the next setup
        // begins.
        GameServerProcess p(args(dir.Path() + "/bench.db"), dir.Path() + "/sqlite.log");
        ASSERT_GT(p.port(), 0);
        sqlite = Drive({p.port()}, "sqlite");
    }
    {
        // Each PostgreSQL setup asks for its own database, so the two-process run does not start
        // on the records of the one-process run.
        const std::string url = pg->NewDatabase();
        GameServerProcess p(args(url), dir.Path() + "/pg1.log");
        ASSERT_GT(p.port(), 0);
        pgOne = Drive({p.port()}, "pgone");
    }
    {
        const std::string url = pg->NewDatabase();
        // Both processes get the same database address, so their callers compete in one database;
        // only the logs are separate.
        GameServerProcess a(args(url), dir.Path() + "/pg2a.log"), b(args(url), dir.Path() + "/pg2b.log");
        ASSERT_GT(a.port(), 0);
        ASSERT_GT(b.port(), 0);
        pgTwo = Drive({a.port(), b.port()}, "pgtwo");
    }
    std::printf("%d callers, %.0f s each, every update with its own request id\n", kCallers, kSeconds);
    report("SQLite, one process", sqlite);
    report("PostgreSQL, one process", pgOne);
    report("PostgreSQL, two processes", pgTwo);
    // Guards the divisions when the SQLite run produced no updates.
    if (sqlite.PerSecond > 0)
        std::printf("ratios to SQLite: PostgreSQL one process %.2f, two processes %.2f\n", pgOne.PerSecond / sqlite.PerSecond,
                    pgTwo.PerSecond / sqlite.PerSecond);
}

} // namespace
