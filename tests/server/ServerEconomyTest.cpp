// The server believes no amount the game names beyond what its own operations
// can pay between two writes: a forged balance, score or prize is refused and
// logged, and the rest of the write is kept.
#include "tests/server/ServerFixture.h"

#include "core/CommonDB.h"
#include "server/EconomyRules.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using nlohmann::json;
using platform::HttpResponse;

namespace {

// Runs each test against a server that enforces the rules read from the data folder, so expected
// limits are computed from those rules and not written as fixed numbers. Without the data folder
// the tests are skipped.
class ServerEconomyTest : public servertest::ServerFixture {
protected:
    // The skip and failure check is needed because a GTEST_SKIP or ASSERT inside the base SetUp
    // returns only from that function; going on would use a server that was never created. The
    // base starts a server without these rules, so it is restarted once they are loaded.
    void SetUp() override {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const char* source = std::getenv("AIRFIGHT_SOURCE_DIR");
        std::ifstream in(std::string(source ? source : ".") + "/data/commondb.txt", std::ios::binary);
        if (!in) GTEST_SKIP() << "no data folder";
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(CommonDB::LoadInfo(text));
        rules = server::RulesFromCommonDB();
        ASSERT_TRUE(rules.Known);
        Restart([&](server::GameServerSettings& s) { s.Api.Rules = rules; });
    }
    // Works for records made through NewClient, since ApiGet looks up their key by id. A body that
    // is not JSON gives a discarded value instead of an exception.
    json Load(const Created& c) {
        HttpResponse r = ApiGet("client_id/" + c.Id);
        EXPECT_EQ(r.Status, 200) << r.Body;
        return json::parse(r.Body, nullptr, false);
    }
    // Counts by prefix: "update" matches every refused update, while "update gold of player 7"
    // narrows it to one field and player. The log grows through the whole test, so compare with an
    // earlier count where previous refusals matter.
    int RefusalLines(const std::string& what) {
        int n = 0;
        for (const std::string& line : LogLines()) n += line.rfind("refused " + what, 0) == 0;
        return n;
    }
    /// A played profile: the base of every write below.
    static json Base() {
        return json{{"name", "Ace"}, {"gold", 100},     {"money", 1000}, {"trophy", 300}, {"xp", 50},
                    {"wave", 4},     {"mm_score", 50}, {"gift_code", ""}, {"inv_redeem", false},
                    {"ammo_data", "A100,U1;A4,U1"}};
    }
    // Kept as a member so that a test can change a rule and pass it on with Restart; changing it
    // alone does not reach the running server.
    server::EconomyRules rules;
};

INSTANTIATE_SERVER_SUITE(ServerEconomyTest);

} // namespace

