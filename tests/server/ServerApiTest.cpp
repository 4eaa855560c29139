// Every request the game sends, answered by the real server over loopback.
#include "tests/server/ServerFixture.h"

#include "server/AddressPage.h"
#include "server/SaveCode.h"

#include "core/InviteCode.h"
#include "platform/crypto/Cipher.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>

using nlohmann::json;
using platform::HttpResponse;

namespace {

// Adds to the server fixture what many tests here share: a checked JSON parse, a full profile and
// a finished game.
class ServerApiTest : public servertest::ServerFixture {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure the test goes on with a discarded value, so the first message is the one to read.
    json Json(const HttpResponse& r) {
        EXPECT_EQ(r.Status, 200) << r.Error << " " << r.Body;
        json j = json::parse(r.Body, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.Body;
        return j;
    }

    // A profile as the game sends it: every key, in the game's types.
    static json FullProfile(const std::string& name, int trophy, int mm) {
        // The packed texts have a fixed number of entries, each ended by a semicolon, and empty
        // ones still count. Here there are 150 missions, with every third one filled.
        std::string missions;
        for (int i = 0; i < 150; ++i) missions += (i % 3 == 0 ? "L1;" : ";");
        // Two filled fighters and 58 empty ones make 60 entries.
        std::string fighters = "L1111;L2131;";
        for (int i = 2; i < 60; ++i) fighters += ";";
        // The opening text already holds six entries: one filled, four empty, one filled. The loop
        // therefore starts at 6 and brings the total to 50.
        std::string ammo = "A100,U1;;;;;A8,U1;";
        for (int i = 6; i < 50; ++i) ammo += ";";
        // The types matter as much as the values, because FullUpdateStoresEveryKey compares them
        // with what comes back: texts, whole numbers and one true/false value.
        return json{{"notif_id", "push-1"}, {"name", name}, {"avatar_no", 3}, {"xp", 1200}, {"trophy", trophy},
                    {"wave", 7}, {"gold", 10}, {"money", 500}, {"mm_score", mm}, {"inv_cnt", 0},
                    {"inv_redeem", false}, {"gift_code", ""}, {"fighter_id", 1}, {"slot_0", 0}, {"slot_1", 5},
                    {"slot_2", -1}, {"reward_day", 2}, {"reward_finish", 1700000000}, {"energy_time", 1699990000},
                    {"missions_data", missions}, {"fighters_data", fighters}, {"ammo_data", ammo}};
    }

    // Reports a finished game, which is what puts a player on the leader boards. ASSERT leaves
    // just this helper on a failure, so the calling test carries on.
    void GameOver(const std::string& id, const std::string& name, int trophy, int wave, int league = 2) {
        json g = {{"_id", id}, {"name", name}, {"trophy", trophy}, {"mm_score", 50}, {"wave", wave},
                  {"xp", 900}, {"league_no", league}, {"avatar_no", 1}};
        HttpResponse r = ApiPut("game_over", g.dump());
        ASSERT_EQ(r.Status, 200) << r.Body;
        ASSERT_EQ(r.Body, "ok");
    }
};

// The tests below are written with TEST_P and run once for each parameter that this supplies.
INSTANTIATE_SERVER_SUITE(ServerApiTest);

} // namespace

TEST_P(ServerApiTest, PingAnswersUtcTimeInIsoForm) {
    HttpResponse r = ApiGet("ping");
    ASSERT_EQ(r.Status, 200);
    ASSERT_TRUE(std::regex_match(r.Body, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)"))) << r.Body;
    std::tm tm{};
    // The format ends at the seconds; strptime leaves the rest of the text, the milliseconds and
    // the Z, unread.
    ASSERT_NE(strptime(r.Body.c_str(), "%Y-%m-%dT%H:%M:%S", &tm), nullptr);
    // timegm reads the fields as UTC. mktime would take them as local time and be hours off on
    // many machines.
    std::time_t server = timegm(&tm);
    std::time_t now = std::time(nullptr);
    EXPECT_LE(std::abs(static_cast<long>(now - server)), 5L);
}

TEST_P(ServerApiTest, UtcTextHasAFixedForm) {
    using namespace std::chrono;
    // 1700000000123 ms is 1700000000 s, which is 22:13:20 on 14 November 2023, plus 123 ms.
    system_clock::time_point t{milliseconds(1700000000123LL)};
    EXPECT_EQ(server::Api::UtcText(t), "2023-11-14T22:13:20.123Z");
    // Time zero shows that the milliseconds are padded to three digits and are not left out when
    // they are 0.
    EXPECT_EQ(server::Api::UtcText(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
}

TEST_P(ServerApiTest, ProjectNameIgnoresLetterCase) {
    HttpResponse r = Get(Url("/api/AirFight/ping?p=80"));
    EXPECT_EQ(r.Status, 200);
    // Letter case is ignored, but the name itself is still compared.
    EXPECT_EQ(Get(Url("/api/otherproject/ping?p=80")).Status, 404);
}

TEST_P(ServerApiTest, AddressPageAnswersTheEncipheredAddress) {
    HttpResponse r = Get(Url("/games/airfight.php"));
    ASSERT_EQ(r.Status, 200) << r.Body;
    auto plain = platform::Cipher::Decrypt(r.Body, kPassword);
    ASSERT_TRUE(plain.Ok()) << plain.Message();
    // With no address configured, the page gives the one the server is listening on, port
    // included.
    EXPECT_EQ(plain.Value(), "127.0.0.1:" + std::to_string(m_server->Port()));
    EXPECT_TRUE(server::IsServerAddress(plain.Value()));
    // The address is the same both times, so a different text can only come from the encryption.
    EXPECT_NE(Get(Url("/games/airfight.php")).Body, r.Body) << "a fresh salt every time";
    EXPECT_FALSE(platform::Cipher::Decrypt(r.Body, "another password").Ok());
}

TEST_P(ServerApiTest, AddressPageAnswersTheConfiguredAddress) {
    // The configured address replaces the server's own, as it must when players reach the server
    // under another name or port.
    Restart([](server::GameServerSettings& s) { s.Address = "game.example.org:8080"; });
    HttpResponse r = Get(Url("/games/AirFight.php"));
    ASSERT_EQ(r.Status, 200);
    EXPECT_EQ(platform::Cipher::Decrypt(r.Body, kPassword).Value(), "game.example.org:8080");
}

TEST_P(ServerApiTest, AddressPageWithoutAPasswordIs503) {
    Restart([](server::GameServerSettings& s) { s.CipherPassword.clear(); });
    // With no password the page refuses outright; it does not fall back to giving the address in
    // the open.
    EXPECT_EQ(Get(Url("/games/airfight.php")).Status, 503);
}

TEST_P(ServerApiTest, AddressCheckAcceptsHostsWithOptionalPort) {
    EXPECT_TRUE(server::IsServerAddress("127.0.0.1"));
    EXPECT_TRUE(server::IsServerAddress("127.0.0.1:8080"));
    EXPECT_TRUE(server::IsServerAddress("game.example.org"));
    EXPECT_FALSE(server::IsServerAddress(""));
    EXPECT_FALSE(server::IsServerAddress("host:0"));
    // Ports go up to 65535, and 0 is no port one can connect to, so both ends of the range are
    // checked.
    EXPECT_FALSE(server::IsServerAddress("host:99999"));
    EXPECT_FALSE(server::IsServerAddress("a b"));
    // A host name may not begin with a hyphen.
    EXPECT_FALSE(server::IsServerAddress("-bad.example"));
    EXPECT_FALSE(server::IsServerAddress("evil/path"));
}

TEST_P(ServerApiTest, CountryEndpointAnswersCountryCode) {
    json j = Json(Get(Url("/country")));
    // The fallback "?" differs from the expected code, so a missing key fails too.
    EXPECT_EQ(j.value("countryCode", "?"), "ZZ");
}

TEST_P(ServerApiTest, RemoteConfigurationGivesDbName) {
    json j = Json(ApiGet("config"));
    EXPECT_EQ(j.value("db_name", ""), "CommonDB.info");
}

TEST_P(ServerApiTest, FilesAndTheirTimeStamps) {
    HttpResponse db = ApiGet("files/CommonDB.info");
    ASSERT_EQ(db.Status, 200);
    EXPECT_EQ(db.Body, "[Constants]\nVersion=1\n");

    // With time=1 the same path answers the file's time stamp instead of its content.
    HttpResponse stamp = ApiGet("files/CommonDB.info", "time=1");
    ASSERT_EQ(stamp.Status, 200);
    auto mtime = std::filesystem::last_write_time(m_dir.Path() + "/files/CommonDB.info");
    // The stamp is in whole seconds since 1970. The file clock may count from another starting
    // point, so the time is converted to the system clock before it is compared.
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::file_clock::to_sys(mtime).time_since_epoch())
                    .count();
    EXPECT_EQ(stamp.Body, std::to_string(secs));
    EXPECT_EQ(ApiGet("files/CommonDB.info", "time=1").Body, stamp.Body) << "the stamp stays until the file changes";

    HttpResponse dic = ApiGet("files/Dicfa.txt");
    ASSERT_EQ(dic.Status, 200);
    // The Persian text is given as UTF-8 bytes, so any conversion on the way would show.
    EXPECT_EQ(dic.Body, "hello=\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\n");

    HttpResponse tex = ApiGet("files/Textures/Lv2-0.jpg");
    ASSERT_EQ(tex.Status, 200);
    // 4 bytes in front, 256 in the middle and 2 at the end make 262. The zero at index 4 would cut
    // the picture short if it were handled as text.
    ASSERT_EQ(tex.Body.size(), 4u + 256u + 2u);
    EXPECT_EQ(tex.Body.substr(0, 2), "\xff\xd8");
    EXPECT_EQ(static_cast<unsigned char>(tex.Body[4]), 0u);
}

TEST_P(ServerApiTest, MissingFilesAre404) {
    EXPECT_EQ(ApiGet("files/Dicjp.txt").Status, 404);
    // Asking for the stamp of a missing file is a 404 as well, so a caller cannot take it for a
    // very old file.
    EXPECT_EQ(ApiGet("files/Dicjp.txt", "time=1").Status, 404);
    EXPECT_EQ(ApiGet("files/Other.info").Status, 404);
    EXPECT_EQ(ApiGet("files/Textures/Lv5-3.jpg").Status, 404);
}

TEST_P(ServerApiTest, CreateAnswersIdSaveCodeAndNumberAsTexts) {
    HttpResponse r = ApiPut("client", FullProfile("Ace", 10, 50).dump());
    json j = Json(r);
    ASSERT_TRUE(j["client_id"].is_string());
    ASSERT_TRUE(j["client_un"].is_string());
    // The number is sent as text as well, which is why later tests compare it with std::to_string.
    ASSERT_TRUE(j["client_no"].is_string());
    std::string id = j["client_id"], un = j["client_un"], no = j["client_no"];
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{24}"))) << id;
    EXPECT_TRUE(std::regex_match(no, std::regex("[1-9][0-9]*"))) << no;
    EXPECT_TRUE(server::IsSaveCodeForm(un)) << un;
    // A save code is seven letters of invite code, a separator, then the PIN from index 8 on, as
    // in aaaaaaa-123456. The invite part is worked out from the player's number.
    EXPECT_EQ(un.substr(0, 7), server::InviteCodeOf(std::stoll(no)));
    EXPECT_EQ(invite::InvID2ClientNo(un.substr(0, 7)), std::stoll(no)) << "the game decodes the number back";
    EXPECT_NE(un[8], '0') << "a PIN never starts with 0";
    EXPECT_EQ(un.size(), 8u + server::kPinDigits);

    auto second = NewClient();
    EXPECT_NE(second.Id, id);
    // Numbers are handed out one after the other, which holds here because nobody else creates
    // players between the two calls.
    EXPECT_EQ(second.No, std::stoll(no) + 1);
}

TEST_P(ServerApiTest, LoadGivesTheStoredProfileWithoutTheSaveCode) {
    auto c = NewClient(FullProfile("Ace", 10, 50).dump());
    json j = Json(ApiGet("client_id/" + c.Id));
    EXPECT_EQ(j["_id"], c.Id);
    EXPECT_EQ(j["client_no"], std::to_string(c.No));
    EXPECT_EQ(j["name"], "Ace");
    EXPECT_EQ(j["trophy"], 10);
    EXPECT_EQ(j["inv_redeem"], false);
    EXPECT_FALSE(j.contains("client_un")) << "the save code is a credential";
    // The profile was created with inv_cnt 0, yet it reads as null: the server keeps this counter
    // itself and ignores the game's value. A missing key reads as null too.
    EXPECT_EQ(j["inv_cnt"], nullptr) << "the game's copy of the invite counter is never stored";
}

TEST_P(ServerApiTest, FullUpdateStoresEveryKey) {
    auto c = NewClient();
    json full = FullProfile("Maverick", 321, 64);
    HttpResponse r = ApiPut("client_id/" + c.Id, full.dump());
    json reply = Json(r);
    EXPECT_EQ(reply["_id"], c.Id);
    json stored = Json(ApiGet("client_id/" + c.Id));
    // Compares values and types; a key that was lost reads as null and fails under its own name.
    for (auto it = full.begin(); it != full.end(); ++it) {
        if (it.key() == "inv_cnt") continue;
        EXPECT_EQ(stored[it.key()], it.value()) << it.key();
    }
}

TEST_P(ServerApiTest, KeyUpdateChangesOnlyTheSentKeys) {
    auto c = NewClient(FullProfile("Ace", 10, 50).dump());
    // The reply already carries the new values; loading again shows that they were stored and that
    // the keys not sent kept theirs.
    json reply = Json(ApiPut("client_id/" + c.Id, R"({"gold": 77, "slot_2": 12})"));
    EXPECT_EQ(reply["gold"], 77);
    EXPECT_EQ(reply["slot_2"], 12);
    json stored = Json(ApiGet("client_id/" + c.Id));
    EXPECT_EQ(stored["gold"], 77);
    EXPECT_EQ(stored["slot_2"], 12);
    EXPECT_EQ(stored["money"], 500);
    EXPECT_EQ(stored["name"], "Ace");
}

TEST_P(ServerApiTest, UnknownIdIsNone) {
    EXPECT_EQ(ApiGet("client_id/ffffffffffffffffffffffff").Body, "none");
    HttpResponse put = ApiPut("client_id/ffffffffffffffffffffffff", R"({"gold": 1})");
    // An unknown player is a normal answer with status 200 and the text "none", so callers must
    // look at the body before they parse it.
    EXPECT_EQ(put.Status, 200);
    EXPECT_EQ(put.Body, "none");
    EXPECT_EQ(ApiGet("later/ffffffffffffffffffffffff").Body, "none");
}

TEST_P(ServerApiTest, LockedAccountIsReportedAndNotChanged) {
    auto c = NewClient(R"({"gold": 5})");
    ASSERT_TRUE(m_storage->SetLocked(c.Id, true));
    EXPECT_EQ(ApiGet("client_id/" + c.Id).Body, "locked");
    EXPECT_EQ(ApiGet("later/" + c.Id).Body, "locked");
    EXPECT_EQ(ApiPut("client_id/" + c.Id, R"({"gold": 999})").Body, "locked");
    // Unlocked again to look inside: gold is still 5, so the update to 999 was dropped and not
    // just answered with "locked".
    m_storage->SetLocked(c.Id, false);
    EXPECT_EQ(Json(ApiGet("client_id/" + c.Id))["gold"], 5);
}

TEST_P(ServerApiTest, EconomyValuesAreCappedToSaneRanges) {
    auto c = NewClient();
    json reply = Json(ApiPut("client_id/" + c.Id,
                             R"({"gold": 2000000000, "mm_score": 150, "reward_day": -3, "ammo_data": "A99999999,U7;;A5;"})"));
    EXPECT_EQ(reply["gold"], 100000000);
    EXPECT_EQ(reply["mm_score"], 100);
    EXPECT_EQ(reply["reward_day"], 0);
    EXPECT_EQ(reply["ammo_data"], "A10000000,U1;;A5;");
    // The reply could have been capped on its way out, so the stored values are checked as well.
    json stored = Json(ApiGet("client_id/" + c.Id));
    EXPECT_EQ(stored["gold"], 100000000);
    EXPECT_EQ(stored["ammo_data"], "A10000000,U1;;A5;");
}

TEST_P(ServerApiTest, RestoreGivesTheProfileWithIdentity) {
    auto c = NewClient(FullProfile("Old Device", 40, 20).dump());
    json j = Json(ApiPut("client_restore/" + std::to_string(c.No) + "/" + c.Un, "{}"));
    EXPECT_EQ(j["_id"], c.Id);
    // Unlike a normal load, a restore gives the save code back, because the new device needs it
    // from then on; the caller has just proved that it knows it.
    EXPECT_EQ(j["client_un"], c.Un);
    EXPECT_EQ(j["client_no"], std::to_string(c.No));
    EXPECT_EQ(j["name"], "Old Device");
    EXPECT_EQ(j["trophy"], 40);

    // The invite code is shown in capitals and accepted in any case.
    std::string upper = c.Un;
    // The cast is needed because toupper is undefined for negative values. Digits and the
    // separator stay as they are.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Json(ApiPut("client_restore/" + std::to_string(c.No) + "/" + upper, ""))["_id"], c.Id);
}

TEST_P(ServerApiTest, RestoreWithWrongCodeIsNone) {
    auto c = NewClient();
    // Changes the first digit of the PIN: a 9 becomes 1, anything else becomes 9. The code keeps
    // its proper form, so it is refused for being wrong and not for being malformed.
    std::string wrongPin = c.Un.substr(0, 8) + (c.Un[8] == '9' ? "1" : "9") + c.Un.substr(9);
    EXPECT_EQ(ApiPut("client_restore/" + std::to_string(c.No) + "/" + wrongPin, "{}").Body, "none");
    // Another player's code for this number.
    auto other = NewClient();
    // A genuine code, but one that belongs to a different number; number and code have to match.
    EXPECT_EQ(ApiPut("client_restore/" + std::to_string(c.No) + "/" + other.Un, "{}").Body, "none");
    EXPECT_EQ(ApiPut("client_restore/999999/" + c.Un, "{}").Body, "none");
}

TEST_P(ServerApiTest, RestoreCredentialNeverReachesTheLog) {
    auto c = NewClient();
    ApiPut("client_restore/" + std::to_string(c.No) + "/" + c.Un, "{}");
    bool sawRestore = false;
    for (const std::string& line : LogLines()) {
        EXPECT_EQ(line.find(c.Un), std::string::npos) << line;
        // The PIN alone must not appear either, since the rest of the code can be worked out from
        // the player's number.
        EXPECT_EQ(line.find(c.Un.substr(8)), std::string::npos) << line;
        if (line.find("client_restore") != std::string::npos) {
            sawRestore = true;
            // rfind from position 0 tests how the line begins. The logged path ends at the action,
            // so the number and the code after it are left out.
            EXPECT_EQ(line.rfind("PUT /api/airfight/client_restore 200 ", 0), 0u) << line;
        }
    }
    // Without this the checks in the loop would also pass on an empty log.
    EXPECT_TRUE(sawRestore);
}

TEST_P(ServerApiTest, RestoreIsRateLimitedPerAddress) {
    Restart([](server::GameServerSettings& s) {
        // The other limit is set far out of reach, so the 429 can only come from the limit per
        // address.
        s.Api.RestoresPerAddress = 3;
        s.Api.RestoresPerPlayer = 100;
    });
    auto c = NewClient();
    // Three tries for three different numbers; failed ones count towards the limit too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ApiPut("client_restore/" + std::to_string(c.No + 1 + i) + "/aaaaaaa-123456", "{}").Body, "none");
    // The fourth try has the right code and is still refused: once the limit is reached, a correct
    // guess must not be told apart from a wrong one.
    HttpResponse limited = ApiPut("client_restore/" + std::to_string(c.No) + "/" + c.Un, "{}");
    EXPECT_EQ(limited.Status, 429);
    EXPECT_EQ(limited.Body, "too many restore attempts");
}

TEST_P(ServerApiTest, RestoreIsRateLimitedPerPlayerNumber) {
    Restart([](server::GameServerSettings& s) {
        s.Api.RestoresPerAddress = 100;
        // The reverse of the test above: a low limit per player and a high one per address.
        s.Api.RestoresPerPlayer = 2;
    });
    auto c = NewClient();
    auto other = NewClient();
    std::string no = std::to_string(c.No);
    EXPECT_EQ(ApiPut("client_restore/" + no + "/aaaaaaa-111111", "{}").Body, "none");
    EXPECT_EQ(ApiPut("client_restore/" + no + "/aaaaaaa-222222", "{}").Body, "none");
    // Two wrong codes have used up this number's tries, so even the right one has to wait.
    EXPECT_EQ(ApiPut("client_restore/" + no + "/" + c.Un, "{}").Status, 429);
    // Other players' numbers are not held up.
    EXPECT_EQ(Json(ApiPut("client_restore/" + std::to_string(other.No) + "/" + other.Un, "{}"))["_id"], other.Id);
}

TEST_P(ServerApiTest, FindOpponentsWithNobodyElseIsAnEmptyArray) {
    auto me = NewClient(R"({"mm_score": 50})");
    HttpResponse r = ApiGet("find_opp/" + me.Id + "/50/8");
    ASSERT_EQ(r.Status, 200);
    // Nobody found is an empty array; a JSON value that was never filled would print as null,
    // which the caller could not walk through.
    EXPECT_EQ(r.Body, "[]");
    EXPECT_TRUE(json::parse(r.Body).is_array());
}

TEST_P(ServerApiTest, FindOpponentsNearestScoreFirstWithoutSelfOrLocked) {
    auto me = NewClient(R"({"mm_score": 50})");
    // Distances from the wanted 50 are 2 here, then 40 for the score of 90 and 10 for 40, so the
    // order is near, mid, far. The locked player is at distance 0 and would come first if it were
    // not left out.
    auto near = NewClient(R"({"mm_score": 52})");
    auto far = NewClient(R"({"mm_score": 90})");
    auto mid = NewClient(R"({"mm_score": 40})");
    auto locked = NewClient(R"({"mm_score": 50})");
    m_storage->SetLocked(locked.Id, true);
    json ids = Json(ApiGet("find_opp/" + me.Id + "/50/8"));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], near.Id);
    EXPECT_EQ(ids[1], mid.Id);
    EXPECT_EQ(ids[2], far.Id);
    EXPECT_EQ(Json(ApiGet("find_opp/" + me.Id + "/50/1")).size(), 1u);
    // A count of 0 is allowed and means none, not "no limit".
    EXPECT_EQ(ApiGet("find_opp/" + me.Id + "/50/0").Body, "[]");
}

TEST_P(ServerApiTest, MultiLoadAnswersRequestedKeysAndTheBotKeys) {
    auto a = NewClient(FullProfile("Alpha", 100, 30).dump());
    auto b = NewClient(FullProfile("Bravo", 300, 40).dump());
    auto c = NewClient(FullProfile("Charlie", 200, 50).dump());
    // The last id belongs to nobody; it is passed over without an error, so four ids give three
    // entries.
    json body = {{"userIds", {a.Id, b.Id, c.Id, "ffffffffffffffffffffffff"}},
                 {"detail", "name trophy fighter_id slot_0 slot_1 slot_2 mm_score"},
                 {"sortBy", "trophy"},
                 {"ascending", -1}};
    json list = Json(ApiPut("clients", body.dump()));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["name"], "Bravo");
    EXPECT_EQ(list[1]["name"], "Charlie");
    EXPECT_EQ(list[2]["name"], "Alpha");
    const json& first = list[0];
    EXPECT_EQ(first["_id"], b.Id);
    EXPECT_EQ(first["trophy"], 300);
    // The score carries the trophies here, the value the list is sorted by.
    EXPECT_EQ(first["score"], 300);
    EXPECT_EQ(first["fighter_id"], 1);
    // The slots come back under other names, counted from 1: slot_0 is missile_slot_1, and so on
    // up to slot_2 as missile_slot_3. The values stay the same, -1 included.
    EXPECT_EQ(first["missile_slot_1"], 0);
    EXPECT_EQ(first["missile_slot_2"], 5);
    EXPECT_EQ(first["missile_slot_3"], -1);
    EXPECT_EQ(first["mm_score"], 40);
    EXPECT_FALSE(first.contains("gold")) << "only the asked keys";
    EXPECT_FALSE(first.contains("notif_id"));

