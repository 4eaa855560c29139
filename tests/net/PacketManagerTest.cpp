// The request queue and the profile requests against the real server, and the
// queue's handling of a server that is down, slow, failing or talking nonsense.
#include "tests/net/NetFixture.h"

#include "server/EconomyRules.h"

#include "core/GameClient.h"
#include "core/VeltraDebug.h"
#include "engine/Prefs.h"
#include "engine/RunOptions.h"
#include "platform/http/Http.h"

#include <chrono>

#include <nlohmann/json.hpp>

using nettest::NetFixture;

namespace {
struct Outcome {
    int calls = 0;
    PacketReply reply;
    PacketManager::ReplyCallback Record() {
        return [this](const PacketReply& r) {
            ++calls;
            reply = r;
        };
    }
};
} // namespace

class Queue : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        if (IsSkipped()) return;
        VeltraDebug::DebugMode = DebugMODE::ExtendedDebug;
        BuildScene(false);
        PacketManager::ShowNoConnection = [this] { ++noConnection; };
        PacketManager::ShowToast = [this](Dic key) { toasts.push_back(key); };
    }
    void TearDown() override {
        VeltraDebug::DebugMode = DebugMODE::NoDebug;
        NetFixture::TearDown();
    }

    /// Runs until the queue is empty.
    bool Drain(double limit = 20.0) {
        return RunUntil([] { return PacketManager::PacketQueue.empty(); }, limit);
    }

    /// A record for the device's profile, as the first start makes it.
    void CreateAccount() {
        Outcome o;
        PacketManager::ClientNew([&](const PacketReply& r) {
            o.Record()(r);
            PacketManager::StoreNewClientReply(r);
        });
        ASSERT_TRUE(Drain());
        ASSERT_EQ(o.calls, 1);
        ASSERT_NE(GameClient::MainId(), "-");
    }

    nlohmann::json Json(const PacketReply& r) {
        EXPECT_TRUE(r.has_value());
        return r ? nlohmann::json::parse(*r, nullptr, false) : nlohmann::json();
    }

    bool Logged(const std::string& part) const {
        for (const std::string& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    int noConnection = 0;
    std::vector<Dic> toasts;
};

TEST_F(Queue, ProfileIsCreatedAndUpdatedWholeOrByKeys) {
    GameClient& me = Profile();
    me.name = "Ace";
    me.gold = 1234;
    CreateAccount();
    EXPECT_GE(GameClient::MainNo(), 1);
    EXPECT_NE(GameClient::MainUsername().find('-'), std::string::npos);

    // Full update: every key goes, the reply echoes the stored values.
    me.gold = 4321;
    Outcome full;
    PacketManager::ClientUpdate(full.Record());
    ASSERT_TRUE(Drain());
    nlohmann::json j = Json(full.reply);
    EXPECT_EQ(j.value("_id", ""), GameClient::MainId());
    EXPECT_EQ(j.value("gold", 0), 4321);
    EXPECT_EQ(j.value("name", ""), "Ace");

    // Key update: only the listed keys.
    me.gold = 77;
    me.xp = 900;
    Outcome keys;
    PacketManager::ClientUpdate(keys.Record(), {"gold"});
    ASSERT_TRUE(Drain());
    j = Json(keys.reply);
    EXPECT_EQ(j.value("gold", 0), 77);
    EXPECT_FALSE(j.contains("xp"));
    // Saved on the device before it was sent.
    GameClient stored(false);
    ASSERT_TRUE(stored.LoadFromPrefs());
    EXPECT_EQ(stored.xp, 900);

    // The server's copy, read back.
    auto loaded = std::make_shared<GameClient>(false);
    Outcome load;
    PacketManager::ClientLoad(GameClient::MainId(), loaded, load.Record());
    ASSERT_TRUE(Drain());
    EXPECT_EQ(loaded->gold, 77);
    EXPECT_EQ(loaded->xp, 0); // never sent

    // A key the profile does not have: nothing is sent.
    const int puts = ServerRequests("PUT ");
    PacketManager::ClientUpdate(std::vector<std::string>{"no_such_key"});
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    EXPECT_EQ(ServerRequests("PUT "), puts);
    EXPECT_TRUE(Logged("Client Dont Have Key : no_such_key"));
}

TEST_F(Queue, NameAndAvatarChangesSendTheirKey) {
    GameClient& me = Profile();
    CreateAccount();
    PacketManager::ClientChangeName("Ma:v,er;ick");
    PacketManager::ClientChangeAvatar(7);
    ASSERT_TRUE(Drain());
    auto loaded = std::make_shared<GameClient>(false);
    PacketManager::ClientLoad(GameClient::MainId(), loaded, {});
    ASSERT_TRUE(Drain());
    EXPECT_EQ(me.name, "Maverick");
    EXPECT_EQ(loaded->name, "Maverick");
    EXPECT_EQ(loaded->avatar_no, 7);
}

TEST_F(Queue, RestoreTakesOverAnotherAccountAndNeverSendsTheOwnCode) {
    GameClient& me = Profile();
    me.name = "Alpha";
    me.gold = 500;
    CreateAccount();
    const std::string alphaId = GameClient::MainId();
    const std::string alphaCode = GameClient::MainUsername();
    const int alphaNo = GameClient::MainNo();
    const std::string alphaPin = alphaCode.substr(alphaCode.find('-') + 1);

    // Own code: refused on the device.
    PacketManager::ClientRestore(alphaNo, alphaPin);
    EXPECT_TRUE(PacketManager::PacketQueue.empty());
    ASSERT_EQ(toasts, std::vector<Dic>{Dic::inv_my_code});

    // A second account on this device, then back to the first one.
    me.name = "Bravo";
    me.gold = 1;
    CreateAccount();
    ASSERT_NE(GameClient::MainId(), alphaId);
    int restored = 0;
    PacketManager::OnClientRestored = [&] { ++restored; };
    PacketManager::ClientRestore(alphaNo, alphaPin == "111111" ? "222222" : "111111"); // wrong PIN
    PacketManager::ClientRestore(alphaNo, alphaPin);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(toasts, (std::vector<Dic>{Dic::inv_my_code, Dic::restore_incorrect_id, Dic::restart_to_take_effect}));
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(me.name, "Alpha");
    EXPECT_EQ(me.gold, 500);
    EXPECT_EQ(GameClient::MainId(), alphaId);
    EXPECT_EQ(GameClient::MainUsername(), alphaCode);
    EXPECT_EQ(GameClient::MainNo(), alphaNo);
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client_restore "), 2);
    GameClient stored(false);
    ASSERT_TRUE(stored.LoadFromPrefs());
    EXPECT_EQ(stored.name, "Alpha");
    // The save code never reaches a log line.
    EXPECT_TRUE(Logged("client_restore"));
    EXPECT_FALSE(Logged(alphaPin));
}

TEST_F(Queue, LeaderBoardOpponentsAndMultiLoadReplies) {
    GameClient& me = Profile();
    me.name = "Ace";
    CreateAccount();
    PacketManager::GameOver(nlohmann::json{{"_id", GameClient::MainId()}, {"name", "Ace"}, {"trophy", 120},
                                           {"mm_score", 10}, {"wave", 3}, {"xp", 50}, {"league_no", 1},
                                           {"avatar_no", -1}}
                                .dump());
    Outcome board;
    PacketManager::LeaderBoard(0, board.Record());
    std::optional<std::vector<std::string>> opponents{std::vector<std::string>{"stale"}};
    bool opponentsDone = false;
    PacketManager::FindOpponents(10, 5, [&](const std::optional<std::vector<std::string>>& ids) {
        opponents = ids;
        opponentsDone = true;
    });
    std::optional<std::vector<MongoClientDict>> many;
    PacketManager::ClientMultiLoad({GameClient::MainId()}, "name xp", "xp", 1,
                                   [&](const std::optional<std::vector<MongoClientDict>>& c) { many = c; });
    ASSERT_TRUE(Drain());

    nlohmann::json j = Json(board.reply);
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].value("myRank", 0), 1);
    for (const char* key : {"name", "score", "xp", "league_no", "avatar_no"}) EXPECT_TRUE(j[1].contains(key)) << key;
    EXPECT_EQ(j[1].value("name", ""), "Ace");
    EXPECT_EQ(j[1].value("score", 0), 120);

    // Nobody else plays: an empty list, not "no answer".
    ASSERT_TRUE(opponentsDone);
    ASSERT_TRUE(opponents.has_value());
    EXPECT_TRUE(opponents->empty());

    ASSERT_TRUE(many.has_value());
    ASSERT_EQ(many->size(), 1u);
    EXPECT_EQ(MongoClientDict::ToText(*(*many)[0].Find("name")), "Ace");
}

