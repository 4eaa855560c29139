// The profile key: kept enciphered with the identity, sent on every request on
// the player's own record or economy and on no other, never logged, and
// fetched once with the save code by a profile that has none. A small stand-in
// server speaks the keyed protocol, so each rule shows on its own.
#include "tests/net/NetFixture.h"

#include "core/Cipher.h"
#include "core/GameClient.h"
#include "core/VeltraDebug.h"
#include "engine/Prefs.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <thread>

using nettest::NetFixture;

namespace {

// The server hands out this key and then demands it back, so a test passes only when the key has
// gone from a reply into GameClient and out again in a request header. Each test queues requests
// through PacketManager, drains the queue, then compares what the server recorded, in exact order,
// with what the client stored and logged.
constexpr const char* kKey = "k3y-0f-rec0rd-7";
constexpr const char* kId = "5f0c0ffee0000000000000a7";
/// The save code of player 7.
std::string Code() { return GameClient::ClientNoToInvID(7) + "-314159"; }

/// The keyed protocol: private actions answer 403 unless "X-Client-Key" is the record's key.
class KeyedServer {
public:
    struct Seen {
        std::string method, action, key;
    };
    KeyedServer() {
        // Runs on the server's own threads, not the test's, hence the lock around m_seen. The
        // request is recorded before it is judged, so refused requests show up in Actions() too.
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            const std::string action = req.matches[1];
            // A missing header reads as an empty string, so "no key" and "empty key" look the same
            // in the record.
            const std::string key = req.get_header_value("X-Client-Key");
            {
                std::lock_guard lock(m_mutex);
                m_seen.push_back({req.method, action, key});
            }
            auto starts = [&](const char* p) { return action.rfind(p, 0) == 0; };
            auto json = [&](const nlohmann::json& j) { res.set_content(j.dump(), "application/json"); };
            // An exact match, because "clients", "client_id/..." and "client_restore/..." begin
            // with the same letters.
            if (action == "client") {
                json({{"client_id", kId}, {"client_un", Code()}, {"client_no", "7"}, {"client_key", kKey}});
            } else if (starts("client_restore/")) {
                // A refused restore still answers with status 200 and a body that is no record, so
                // the client has to judge the body, not the status.
                if (restoreRefused || action != std::string("client_restore/7/") + Code()) res.set_content("none", "text/plain");
                else json({{"_id", kId}, {"client_un", Code()}, {"client_no", "7"}, {"client_key", kKey}, {"gold", 5}});
            } else if (starts("client_id/") || starts("later/") || action == "game_over" || starts("client_inv/")) {
                if (key != kKey) {
                    res.status = 403;
                    res.set_content("forbidden", "text/plain");
                } else {
                    res.set_content(starts("later/") ? "{}" : "ok", "text/plain");
                }
            } else if (action == "ping") {
                res.set_content("2024-05-01T12:34:56.000Z", "text/plain");
            } else {
                res.set_content("[]", "application/json");
            }
        };
        // The first path segment after /api/ is skipped and the rest captured, slashes included:
        // /api/P/client_inv/12/3 gives "client_inv/12/3". The query is not part of the match.
        m_http.Get(R"(/api/[^/]+/(.*))", handle);
        m_http.Put(R"(/api/[^/]+/(.*))", handle);
        // Binding comes before the thread starts, so Port() is valid as soon as the constructor
        // returns.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // Waits up to about two seconds for the listener, since stop() works only on a running
        // server and the join in the destructor would otherwise hang.
        for (int i = 0; i < 2000 && !m_http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~KeyedServer() {
        // Stop first, or join() would wait for ever. Joining here also ends the handlers before
        // m_mutex and m_seen are destroyed.
        m_http.stop();
        m_thread.join();
    }
    int Port() const { return m_port; }
    // Returns a copy taken under the lock, so callers can walk it while the server goes on
    // recording.
    std::vector<Seen> Seen_() {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    // Read by the handler without the lock, so set it before the first request is sent.
    bool restoreRefused = false;

private:
    httplib::Server m_http;
    int m_port = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

} // namespace

class ProfileKey : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here.
        if (IsSkipped()) return;
        VeltraDebug::DebugMode = DebugMODE::ExtendedDebug;
        engine::Trace::Enable("all");
        BuildScene(false);
        // The port is part of the address, which sends the requests to this server instead of the
        // fixture's.
        ServerManager::IPAddress = "127.0.0.1:" + std::to_string(keyed.Port());
        Profile();
    }
    void TearDown() override {
        // The mode is static and would carry over into the tests that follow.
        VeltraDebug::DebugMode = DebugMODE::NoDebug;
        NetFixture::TearDown();
    }
    // Callbacks in the tests capture locals by reference, so drain the queue before reading those
    // locals or leaving the test.
    bool Drain() {
        return RunUntil([] { return PacketManager::PacketQueue.empty(); }, 20.0);
    }
    /// The identity of a profile made before records had keys.
    void OldIdentity() {
        // Number and save code must both belong to player 7, or the server refuses the restore. No
        // key is set.
        GameClient::SetMainId(kId);
        GameClient::SetMainUsername(Code());
        GameClient::SetMainNo(7);
    }
    // One line per request, such as "PUT client_inv/12/3 +key". The mark says that some key was
    // sent; whether it was the right one shows in the server's answer.
    std::vector<std::string> Actions() {
        std::vector<std::string> out;
        for (const auto& s : keyed.Seen_()) out.push_back(s.method + " " + s.action + (s.key.empty() ? "" : " +key"));
        return out;
    }
    // Trace lines are searched only once TakeTraceLines() has collected them.
    bool Logged(const std::string& part) const {
        for (const std::string& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        for (const std::string& l : trace)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    void TakeTraceLines() {
        for (auto& l : TakeTrace()) trace.push_back(l);
    }

    KeyedServer keyed;
    std::vector<std::string> trace;
};

TEST_F(ProfileKey, IsKeptEncipheredAndSentOnPrivateRequestsOnly) {
    PacketManager::ClientNew([](const PacketReply& r) { PacketManager::StoreNewClientReply(r); });
    ASSERT_TRUE(Drain());
    ASSERT_EQ(GameClient::MainKey(), kKey);
    const std::string stored = engine::Prefs::GetString(GameClient::kClientKeyKey);
    EXPECT_EQ(stored.find(kKey), std::string::npos) << "stored as cipher text";
    EXPECT_EQ(*Cipher::Decrypt(stored).text, kKey);

    std::vector<std::optional<std::string>> replies;
    auto keep = [&](const PacketReply& r) { replies.push_back(r); };
    PacketManager::ClientUpdate(keep);
    PacketManager::ClientLaterUpdate(keep);
    PacketManager::GameOver("{\"score\":1}");
    PacketManager::ShopInvRedeem(12, 3, keep);
    PacketManager::ClientLoad(kId, nullptr, keep);
    PacketManager::ClientLoad("someone-else", nullptr, keep);
    PacketManager::LeaderBoard(0, keep);
    PacketManager::FindOpponents(10, 2, [](const auto&) {});
    PacketManager::ClientMultiLoad({"x"}, "name", "xp", 0, [](const auto&) {});
    PacketManager::Ping({});
    ASSERT_TRUE(Drain());
    const std::vector<std::string> want = {"PUT client",
                                           std::string("PUT client_id/") + kId + " +key",
                                           std::string("GET later/") + kId + " +key",
                                           "PUT game_over +key",
                                           "PUT client_inv/12/3 +key",
                                           std::string("GET client_id/") + kId + " +key",
                                           "GET client_id/someone-else",
                                           std::string("GET leader_board/0/100/") + kId,
                                           std::string("GET find_opp/") + kId + "/10/2",
                                           "PUT clients",
                                           "GET ping"};
    EXPECT_EQ(Actions(), want);
    // The private ones were let in; another player's record was not.
    ASSERT_EQ(replies.size(), 6u);
    // Replies 0 to 3 are the update, the later update, the redeem and the player's own load.
    // GameOver takes no callback here, so it has no entry. Reply 4 is "someone-else", sent without
    // a key and answered 403.
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(replies[i].has_value()) << i;
    EXPECT_FALSE(replies[4].has_value());
    TakeTraceLines();
    EXPECT_FALSE(Logged(kKey));
    // Without this check, the one above would also pass if nothing had been logged at all.
    EXPECT_TRUE(Logged("client_id/")) << "the requests were logged, without the key";
}

TEST_F(ProfileKey, ProfileWithoutAKeyFetchesItOnceWithTheSaveCodeThenGoesOn) {
    OldIdentity();
    PacketReply reply;
    PacketManager::ClientUpdate([&](const PacketReply& r) { reply = r; });
    PacketManager::ClientLaterUpdate({});
    ASSERT_TRUE(Drain());
    // The first attempt got 403, but the caller sees only the answer to the repeat made after the
    // key arrived.
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(GameClient::MainKey(), kKey);
    const std::vector<std::string> want = {std::string("PUT client_id/") + kId,
                                           std::string("PUT client_restore/7/") + Code(),
                                           std::string("PUT client_id/") + kId + " +key",
                                           std::string("GET later/") + kId + " +key"};
    EXPECT_EQ(Actions(), want);
    // The restore only brought the key: the profile on the device is untouched.
    EXPECT_NE(Profile().gold.Val(), 5);
    TakeTraceLines();
    EXPECT_FALSE(Logged(kKey));
    // The save code travels in the restore request's path, so its secret half must be cut from
    // logged URLs.
    EXPECT_FALSE(Logged("314159"));
}

TEST_F(ProfileKey, RefusedRecoveryIsLoggedOnceAndRequestsFailAsOthersDo) {
    OldIdentity();
    keyed.restoreRefused = true;
    int calls = 0;
    // Starts with a value, so an empty reply afterwards proves the callback wrote it.
    PacketReply reply = "untouched";
    PacketManager::ClientUpdate([&](const PacketReply& r) {
        ++calls;
        reply = r;
    });
    PacketManager::GameOver("{}");
    ASSERT_TRUE(Drain());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(reply.has_value());
    EXPECT_EQ(GameClient::MainKey(), "");
    EXPECT_TRUE(Logged("KTV## Unable to Recover Profile Key : the reply is not this record"));
    int restores = 0;
    // GameOver is refused for want of a key as well, yet must not trigger a second restore.
    for (const auto& a : Actions()) restores += a.rfind("PUT client_restore/", 0) == 0;
    EXPECT_EQ(restores, 1) << "asked once a run";
}

TEST_F(ProfileKey, RestoringAnotherAccountTakesItsKeyAndDropsTheOld) {
    GameClient::SetMainId("old-record");
    GameClient::SetMainUsername("bbbbbbb-271828");
    GameClient::SetMainNo(3);
    GameClient::SetMainKey("old-key");
    // Only the digits are passed, while the server accepts only the full save code, so the client
    // must build the first half from the number 7.
    PacketManager::ClientRestore(7, "314159");
    ASSERT_TRUE(Drain());
    EXPECT_EQ(GameClient::MainId(), kId);
    EXPECT_EQ(GameClient::MainKey(), kKey);
    // A record the server no longer knows takes its key with it.
    GameClient::DeleteMainId();
    EXPECT_EQ(GameClient::MainKey(), "");
}