    body["ascending"] = 1;
    // The same request with the direction turned round puts the lowest trophy count, 100, in
    // front.
    json up = Json(ApiPut("clients", body.dump()));
    EXPECT_EQ(up[0]["name"], "Alpha");
}

TEST_P(ServerApiTest, MultiLoadRefusesPrivateKeys) {
    auto a = NewClient(FullProfile("Alpha", 100, 30).dump());
    json body = {{"userIds", {a.Id}}, {"detail", "name notif_id"}, {"sortBy", "trophy"}, {"ascending", -1}};
    HttpResponse r = ApiPut("clients", body.dump());
    // One private key refuses the whole request; leaving the key out quietly would hide the
    // mistake from the caller. The body names the key.
    EXPECT_EQ(r.Status, 400);
    EXPECT_EQ(r.Body, "detail: not a public key: notif_id");
}

TEST_P(ServerApiTest, LeaderBoardReplyForm) {
    auto a = NewClient();
    auto b = NewClient();
    auto c = NewClient();
    auto unranked = NewClient();
    // Trophies and waves are chosen to give different orders: by trophies Bravo 900, Charlie 700,
    // Alpha 500, but by waves Charlie 9, Alpha 3, Bravo 1.
    GameOver(a.Id, "Alpha", 500, 3);
    GameOver(b.Id, "Bravo", 900, 1);
    GameOver(c.Id, "Charlie", 700, 9);

    json board0 = Json(ApiGet("leader_board/0/100/" + a.Id));
    ASSERT_TRUE(board0.is_array());
    ASSERT_EQ(board0.size(), 4u);
    // The asking player's rank comes first in an element of its own, so three players make four
    // elements, and a row's place in the array is its rank.
    EXPECT_EQ(board0[0], json({{"myRank", 3}}));
    EXPECT_EQ(board0[1], json({{"name", "Bravo"}, {"score", 900}, {"xp", 900}, {"league_no", 2}, {"avatar_no", 1}}));
    EXPECT_EQ(board0[2]["name"], "Charlie");
    EXPECT_EQ(board0[3]["name"], "Alpha");

    // Board 1 ranks by wave, and score then holds the wave; Alpha moves up from third to second.
    json board1 = Json(ApiGet("leader_board/1/100/" + a.Id));
    EXPECT_EQ(board1[0]["myRank"], 2);
    EXPECT_EQ(board1[1]["name"], "Charlie");
    EXPECT_EQ(board1[1]["score"], 9);

    // A player with no finished game has rank -1 but still sees the board.
    EXPECT_EQ(Json(ApiGet("leader_board/0/100/" + unranked.Id))[0]["myRank"], -1);
    // Two rows and the rank element make three.
    EXPECT_EQ(Json(ApiGet("leader_board/0/2/" + a.Id)).size(), 3u) << "the count limits the rows";

    // The latest record counts.
    GameOver(a.Id, "Alpha", 1000, 3);
    // Alpha now has 1000 against Bravo's 900, so the new record has replaced the 500.
    EXPECT_EQ(Json(ApiGet("leader_board/0/100/" + a.Id))[0]["myRank"], 1);
}