TEST_F(Queue, NoneIsTheLiteralReplyOnly) {
    Profile();
    CreateAccount();
    // A server that fails says nothing about the record: the id stays.
    server::Faults faults;
    faults.Status = 500;
    SetFaults(faults);
    PacketManager::ClientUpdate();
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(engine::Prefs::HasKey(GameClient::kClientIdKey));
    // The server does not know the id: it goes, the profile stays.
    SetFaults({});
    GameClient::SetMainId("5f0c0000000000000000beef");
    Outcome o;
    PacketManager::ClientUpdate(o.Record());
    ASSERT_TRUE(Drain());
    EXPECT_EQ(o.reply, PacketReply("none"));
    EXPECT_FALSE(engine::Prefs::HasKey(GameClient::kClientIdKey));
    EXPECT_TRUE(engine::Prefs::HasKey(GameClient::kClientDataKey));
}

TEST_F(Queue, UpdateQueuedBehindTheCreationReachesTheNewRecord) {
    // The start-up sends the cleaned name before the creation's reply is in.
    Profile().name = "Ace";
    PacketManager::ClientNew([](const PacketReply& r) { PacketManager::StoreNewClientReply(r); });
    Outcome o;
    PacketManager::ClientUpdate(o.Record(), {"name"});
    PacketManager::ClientLaterUpdate({});
    ASSERT_TRUE(Drain());
    const std::string id = GameClient::MainId();
    ASSERT_NE(id, "-") << "the update's answer must not forget the record just made";
    EXPECT_EQ(Json(o.reply).value("_id", ""), id);
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client_id/" + id + " "), 1);
    EXPECT_EQ(ServerRequests("GET /api/airfight/later/" + id + " "), 1);
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client_id/- "), 0);
}

