// Two airfight-server processes on one PostgreSQL database, as behind a load
// balancer: writes spread over both lose nothing, a packet re-sent to the other
// process is applied once, the limits hold across them, and a database that
// goes away mid-load gives 503s, never a crash, until it is back.
#include "tests/common/Processes.h"
#include "tests/common/PgServer.h"
#include "tests/server/ServerFixture.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

using servertest::RawExchange;
using servertest::RawReply;
using testing_support::GameServerProcess;

namespace {

// Starts out as "no player", with No at -1; Create returns it like this when the server's answer
// is not a JSON object.
struct Player {
    std::string Id;
    int64_t No = -1;
    std::string Key;
};

class PgClusterTest : public ::testing::Test {
protected:
    // The skip returns from SetUp, and the test body is then not run, so a test can count on m_pg
    // and m_url being set. Each test gets a database of its own, so counters start from nothing.
    void SetUp() override {
        std::string why;
        m_pg = testing_support::PgServer::Shared(&why);
        if (!m_pg) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
        m_url = m_pg->NewDatabase();
        m_dir.Write("files/CommonDB.info", "db\n");
        // One key file for all processes of a test, because they work on the same records.
        m_dir.Write("server.key", std::string(32, 'k'));
    }

    // Port 0 lets the system choose, so two processes can run side by side; port() tells which one
    // it became. Extra options go after the common ones, and each process logs to a file of its
    // own name.
    std::unique_ptr<GameServerProcess> Launch(const std::string& name, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--port", "0", "--db", m_url, "--key-file", m_dir.Path() + "/server.key",
                                         "--files", m_dir.Path() + "/files", "--cipher-password", "cluster",
                                         "--threads", "16"};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<GameServerProcess>(args, m_dir.Path() + "/" + name + ".log");
    }

    // One request on a fresh connection from 127.0.0.`octet`.
    static RawReply Send(int port, const std::string& method, const std::string& action, const std::string& body,
                         const std::string& key = {}, const std::string& requestId = {}, int octet = 1) {
        // The request is written out by hand and asks for the connection to be closed, so one
        // connection carries one exchange and the end of the reply is plain.
        std::string req = method + " /api/airfight/" + action + "?p=80 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Connection: close\r\nContent-Type: application/json\r\n";
        // An empty key or request id leaves the header out altogether, which is not the same as
        // sending it empty.
        if (!key.empty()) req += "X-Client-Key: " + key + "\r\n";
        if (!requestId.empty()) req += "X-Request-Id: " + requestId + "\r\n";
        req += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        return RawExchange(port, req, octet);
    }

    // Makes a player with an empty profile through the process on this port. The number arrives as
    // text and is converted; an answer that is not JSON, such as an error text, gives the empty
    // Player instead of an exception.
    static Player Create(int port) {
        RawReply r = Send(port, "PUT", "client", "{}");
        auto j = nlohmann::json::parse(r.Body, nullptr, false);
        Player p;
        if (!j.is_object()) return p;
        p.Id = j.value("client_id", "");
        p.No = std::stoll(j.value("client_no", "-1"));
        p.Key = j.value("client_key", "");
        return p;
    }

    // Gives a discarded value when the answer is not JSON, as for "none" or "locked", so a test
    // should check for an object before it reads keys.
    static nlohmann::json Load(int port, const Player& p) {
        return nlohmann::json::parse(Send(port, "GET", "client_id/" + p.Id, "", p.Key).Body, nullptr, false);
    }

    testing_support::PgServer* m_pg = nullptr;
    std::string m_url;
    servertest::TempDir m_dir;
};