TEST_P(ServerApiTest, GameOverForAnUnknownIdIsNone) {
    json g = {{"_id", "ffffffffffffffffffffffff"}, {"name", "X"}, {"trophy", 1}, {"mm_score", 1},
              {"wave", 1}, {"xp", 1}, {"league_no", 0}, {"avatar_no", -1}};
    // The record is complete and well formed, so the answer is down to the unknown id alone.
    EXPECT_EQ(ApiPut("game_over", g.dump()).Body, "none");
}

TEST_P(ServerApiTest, LaterHandsQueuedChangesOutOnce) {
    auto c = NewClient();
    json empty = Json(ApiGet("later/" + c.Id));
    // With nothing queued the three keys are still there as empty texts, so the caller can read
    // them without checking first.
    EXPECT_EQ(empty, json({{"later_set", ""}, {"later_add", ""}, {"later_support", ""}}));

    ASSERT_TRUE(m_storage->SetLater(c.Id, {R"({"gold":"int$50"})", R"({"money":"int$5"})", "thanks"}));
    json later = Json(ApiGet("later/" + c.Id));
    EXPECT_EQ(later["later_set"], R"({"gold":"int$50"})");
    EXPECT_EQ(later["later_add"], R"({"money":"int$5"})");
    EXPECT_EQ(later["later_support"], "thanks");
    // Reading the queue empties it. Asking twice must not give the same additions again, or the
    // player would be paid twice.
    EXPECT_EQ(Json(ApiGet("later/" + c.Id))["later_add"], "") << "a change is applied once";
}