// Runs once the server hands out profile keys; skipped against a server that does not.
TEST_F(Queue, ProfileWithoutItsKeyIsRefusedThenFetchesTheKeyWithItsSaveCode) {
    Profile();
    CreateAccount();
    const std::string key = GameClient::MainKey();
    if (key.empty()) GTEST_SKIP() << "this server hands out no profile keys";
    // Without the key the server refuses the record.
    int status = -1;
    ServerManager::SendRequest("GET", "client_id/" + GameClient::MainId(), std::nullopt, std::nullopt,
                               [&](const platform::HttpResult& r) { status = r.Status; });
    ASSERT_TRUE(RunUntil([&] { return status != -1; }));
    EXPECT_EQ(status, 403);
    // A profile stored before records had keys asks for it once, then goes on.
    engine::Prefs::DeleteKey(GameClient::kClientKeyKey);
    Outcome o;
    PacketManager::ClientUpdate(o.Record());
    ASSERT_TRUE(Drain());
    EXPECT_EQ(o.calls, 1);
    EXPECT_TRUE(o.reply.has_value());
    EXPECT_EQ(GameClient::MainKey(), key);
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client_restore "), 1);
    for (const std::string& l : logLines) EXPECT_EQ(l.find(key), std::string::npos) << l;
}

// ---- faults --------------------------------------------------------------------------------------

TEST_F(Queue, EveryPacketCompletesOnceWhateverTheServerDoes) {
    struct Case {
        const char* name;
        server::Faults faults;
        bool stop;          // the server is down
        bool updateAnswers; // the update gets a text (a 200 with a body that is no JSON)
    };
    server::Faults status500;
    status500.Status = 500;
    server::Faults garbage;
    garbage.Garbage = true;
    server::Faults drop;
    drop.Drop = true;
    const Case cases[] = {{"server down", {}, true, false},
                          {"status 500", status500, false, false},
                          {"garbage body", garbage, false, true},
                          {"dropped connection", drop, false, false}};

    Profile();
    CreateAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stop) StopServer();
        else SetFaults(c.faults);
        noConnection = 0;
        std::vector<std::string> order;
        Outcome updates[3];
        for (int i = 0; i < 3; ++i)
            PacketManager::ClientUpdate([&, i](const PacketReply& r) {
                order.push_back("update " + std::to_string(i));
                updates[i].Record()(r);
            });
        std::optional<std::vector<std::string>> ids{std::vector<std::string>{}};
        int findCalls = 0;
        PacketManager::FindOpponents(10, 5, [&](const std::optional<std::vector<std::string>>& v) {
            order.push_back("find");
            ids = v;
            ++findCalls;
        });
        ASSERT_TRUE(Drain());
        RunFor(0.2); // nothing more arrives
        EXPECT_EQ(order, (std::vector<std::string>{"update 0", "update 1", "update 2", "find"}));
        for (const Outcome& u : updates) {
            EXPECT_EQ(u.calls, 1);
            EXPECT_EQ(u.reply.has_value(), c.updateAnswers);
        }
        EXPECT_EQ(findCalls, 1);
        EXPECT_FALSE(ids.has_value());
        // Only the failed online request shows the lost connection.
        EXPECT_EQ(noConnection, c.updateAnswers ? 0 : 1);
        // The profile stays saved, the record's id too.
        EXPECT_TRUE(engine::Prefs::HasKey(GameClient::kClientDataKey));
        EXPECT_TRUE(engine::Prefs::HasKey(GameClient::kClientIdKey));
        if (c.stop) StartServer();
        else SetFaults({});
    }
}

