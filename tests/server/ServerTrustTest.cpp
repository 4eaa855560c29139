// Who may read and change what: a record's key guards its profile and its
// economy, save-code guessing never shuts the owner out, and invites cannot be
// farmed.
#include "tests/server/ServerFixture.h"

#include "server/SaveCode.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <regex>

using nlohmann::json;
using platform::HttpResponse;

namespace {

class ServerTrustTest : public servertest::ServerFixture {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A body that is
    // not JSON gives a discarded value instead of an exception.
    json Json(const HttpResponse& r) {
        EXPECT_EQ(r.Status, 200) << r.Error << " " << r.Body;
        return json::parse(r.Body, nullptr, false);
    }
    static std::string GameOverBody(const std::string& id) {
        return json{{"_id", id}, {"name", "X"}, {"trophy", 9000}, {"mm_score", 1}, {"wave", 1},
                    {"xp", 1},   {"league_no", 0}, {"avatar_no", 0}}
            .dump();
    }
    // Changes only the ninth character, to 9 or, if it is already 9, to 1. The result keeps its
    // length and always differs from the real code, which must have at least nine characters.
    std::string WrongCode(const Created& c) { return c.Un.substr(0, 8) + (c.Un[8] == '9' ? "1" : "9") + c.Un.substr(9); }
    // A file that cannot be opened reads as empty, so a missing one does not fail a search for
    // something that must be absent.
    std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

INSTANTIATE_SERVER_SUITE(ServerTrustTest);

} // namespace

TEST_P(ServerTrustTest, PrivateRequestsNeedTheRecordsOwnKey) {
    auto victim = NewClient(R"({"gold": 5})");
    auto other = NewClient();
    struct Case {
        bool Put;
        std::string Action;
        std::string Body;
    };
    const Case cases[] = {
        {false, "client_id/" + victim.Id, ""},
        {true, "client_id/" + victim.Id, R"({"gold": -1000000})"},
        {false, "later/" + victim.Id, ""},
        {true, "game_over", GameOverBody(victim.Id)},
    };
    for (const Case& k : cases) {
        // No key, a valid key of another record and an invented key: a key must belong to this
        // very record, not merely exist.
        for (const std::string& key : {std::string(), other.Key, std::string("forged-key")}) {
            HttpResponse r = k.Put ? ApiPutWithKey(k.Action, k.Body, key) : ApiGetWithKey(k.Action, key);
            EXPECT_EQ(r.Status, 403) << k.Action << " with key '" << key << "'";
            EXPECT_FALSE(r.Body.empty());
        }
    }
    // The other player's key is left out here because inviting with one's own key is the normal
    // use, as the invite test below shows.
    for (const std::string& key : {std::string(), std::string("forged-key")})
        EXPECT_EQ(ApiPutWithKey("client_inv/" + std::to_string(victim.No) + "/10", "{}", key).Status, 403);

    // A 403 alone would not prove that nothing was written, so the record is read back with its
    // owner's key.
    json stored = Json(ApiGetWithKey("client_id/" + victim.Id, victim.Key));
    EXPECT_EQ(stored["gold"], 5) << "the forged update was not stored";
    EXPECT_EQ(stored.value("inv_cnt", 0), 0);
    // A rank of -1 means the board has no place for this player.
    EXPECT_EQ(Json(ApiGet("leader_board/0/10/" + victim.Id))[0]["myRank"], -1) << "no forged game-over record";

    // The owner's key opens every one of them.
    for (const Case& k : cases) {
        // This pass must follow the checks above, since with the right key the same requests
        // really do change the gold and record a game over.
        HttpResponse r = k.Put ? ApiPutWithKey(k.Action, k.Body, victim.Key) : ApiGetWithKey(k.Action, victim.Key);
        EXPECT_EQ(r.Status, 200) << k.Action << " " << r.Body;
    }
    // The public forms need no key.
    EXPECT_EQ(ApiGetWithKey("find_opp/" + other.Id + "/50/8", "").Status, 200);
    EXPECT_EQ(ApiPutWithKey("clients", json{{"userIds", {victim.Id}}, {"detail", "name"}}.dump(), "").Status, 200);
    EXPECT_EQ(ApiGetWithKey("leader_board/0/10/" + victim.Id, "").Status, 200);
}

TEST_P(ServerTrustTest, CreationAndRestoreHandOutTheRecordsKey) {
    auto c = NewClient();
    auto d = NewClient();
    // 43 characters of this alphabet is what 32 bytes take in base64 without padding: 256 bits at
    // 6 a character, rounded up.
    EXPECT_TRUE(std::regex_match(c.Key, std::regex("[A-Za-z0-9_-]{43}"))) << c.Key;
    EXPECT_NE(c.Key, d.Key);
    // Restoring is sent without a key; the record's number and save code take its place.
    json restored = Json(ApiPutWithKey("client_restore/" + std::to_string(c.No) + "/" + c.Un, "{}", ""));
    EXPECT_EQ(restored["client_key"], c.Key) << "the existing key, so the first device keeps working";
    EXPECT_EQ(ApiGetWithKey("client_id/" + c.Id, c.Key).Status, 200);
}

TEST_P(ServerTrustTest, KeysAreNeitherStoredNorLogged) {
    // The game sends a request id with every packet, so its replies are recorded.
    HttpResponse made = Put(ApiUrl("client"), "{}", {{"X-Request-Id", "create-0001-abcdef"}}, 10.0);
    // The same id and body again. The server has to give back the key here, and yet the searches
    // below must not find it in what was stored.
    HttpResponse again = Put(ApiUrl("client"), "{}", {{"X-Request-Id", "create-0001-abcdef"}}, 10.0);
    json j = Json(made);
    const std::string key = j.value("client_key", "");
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(again.Body, made.Body) << "a re-sent creation gets the same key";
    const std::string id = j["client_id"], no = j["client_no"], un = j["client_un"];
    // An update and a restore with request ids of their own, so the search also covers what these
    // two kinds of request leave behind.
    Put(ApiUrl("client_id/" + id), R"({"gold": 3})", {{"X-Request-Id", "update-0001-abcdef"}, {"X-Client-Key", key}});
    Put(ApiUrl("client_restore/" + no + "/" + un), "{}", {{"X-Request-Id", "restore-001-abcdef"}});
    // Shows that the key is the working one, so that not finding it below means something.
    EXPECT_EQ(ApiGetWithKey("client_id/" + id, key).Status, 200);

    // SQLite can keep recent commits in the -wal file before they reach the main one, so both are
    // searched.
    for (const char* suffix : {"", "-wal"}) {
        std::string bytes = FileBytes(m_dir.Path() + "/records.db" + suffix);
        EXPECT_EQ(bytes.find(key), std::string::npos) << "records.db" << suffix;
    }
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_P(ServerTrustTest, ARecordFromBeforeKeysGetsOneOnlyByRestore) {
    // The record is made directly in storage, not by a request, and so has no key. The code comes
    // from a callback because it is derived from the number, which is known only during creation.
    server::StoredClient old =
        m_storage->CreateClient({{server::FindProfileKey("gold"), int64_t{5}}}, [](int64_t no) { return server::MakeSaveCode(no); });
    auto other = NewClient();
    for (const std::string& key : {std::string(), other.Key, std::string("anything")})
        EXPECT_EQ(ApiGetWithKey("client_id/" + old.Id, key).Status, 403) << key;
    // Number and code are enough to give the old record its first key, and the next read shows
    // that its data is still there.
    json restored = Json(ApiPutWithKey("client_restore/" + std::to_string(old.No) + "/" + old.Un, "{}", ""));
    const std::string key = restored.value("client_key", "");
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(Json(ApiGetWithKey("client_id/" + old.Id, key))["gold"], 5);
}

TEST_P(ServerTrustTest, ARightCodeRestoresWhileOthersGuessTheNumber) {
    auto owner = NewClient();
    const std::string wrong = "client_restore/" + std::to_string(owner.No) + "/" + WrongCode(owner);
    // Five addresses guess until each is told to wait.
    int guesses = 0;
    // All five addresses guess at the same number. Each gets up to 12 tries and stops at its first
    // 429.
    for (int octet = 2; octet <= 6; ++octet) {
        bool refused = false;
        for (int i = 0; i < 12 && !refused; ++i) {
            servertest::RawReply r = ApiFrom(octet, "PUT", wrong, "{}");
            if (r.Status == 429) {
                refused = true;
                EXPECT_GE(std::atoi(r.HeaderValue("Retry-After").c_str()), 1) << r.Head;
            } else {
                EXPECT_EQ(r.Body, "none");
                ++guesses;
            }
        }
        EXPECT_TRUE(refused) << "127.0.0." << octet << " backs off";
    }
    // The total shows that guesses are also counted for the number. Counted by address alone, five
    // addresses could make ten each, 50 in all, going by the limit in the next test.
    EXPECT_LT(guesses, 12);
    // Octet 9 has made no guess, so only the number is under pressure, and that must not stop the
    // right code.
    servertest::RawReply right = ApiFrom(9, "PUT", "client_restore/" + std::to_string(owner.No) + "/" + owner.Un, "{}");
    ASSERT_EQ(right.Status, 200) << right.Body;
    EXPECT_EQ(json::parse(right.Body)["_id"], owner.Id);
}

TEST_P(ServerTrustTest, WrongCodesAreLimitedPerAddress) {
    std::vector<Created> players;
    // Ten players to guess at and an eleventh whose number is never guessed.
    for (int i = 0; i < 11; ++i) players.push_back(NewClient());
    // One wrong code on each of ten numbers: no number backs off, the address does.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ApiFrom(2, "PUT", "client_restore/" + std::to_string(players[i].No) + "/" + WrongCode(players[i]), "{}").Body,
                  "none");
    // Nobody has tried this number before, so the 429 below can come only from the address, and it
    // holds even for a right code.
    const std::string right = "client_restore/" + std::to_string(players[10].No) + "/" + players[10].Un;
    EXPECT_EQ(ApiFrom(2, "PUT", right, "{}").Status, 429);
    EXPECT_EQ(ApiFrom(3, "PUT", right, "{}").Status, 200) << "another address is not held up";
}

TEST_P(ServerTrustTest, InvitesAreRefusedForOneselfAndCappedPerPlayer) {
    auto target = NewClient();
    const std::string action = "client_inv/" + std::to_string(target.No) + "/10";
    // The target's own key makes the inviter and the invited the same player, which is a conflict
    // and not a missing right.
    HttpResponse self = ApiPutWithKey(action, "{}", target.Key);
    EXPECT_EQ(self.Status, 409) << self.Body;
    int accepted = 0, refused = 0;
    for (int i = 0; i < 11; ++i) {
        // Every invite comes from a new player, so the one refusal is due to the target's cap and
        // not to a repeated inviter.
        HttpResponse r = ApiPutWithKey(action, "{}", NewClient().Key);
        if (r.Status == 200) ++accepted;
        if (r.Status == 429) ++refused;
    }
    EXPECT_EQ(accepted, 10);
    EXPECT_EQ(refused, 1);
    // The stored count matches the accepted invites, so neither the self-invite nor the refused
    // one was added.
    EXPECT_EQ(Json(ApiGet("client_id/" + target.Id))["inv_cnt"], 10);
}
