// A server process killed with SIGKILL while eight callers write through it:
// a fresh process on the same database finds every write that was answered
// 200, and every write that was not is wholly there with its request id's
// reply, or wholly absent with its request id free.
#include "tests/common/PgServer.h"
#include "tests/common/Processes.h"
#include "tests/server/ServerFixture.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

using servertest::Backend;
using servertest::RawExchange;
using servertest::RawReply;
using testing_support::GameServerProcess;

namespace {

struct Player {
    std::string Id;
    int64_t No = -1;
    std::string Key;
};

// One packet with its request id: the same bytes on every re-send.
struct Packet {
    std::string Action, Body, Key, RequestId;
    int Octet = 1;
    bool Invite = false;
    int Value = 0;  ///< the value an update sets
    RawReply First; ///< its answer before the kill (status 0: none)
};

// What one caller sent: its packets in order, ending with the first one not answered 200.
struct Caller {
    Player Updated, Invited, Redeemer;
    std::vector<Packet> Sent;
};

constexpr int kCallers = 8;
constexpr int kInvitesEach = 10; // the daily cap per invited player

class ServerKillTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        m_dir.Write("files/CommonDB.info", "db\n");
        if (GetParam() == Backend::Postgres) {
            std::string why;
            testing_support::PgServer* pg = testing_support::PgServer::Shared(&why);
            if (!pg) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
            m_db = pg->NewDatabase();
        } else {
            m_db = m_dir.Path() + "/records.db";
        }
    }

    std::unique_ptr<GameServerProcess> Launch(const std::string& name) {
        return std::make_unique<GameServerProcess>(
            std::vector<std::string>{"--port", "0", "--db", m_db, "--key-file", m_dir.Path() + "/server.key", "--files",
                                     m_dir.Path() + "/files", "--cipher-password", "kill", "--threads", "16"},
            m_dir.Path() + "/" + name + ".log");
    }

    static RawReply Send(int port, const Packet& p) {
        std::string req = "PUT /api/airfight/" + p.Action + "?p=80 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                          "Content-Type: application/json\r\nX-Client-Key: " + p.Key + "\r\nX-Request-Id: " +
                          p.RequestId + "\r\nContent-Length: " + std::to_string(p.Body.size()) + "\r\n\r\n" + p.Body;
        return RawExchange(port, req, p.Octet);
    }

    static Player Create(int port, int octet) {
        std::string body = R"({"gold":0,"money":0,"xp":0})";
        RawReply r = RawExchange(port,
                                 "PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                 "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\n\r\n" + body,
                                 octet);
        auto j = nlohmann::json::parse(r.Body, nullptr, false);
        Player p;
        if (!j.is_object()) return p;
        p.Id = j.value("client_id", "");
        p.No = std::stoll(j.value("client_no", "-1"));
        p.Key = j.value("client_key", "");
        return p;
    }

    static nlohmann::json Load(int port, const Player& p) {
        const std::string req = "GET /api/airfight/client_id/" + p.Id + "?p=80 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Connection: close\r\nX-Client-Key: " + p.Key + "\r\n\r\n";
        return nlohmann::json::parse(RawExchange(port, req).Body, nullptr, false);
    }

    // Each caller's updated profile (gold, money, xp) and invited player's count, as the database holds them.
    struct State {
        std::vector<std::array<int, 3>> Profiles;
        std::vector<int> Invites;
        bool operator==(const State&) const = default;
    };
    static State Read(int port, const std::vector<Caller>& callers) {
        State s;
        for (const Caller& c : callers) {
            nlohmann::json u = Load(port, c.Updated), v = Load(port, c.Invited);
            s.Profiles.push_back({u.value("gold", -1), u.value("money", -1), u.value("xp", -1)});
            s.Invites.push_back(v.value("inv_cnt", -1));
        }
        return s;
    }

    servertest::TempDir m_dir;
    std::string m_db;
};