TEST_P(ServerApiTest, InviteCountsForTheInvitingPlayer) {
    auto inviter = NewClient();
    auto friend1 = NewClient();
    auto friend2 = NewClient();
    // The path names the player who gets the credit, and the key says who redeems. Two friends use
    // two keys, so each of them counts.
    json r = Json(ApiPutWithKey("client_inv/" + std::to_string(inviter.No) + "/200", "{}", friend1.Key));
    EXPECT_EQ(r["client_no"], std::to_string(inviter.No));
    EXPECT_EQ(r["inv_cnt"], 1);
    Json(ApiPutWithKey("client_inv/" + std::to_string(inviter.No) + "/200", "{}", friend2.Key));
    EXPECT_EQ(Json(ApiGet("client_id/" + inviter.Id))["inv_cnt"], 2);

    // The inviter's next full update must not undo the count.
    json full = FullProfile("Inviter", 1, 1);
    // This profile carries inv_cnt 0, which would wipe out the 2 if the server took it over.
    Json(ApiPut("client_id/" + inviter.Id, full.dump()));
    EXPECT_EQ(Json(ApiGet("client_id/" + inviter.Id))["inv_cnt"], 2);

    EXPECT_EQ(ApiPutWithKey("client_inv/999999/200", "{}", friend1.Key).Body, "none");
}