TEST_P(ServerEconomyTest, AWriteMayAddWhatOneOperationPaysAndNoMore) {
    // The 1000 and 100 are the money and gold of Base(), so this must change together with them.
    // The xp limit is the held money plus one operation's money, plus the held and newly paid gold
    // divided by MoneyPerGold. 100.0 makes that a floating-point division, so ceil can round a
    // part up.
    const int64_t xpCap = 1000 + rules.Money + static_cast<int64_t>(std::ceil((100.0 + rules.Gold) / rules.MoneyPerGold));
    struct Case {
        const char* key;
        json value;
        bool refused;
    };
    // Most limits come as a pair: the largest accepted value and the same plus one. mm_score
    // starts at 50, so 51 passes while 52 and 48 are two steps away and fail. Ammo is limited per
    // entry: the first grows from 100, the second from 4, and one entry too high refuses the whole
    // field.
    const Case cases[] = {
        {"gold", 100 + rules.Gold, false},
        {"gold", 100 + rules.Gold + 1, true},
        {"gold", -1, true},
        {"gold", 0, false}, // spending is never limited
        {"money", 1000 + rules.Money, false},
        {"money", 1000 + rules.Money + 1, true},
        {"money", -5, true},
        {"trophy", 300 + server::kLargestMissionScore, false},
        {"trophy", 300 + server::kLargestMissionScore + 1, true},
        {"wave", 4 + rules.Wave + 1, true},
        {"mm_score", 51, false},
        {"mm_score", 52, true},
        {"mm_score", 48, true},
        {"xp", 50 + xpCap, false},
        {"xp", 50 + xpCap + 1, true},
        {"inv_redeem", true, true},
        {"gift_code", CommonDB::GiftCode, false},
        {"gift_code", "made-up", true},
        {"ammo_data", "A" + std::to_string(100 + rules.Ammo) + ",U1;A4,U1", false},
        {"ammo_data", "A100,U1;A" + std::to_string(4 + rules.Ammo + 1) + ",U1", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " " + k.value.dump());
        // A new player for each case keeps an accepted value, or the time since an earlier write,
        // from shifting the next case's limit.
        Created c = NewClient(Base().dump());
        const json before = Load(c);
        const int linesBefore = RefusalLines("update");
        // The name goes along in the same write to show that one refused field does not drop the
        // others.
        HttpResponse r = ApiPut("client_id/" + c.Id, json{{k.key, k.value}, {"name", "Bee"}}.dump());
        const json after = Load(c);
        EXPECT_EQ(after["name"], "Bee") << "the rest of the write is kept";
        if (k.refused) {
            EXPECT_EQ(r.Status, 422);
            EXPECT_NE(r.Body.find(k.key), std::string::npos) << r.Body;
            EXPECT_EQ(after[k.key], before[k.key]);
            // One line must name this field and player, and the total must grow by just one, so
            // the accepted name is not logged as refused.
            EXPECT_EQ(RefusalLines("update " + std::string(k.key) + " of player " + std::to_string(c.No)),
                      1);
            EXPECT_EQ(RefusalLines("update"), linesBefore + 1);
        } else {
            EXPECT_EQ(r.Status, 200) << r.Body;
            EXPECT_EQ(after[k.key], k.value);
        }
    }
    // A client key must not leak into the log; the loop above has filled m_keys, so begin() is
    // valid.
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find(m_keys.begin()->second), std::string::npos);
}