TEST_F(Queue, SlowServerGetsTheHeadAgainAndAppliesItOnce) {
    // A server slower than TimeOut, answering within the request time-out
    // (15 s against 10 s in the game, scaled down).
    Profile();
    PacketManager::Me->TimeOut = 1.0f;
    server::Faults slow;
    slow.DelaySeconds = 1.5;
    SetFaults(slow);
    Outcome o;
    PacketManager::ClientNew(o.Record());
    ASSERT_TRUE(Drain(10));
    RunFor(1.5); // the second answer arrives and changes nothing
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client "), 2);
    EXPECT_EQ(o.calls, 1);
    nlohmann::json j = Json(o.reply);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.value("client_no", ""), "1");
    EXPECT_TRUE(m_storage->LoadClientByNo(1).has_value());
    EXPECT_FALSE(m_storage->LoadClientByNo(2).has_value());
}

TEST_F(Queue, ServerSlowerThanTheRequestTimeOutCompletesOnceWithNothing) {
    // 15 s against a TimeOut and a request time-out of 10 s, scaled down (the
    // resend a little before the first send gives up, so the order is fixed):
    // the first send's time-out completes the packet, the resend's answer is ignored.
    Profile();
    PacketManager::Me->TimeOut = 0.8f;
    ServerManager::RequestTimeout = 1.0;
    server::Faults slow;
    slow.DelaySeconds = 1.5;
    SetFaults(slow);
    Outcome o;
    PacketManager::ClientNew(o.Record());
    ASSERT_TRUE(Drain(10));
    RunFor(1.5);
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.reply.has_value());
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client "), 2);
    EXPECT_TRUE(m_storage->LoadClientByNo(1).has_value());
    EXPECT_FALSE(m_storage->LoadClientByNo(2).has_value());
}

TEST_F(Queue, RequestsOfAnOfflineRunFailAtOnce) {
    Profile();
    engine::RunOptions::offline = true;
    Outcome o;
    PacketManager::ClientNew(o.Record());
    PacketManager::DebugOnServer("hello");
    ASSERT_TRUE(Drain(1));
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.reply.has_value());
    EXPECT_EQ(ServerRequests(""), 0);
}

TEST_F(Queue, PingSetsTheClock) {
    bool answered = false;
    PacketManager::Ping([&](bool ok) { answered = ok; });
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(answered);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_NEAR(ServerManager::CurrentTimeRough(), now, 2);
}

TEST(PacketIds, AreFreshRandomHex) {
    std::string a = PacketManager::NewRequestId(), b = PacketManager::NewRequestId();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(Queue, RefusedAmountGoesOutOnceAndTheRestOfTheProfileAndQueueGoOn) {
    GameClient& me = Profile();
    StopServer();
    m_settings.Api.Rules = server::RulesFromCommonDB();
    ASSERT_TRUE(m_settings.Api.Rules.Known);
    StartServer();
    me.gold = 100;
    CreateAccount();

    // A forged balance with an honest name, and an honest update behind it.
    me.gold = 100 + 1'000'000;
    me.name = "Zed";
    PacketManager::ClientUpdate(std::vector<std::string>{"gold", "name"});
    me.xp = 5;
    Outcome behind;
    PacketManager::ClientUpdate(behind.Record(), {"xp"});
    ASSERT_TRUE(Drain());
    EXPECT_EQ(ServerRequests("PUT /api/airfight/client_id/" + GameClient::MainId() + " 422"), 1) << "never sent again";
    EXPECT_EQ(behind.calls, 1);
    EXPECT_TRUE(behind.reply.has_value());
    EXPECT_TRUE(Logged("code[422]"));
    EXPECT_TRUE(Logged("refused: gold"));
    EXPECT_EQ(noConnection, 0);
    EXPECT_EQ(me.gold.Val(), 100 + 1'000'000) << "the device keeps its own copy";

    auto loaded = std::make_shared<GameClient>(false);
    PacketManager::ClientLoad(GameClient::MainId(), loaded, {});
    ASSERT_TRUE(Drain());
    EXPECT_EQ(loaded->gold.Val(), 100);
    EXPECT_EQ(loaded->name, "Zed");
    EXPECT_EQ(loaded->xp.Val(), 5);
}