TEST_P(ServerApiTest, DebugValueIsKept) {
    // The space and the semicolon are escaped, so the value travels as one path segment.
    HttpResponse r = ApiGet("debug/" + platform::Http::EncodePathSegment("version 12; fps 60"));
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Body, "ok");
}

TEST_P(ServerApiTest, UnknownRequestsAndWrongMethods) {
    EXPECT_EQ(ApiGet("no_such_action").Status, 404);
    // A known action with the wrong method is 405, an unknown action is 404, and bad arguments are
    // 400.
    EXPECT_EQ(ApiGet("client").Status, 405);
    EXPECT_EQ(ApiPut("ping", "{}").Status, 405);
    EXPECT_EQ(ApiGet("client_id/a/b").Status, 400);
    // %3B is a semicolon, so the number has text behind it; the value is refused as a whole and
    // not read as 80.
    EXPECT_EQ(Get(Url("/api/airfight/ping?p=80%3Bdrop")).Status, 400);
    EXPECT_EQ(ApiGet("files/CommonDB.info", "time=2").Status, 400);
}

TEST_P(ServerApiTest, EveryRequestIsLoggedOnce) {
    ApiGet("ping");
    ApiPut("client", "{}");
    ApiGet("files/Dicjp.txt");
    auto lines = LogLines();
    // An exact count, so a request that is logged twice, or not at all, fails here before the
    // lines are looked at one by one.
    ASSERT_EQ(lines.size(), 3u);
    // regex_match has to cover the whole line, so nothing may follow the duration and no query
    // text may stand after the path.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(GET /api/airfight/ping 200 \d+ms)"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(PUT /api/airfight/client 200 \d+ms)"))) << lines[1];
    // Failed requests are logged as well, with their real status.
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(GET /api/airfight/files/Dicjp.txt 404 \d+ms)"))) << lines[2];
}

TEST_P(ServerApiTest, HealthAndReadinessForALoadBalancer) {
    EXPECT_EQ(Get(Url("/healthz")).Status, 200);
    // Health tells whether the process is alive and readiness whether it can serve; with working
    // storage both are 200.
    platform::HttpResponse ready = Get(Url("/readyz"));
    EXPECT_EQ(ready.Status, 200);
    EXPECT_EQ(ready.Body, "ready");
}