TEST_P(ServerEconomyTest, TimeSinceTheLastWriteAllowsTheUpdatesTheGameLostMeanwhile) {
    rules.SecondsPerOperation = 1;
    Restart([&](server::GameServerSettings& s) { s.Api.Rules = rules; });
    Created c = NewClient(Base().dump());
    // This write sets the moment from which the waiting time below is counted.
    ASSERT_EQ(ApiPut("client_id/" + c.Id, R"({"name":"Bee"})").Status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // Three operations' worth after two seconds, and then one again.
    EXPECT_EQ(ApiPut("client_id/" + c.Id, json{{"gold", 100 + 3 * rules.Gold}}.dump()).Status, 200);
    // Asks for two more operations' worth on top of the accepted three. It has to follow the
    // previous write within a second, or the elapsed time would allow a second operation.
    EXPECT_EQ(ApiPut("client_id/" + c.Id, json{{"gold", 100 + 5 * rules.Gold}}.dump()).Status, 422);
    EXPECT_EQ(Load(c)["gold"], 100 + 3 * rules.Gold);
}

TEST_P(ServerEconomyTest, ANewRecordStartsFromTheStartingProfile) {
    // A new record may start with StartGold plus MaxOperations times the gold of one operation;
    // this is one more than that. The money equals the starting amount and so must not appear in
    // the refused list.
    HttpResponse r = ApiPut("client", json{{"name", "Cee"}, {"gold", rules.StartGold + rules.Gold * rules.MaxOperations + 1},
                                           {"money", rules.StartMoney}}
                                          .dump());
    ASSERT_EQ(r.Status, 200) << "the player gets a record whatever was refused";
    const json created = json::parse(r.Body);
    EXPECT_EQ(created["refused"], json::array({"gold"}));
    // The record was not made through NewClient, so m_keys has no key for it and the one from the
    // reply is passed by hand.
    HttpResponse load = ApiGetWithKey("client_id/" + created["client_id"].get<std::string>(),
                                      created["client_key"].get<std::string>());
    const json stored = json::parse(load.Body);
    // A refused field is left out of the new record, neither lowered to the limit nor replaced by
    // a starting value.
    EXPECT_FALSE(stored.contains("gold"));
    EXPECT_EQ(stored["name"], "Cee");
    EXPECT_EQ(RefusalLines("new gold"), 1);
}

TEST_P(ServerEconomyTest, TheInvitePrizeIsTheServersAndIsBookedOnce) {
    Created invited = NewClient(Base().dump());
    Created redeemer = NewClient(Base().dump());
    // The path names the invited player and the prize; the redeemer is known only by the key sent.
    // ApiPut finds no record name in such an action and would send no key, hence ApiPutWithKey.
    const std::string action = "client_inv/" + std::to_string(invited.No) + "/";
    HttpResponse forged = ApiPutWithKey(action + std::to_string(rules.InviteGold * 100), "{}", redeemer.Key);
    EXPECT_EQ(forged.Status, 422);
    EXPECT_NE(forged.Body.find(std::to_string(rules.InviteGold)), std::string::npos) << forged.Body;
    EXPECT_EQ(Load(invited).value("inv_cnt", 0), 0) << "a refused redeem books nothing";
    EXPECT_EQ(RefusalLines("redeem invite of player " + std::to_string(redeemer.No)), 1);

    HttpResponse right = ApiPutWithKey(action + std::to_string(rules.InviteGold), "{}", redeemer.Key);
    ASSERT_EQ(right.Status, 200) << right.Body;
    // The server itself adds the gold and sets inv_redeem, a flag that a plain update may not turn
    // on.
    json booked = Load(redeemer);
    EXPECT_EQ(booked["gold"], 100 + rules.InviteGold);
    EXPECT_EQ(booked["inv_redeem"], true);
    // The game's own update of the prize then matches the record.
    EXPECT_EQ(ApiPut("client_id/" + redeemer.Id, json{{"gold", 100 + rules.InviteGold}, {"inv_redeem", true}}.dump())
                  .Status,
              200);
    // A second invite by the same redeemer is a conflict even with the right prize and another
    // player, and neither record changes.
    Created other = NewClient(Base().dump());
    EXPECT_EQ(ApiPutWithKey("client_inv/" + std::to_string(other.No) + "/" + std::to_string(rules.InviteGold), "{}",
                            redeemer.Key)
                  .Status,
              409);
    EXPECT_EQ(Load(redeemer)["gold"], 100 + rules.InviteGold);
    EXPECT_EQ(Load(other).value("inv_cnt", 0), 0);
}

TEST_P(ServerEconomyTest, LaterChangesAreBookedSoTheProfileThatFollowsMatches) {
    Created c = NewClient(Base().dump());
    // The changes are put straight into storage, and the GET on "later/" both delivers and books
    // them. A quoted number counts as a number: money goes from 1000 by 7 to 1007. A string change
    // replaces the old value.
    ASSERT_TRUE(m_storage->SetLater(c.Id, {R"({"gold":"int$40","name":"string$Dee"})",
                                           R"({"gold":"int$5000","money":"int$\"7\"","nokey":"int$1"})", ""}));
    HttpResponse r = ApiGet("later/" + c.Id);
    ASSERT_EQ(r.Status, 200);
    json stored = Load(c);
    EXPECT_EQ(stored["gold"], 5040);
    EXPECT_EQ(stored["money"], 1007);
    EXPECT_EQ(stored["name"], "Dee");
    EXPECT_EQ(ApiPut("client_id/" + c.Id, json{{"gold", 5040}, {"money", 1007}}.dump()).Status, 200);
}

TEST_P(ServerEconomyTest, AGameOverRecordNamesNoMoreThanTheProfileHolds) {
    Created c = NewClient(Base().dump());
    // The "_id" also lets ApiPut find the player's key. The other fields repeat Base(), so only
    // trophy and league can cause a refusal.
    auto record = [&](int64_t trophy, int64_t league) {
        return json{{"_id", c.Id}, {"name", "Ace"},        {"trophy", trophy}, {"mm_score", 50},
                    {"wave", 4},   {"xp", 50}, {"league_no", league}, {"avatar_no", 0}}
            .dump();
    };
    EXPECT_EQ(ApiPut("game_over", record(9000, 0)).Status, 422);
    EXPECT_EQ(ApiPut("game_over", record(300, 3)).Status, 422);
    // Both refused records must leave the board untouched, so the player has no rank until the
    // matching record is accepted.
    EXPECT_EQ(json::parse(ApiGet("leader_board/0/10/" + c.Id).Body)[0]["myRank"], -1);
    EXPECT_EQ(ApiPut("game_over", record(300, server::LeagueCategory(rules, 300))).Status, 200);
    EXPECT_EQ(json::parse(ApiGet("leader_board/0/10/" + c.Id).Body)[0]["myRank"], 1);
    // The second record was refused for its league, so the trophy refusal is still logged once.
    EXPECT_EQ(RefusalLines("game-over trophy"), 1);
}