// 100 partial updates (ten players, ten keys each, every pair once) and 100
// redeemed invites (ten for each of those players), all at once, alternating
// between the two processes, from fifty addresses.
TEST_F(PgClusterTest, WritesSpreadOverTwoProcessesLoseNothing) {
    auto a = Launch("a"), b = Launch("b");
    ASSERT_GT(a->port(), 0) << a->firstLine();
    ASSERT_GT(b->port(), 0) << b->firstLine();
    const int ports[2] = {a->port(), b->port()};
    std::vector<Player> players;
    // Players are created in turn through both processes, and later requests reach them through
    // either one, so neither can rely on having made the record itself.
    for (int i = 0; i < 10; ++i) players.push_back(Create(ports[i % 2]));
    const Player redeemer = Create(ports[0]);
    static const char* kKeys[] = {"gold", "money", "xp", "trophy", "wave", "mm_score", "reward_day", "avatar_no",
                                  "fighter_id", "slot_0"};

    std::atomic<int> ok{0};
    // One slot per request, allocated before the threads start. Each thread writes just its own
    // element, so no lock is needed.
    std::vector<std::string> failures(200);
    std::vector<std::thread> threads;
    for (int i = 0; i < 200; ++i) {
        threads.emplace_back([&, i] {
            const int port = ports[i % 2];
            // Two neighbouring requests go to the same player through different processes: 6 and 7
            // both give player 3, one through each, which makes them compete for one record.
            const Player& p = players[(i / 2) % 10];
            RawReply r;
            if (i < 100) {
                // Each block of twenty requests covers the ten players with two keys. Request 47
                // gives 47 / 20 * 2 + 1 = 5, so "mm_score", for player (47 / 2) % 10 = 3; over
                // five blocks each player gets each key once.
                const int key = i / 20 * 2 + (i % 2);
                // The value depends on the key alone (key 5 gives 1 + 5 % 4 = 2), so the check at
                // the end knows what to expect in whatever order the writes landed.
                const std::string body = "{\"" + std::string(kKeys[key]) + "\":" + std::to_string(1 + key % 4) + "}";
                r = Send(port, "PUT", "client_id/" + p.Id, body, p.Key, "update-" + std::to_string(i), 1 + i % 50);
            } else {
                // Requests 100 to 199 reach each player ten times, all with the one redeemer's
                // key. Each has its own request id, so none can pass for a repeat of another.
                r = Send(port, "PUT", "client_inv/" + std::to_string(p.No) + "/5", "", redeemer.Key,
                         "invite-" + std::to_string(i), 1 + i % 50);
            }
            // The status alone is not enough, since "none" and "locked" also come back with 200;
            // an applied write answers with a JSON object.
            if (r.Status == 200 && r.Body.find('{') == 0) ++ok;
            else failures[i] = std::to_string(r.Status) + " " + r.Body;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(ok.load(), 200);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(failures[i].empty()) << "request " << i << ": " << failures[i];

    for (const Player& p : players) {
        // Read through the second process only, so what was written through the first must have
        // reached the database.
        nlohmann::json j = Load(ports[1], p);
        ASSERT_TRUE(j.is_object()) << j;
        EXPECT_EQ(j.value("inv_cnt", -1), 10) << "every redeemed invite is counted";
        for (int key = 0; key < 10; ++key)
            EXPECT_EQ(j.value(kKeys[key], -100), 1 + key % 4) << "no update overwrote " << kKeys[key] << " of " << p.Id;
    }
    // The cap of ten per invited player holds for the two processes together.
    RawReply over = Send(ports[0], "PUT", "client_inv/" + std::to_string(players[0].No) + "/5", "", redeemer.Key, {}, 99);
    EXPECT_EQ(over.Status, 429) << over.Body;
}

TEST_F(PgClusterTest, ARequestIdSentToBothProcessesIsAppliedOnce) {
    auto a = Launch("a"), b = Launch("b");
    ASSERT_GT(a->port(), 0);
    ASSERT_GT(b->port(), 0);
    const Player target = Create(a->port());
    const Player redeemer = Create(b->port());
    // Five packets, each sent to both processes at the same moment.
    std::vector<RawReply> replies(10);
    std::vector<std::thread> threads;
    for (int i = 0; i < 10; ++i)
        threads.emplace_back([&, i] {
            // Requests 6 and 7 both carry packet-3-aaaa from address 4; the even one goes to the
            // first process and the odd one to the second.
            replies[i] = Send(i % 2 ? b->port() : a->port(), "PUT", "client_inv/" + std::to_string(target.No) + "/5",
                              "", redeemer.Key, "packet-" + std::to_string(i / 2) + "-aaaa", 1 + i / 2);
        });
    for (std::thread& t : threads) t.join();
    // Steps from pair to pair. Checking one status is enough, because both bodies must be equal.
    for (int i = 0; i < 10; i += 2) {
        EXPECT_EQ(replies[i].Status, 200) << replies[i].Body;
        EXPECT_EQ(replies[i].Body, replies[i + 1].Body) << "both processes give the one recorded reply";
    }
    // Ten sends with five different ids count as five invites; a repeat that was applied would
    // make it more.
    EXPECT_EQ(Load(a->port(), target).value("inv_cnt", -1), 5);
}

// The database stops while eight callers keep updating through both
// processes, and starts again: meanwhile every answer is 200 or 503 (never a
// dropped connection), readiness says 503, and the writes go through again
// without a restart of either process.
TEST_F(PgClusterTest, ADatabaseThatGoesAwayGives503sThenRecovers) {
    auto a = Launch("a", {"--db-wait", "0.5"}), b = Launch("b", {"--db-wait", "0.5"});
    ASSERT_GT(a->port(), 0);
    ASSERT_GT(b->port(), 0);
    const int ports[2] = {a->port(), b->port()};
    std::vector<Player> players;
    for (int i = 0; i < 8; ++i) players.push_back(Create(ports[i % 2]));

    std::atomic<bool> stop{false};
    std::atomic<int> ok{0}, unavailable{0}, other{0}, okAfter{0};
    std::atomic<bool> back{false};
    std::mutex otherMutex;
    std::string otherText;
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([&, i] {
            // Each caller updates its own player and changes process with each request: caller 3
            // starts at ports[1], then uses ports[0]. The rising n makes each write a different
            // value.
            for (int n = 0; !stop; ++n) {
                // Read before sending. A request that began during the outage is then not counted
                // in okAfter, even if its answer comes after the database has returned.
                const bool wasBack = back;
                RawReply r = Send(ports[(i + n) % 2], "PUT", "client_id/" + players[i].Id,
                                  "{\"gold\":" + std::to_string(n) + "}", players[i].Key);
                if (r.Status == 200) {
                    ++ok;
                    if (wasBack) ++okAfter;
                } else if (r.Status == 503) {
                    ++unavailable;
                    EXPECT_FALSE(r.HeaderValue("Retry-After").empty());
                } else {
                    ++other;
                    // The counters are atomic, but the string is shared by eight threads and needs
                    // the lock; it keeps the last odd answer for the failure message.
                    std::lock_guard lock(otherMutex);
                    otherText = std::to_string(r.Status) + " " + r.Body;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    // Lets normal traffic run first, so the stop hits processes that are already using the
    // database.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(m_pg->Stop());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Both probes have to be taken between Stop and Start; the answers are kept and judged after
    // the callers have ended.
    const RawReply ready = RawExchange(ports[0], "GET /readyz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const RawReply health = RawExchange(ports[1], "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(m_pg->Start());
    back = true;
    // Waits at most 200 * 25 ms, about five seconds, for sixteen successes that began after the
    // restart, and leaves as soon as they are there.
    for (int i = 0; i < 200 && okAfter < 16; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The callers loop until this is set, so it has to come before the joins.
    stop = true;
    for (std::thread& t : callers) t.join();

    EXPECT_EQ(ready.Status, 503) << "not ready while the database is away";
    EXPECT_EQ(health.Status, 200) << "alive all the same";
    EXPECT_GT(unavailable.load(), 0);
    EXPECT_EQ(other.load(), 0) << otherText;
    std::printf("database away under load: %d answered 200, %d answered 503, %d other\n", ok.load(),
                unavailable.load(), other.load());
    EXPECT_GE(okAfter.load(), 16) << "the writes go through again once the database is back";
    // Asks the process that was not asked about readiness during the outage, so between them the
    // probes cover both.
    const RawReply readyAgain = RawExchange(ports[1], "GET /readyz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(readyAgain.Status, 200);
    // An exit code of 0 shows that the process was still alive and ended when told to.
    EXPECT_EQ(a->Terminate(), 0) << "no crash";
    EXPECT_EQ(b->Terminate(), 0);
}

TEST_F(PgClusterTest, ANewerSchemaIsRefusedAtStart) {
    { auto first = Launch("first"); ASSERT_GT(first->port(), 0); }
    // The first launch set up the schema, so there is a version row to change. An UPDATE returns
    // no rows and an error would give text, hence the comparison with "".
    EXPECT_EQ(m_pg->Query(m_url, "UPDATE schema_version SET version = 99"), "");
    auto p = Launch("newer");
    // The process must end by itself with code 1, before it touches records in a layout it does
    // not know.
    EXPECT_EQ(p->Wait(), 1);
    std::ifstream in(m_dir.Path() + "/newer.log");
    // The extra parentheses keep the compiler from reading this line as a function declaration.
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("schema is version 99, newer than this server knows"), std::string::npos) << log;
}

TEST_F(PgClusterTest, APostgresDatabaseNeedsAKeyFile) {
    // Built directly, because Launch always passes a key file. Code 2 sets this refusal of the
    // options apart from the 1 of a database that cannot be used.
    GameServerProcess p({"--port", "0", "--db", m_url}, m_dir.Path() + "/nokey.log");
    EXPECT_EQ(p.Wait(), 2);
}

} // namespace