TEST_P(ServerKillTest, AcknowledgedWritesSurviveAndTheRestAreWholeOrAbsent) {
    auto first = Launch("first");
    ASSERT_GT(first->port(), 0) << first->firstLine();
    std::vector<Caller> callers(kCallers);
    for (int i = 0; i < kCallers; ++i) {
        callers[i].Updated = Create(first->port(), 10 + i);
        callers[i].Invited = Create(first->port(), 10 + i);
        callers[i].Redeemer = Create(first->port(), 10 + i);
        ASSERT_FALSE(callers[i].Redeemer.Key.empty());
    }

    // Each caller alternates updates of three keys at once with redeemed invites,
    // one packet at a time, until its first packet without a 200.
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kCallers; ++i)
        threads.emplace_back([&, i] {
            Caller& c = callers[i];
            int invites = 0;
            for (int n = 1; n < 5000; ++n) {
                Packet p;
                p.Octet = 10 + i;
                if (n % 2 == 0 && invites < kInvitesEach) {
                    p.Invite = true;
                    p.Action = "client_inv/" + std::to_string(c.Invited.No) + "/5";
                    p.Key = c.Redeemer.Key;
                    p.RequestId = "kill-inv-" + std::to_string(i) + "-" + std::to_string(++invites);
                } else {
                    p.Value = n;
                    p.Action = "client_id/" + c.Updated.Id;
                    p.Body = "{\"gold\":" + std::to_string(n) + ",\"money\":" + std::to_string(n) + ",\"xp\":" +
                             std::to_string(n) + "}";
                    p.Key = c.Updated.Key;
                    p.RequestId = "kill-upd-" + std::to_string(i) + "-" + std::to_string(n);
                }
                p.First = Send(first->port(), p);
                c.Sent.push_back(p);
                if (p.First.Status != 200) return;
                ++answered;
            }
        });
    // Killed while the invites are still under way, so both kinds are in flight.
    while (answered < kCallers * 8) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(first->Kill(), SIGKILL);
    for (std::thread& t : threads) t.join();

    int acknowledged = 0, unanswered = 0;
    for (const Caller& c : callers)
        for (const Packet& p : c.Sent) {
            if (p.First.Status == 200) ++acknowledged;
            else EXPECT_EQ(p.First.Status, 0) << "only the kill leaves a packet unanswered: " << p.First.Body;
        }
    for (const Caller& c : callers) unanswered += c.Sent.back().First.Status != 200;
    EXPECT_GT(unanswered, 0) << "the kill came with requests in flight";

    auto after = Launch("after");
    ASSERT_GT(after->port(), 0) << after->firstLine();
    const State before = Read(after->port(), callers);
    for (int i = 0; i < kCallers; ++i) {
        const Caller& c = callers[i];
        int lastAnswered = 0, invitesAnswered = 0, invitesSent = 0;
        for (const Packet& p : c.Sent) {
            if (p.Invite) ++invitesSent;
            if (p.First.Status != 200) continue;
            if (p.Invite) ++invitesAnswered;
            else lastAnswered = p.Value;
        }
        const Packet& last = c.Sent.back();
        const std::array<int, 3>& profile = before.Profiles[i];
        EXPECT_TRUE(profile[0] == profile[1] && profile[1] == profile[2]) << "an update is whole: caller " << i;
        const bool lastThere = last.First.Status != 200 && !last.Invite && profile[0] == last.Value;
        EXPECT_TRUE(profile[0] == lastAnswered || lastThere)
            << "caller " << i << ": gold " << profile[0] << ", last answered " << lastAnswered;
        EXPECT_GE(before.Invites[i], invitesAnswered) << "caller " << i;
        EXPECT_LE(before.Invites[i], invitesSent) << "caller " << i;
    }

    // Every answered packet sent again gets its recorded reply and changes nothing.
    for (const Caller& c : callers)
        for (const Packet& p : c.Sent) {
            if (p.First.Status != 200) continue;
            const RawReply again = Send(after->port(), p);
            EXPECT_EQ(again.Status, 200) << p.RequestId << ": " << again.Body;
            EXPECT_EQ(again.Body, p.First.Body) << p.RequestId;
        }
    EXPECT_TRUE(Read(after->port(), callers) == before) << "re-sent packets changed the records";

    // The packets cut off by the kill, sent again, are applied now or were wholly applied
    // then: each update's value is the reply's and the record's, and every invite counts once.
    for (int i = 0; i < kCallers; ++i) {
        const Packet& last = callers[i].Sent.back();
        if (last.First.Status == 200) continue;
        const RawReply again = Send(after->port(), last);
        ASSERT_EQ(again.Status, 200) << last.RequestId << ": " << again.Body;
        if (!last.Invite) {
            auto j = nlohmann::json::parse(again.Body, nullptr, false);
            EXPECT_EQ(j.value("gold", -1), last.Value) << last.RequestId << " replied " << again.Body;
        }
    }
    const State settled = Read(after->port(), callers);
    for (int i = 0; i < kCallers; ++i) {
        const Caller& c = callers[i];
        int invitesSent = 0, lastValue = 0;
        for (const Packet& p : c.Sent) {
            if (p.Invite) ++invitesSent;
            else lastValue = p.Value;
        }
        EXPECT_EQ(settled.Profiles[i], (std::array<int, 3>{lastValue, lastValue, lastValue})) << "caller " << i;
        EXPECT_EQ(settled.Invites[i], invitesSent) << "caller " << i << ": every invite applied once";
    }
    std::printf("killed mid-write: %d acknowledged writes checked, %d cut off in flight\n", acknowledged, unanswered);
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerKillTest,
                         ::testing::Values(servertest::Backend::Sqlite, servertest::Backend::Postgres),
                         servertest::BackendName);

} // namespace
