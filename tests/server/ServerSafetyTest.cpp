// What the server does with hostile or broken input: refuse it with a reason,
// keep every record intact, and go on serving.
#include "tests/server/ServerFixture.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>

using nlohmann::json;
using platform::Http;
using platform::HttpResponse;
using servertest::PumpUntil;

namespace {

// Adds to the common fixture a second player who redeems invites, a PUT that carries a request id,
// and a raw socket for bytes the HTTP client would not send.
class ServerSafetyTest : public servertest::ServerFixture {
protected:
    // A status other than 200 is recorded as a failure but the test goes on; a body that is not
    // JSON comes back as a discarded value.
    json Json(const HttpResponse& r) {
        EXPECT_EQ(r.Status, 200) << r.Error << " " << r.Body;
        return json::parse(r.Body, nullptr, false);
    }
    // With the key of the record the path names, or else of the redeeming player.
    HttpResponse PutWithId(const std::string& action, const std::string& body, const std::string& requestId,
                           double timeout = 10.0) {
        // Stays empty until Redeemer() has run, so tests that send invites through this helper
        // call Redeemer() first.
        std::string key = m_redeemer.Key;
        // 10 is the length of "client_id/", so what remains is the bare id under which the key is
        // looked up.
        if (action.rfind("client_id/", 0) == 0) key = m_keys[action.substr(10)];
        return Put(ApiUrl(action), body,
                   {{"Content-Type", "application/json"}, {"X-Request-Id", requestId}, {"X-Client-Key", key}},
                   timeout);
    }
    // The player whose key redeems the invites these tests send.
    Created Redeemer() {
        // Created on first use and then kept, so all invites of a test come from one player.
        // Creating it makes a record of its own.
        if (m_redeemer.Id.empty()) m_redeemer = NewClient();
        return m_redeemer;
    }
    Created m_redeemer;
    // Asks the server rather than the storage, so it also shows that the record can still be read.
    int InviteCount(const std::string& id) { return Json(ApiGet("client_id/" + id))["inv_cnt"].get<int>(); }

    // Sends raw bytes on a fresh connection and reads whatever comes back.
    std::string Raw(const std::string& bytes) {
        // The connection is made by hand because these tests need broken headers and wrong
        // lengths. A failed connect gives an empty string, the same as a server that closes
        // without a word.
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(m_server->Port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(s);
            return {};
        }
        // A server that keeps the connection open sends no end of stream; after one silent second
        // the loop stops with what has arrived.
        timeval tv{1, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        (void)send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        std::string out;
        char buf[4096];
        for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) out.append(buf, static_cast<size_t>(n));
        close(s);
        return out;
    }
};

INSTANTIATE_SERVER_SUITE(ServerSafetyTest);

} // namespace

TEST_P(ServerSafetyTest, SqlInjectionInPathValuesIsRefused) {
    auto c = NewClient(R"({"name": "Victim", "gold": 5})");
    const std::string attacks[] = {"x' OR '1'='1", "x\"; DROP TABLE clients; --", "1 OR 1=1", "' UNION SELECT un FROM clients --"};
    for (const std::string& a : attacks) {
        // Encoding keeps quotes, spaces and semicolons inside one segment, so the text arrives
        // whole at the check of that path value.
        std::string seg = Http::EncodePathSegment(a);
        EXPECT_EQ(ApiGet("client_id/" + seg).Status, 400) << a;
        EXPECT_EQ(ApiPut("client_id/" + seg, R"({"gold": 1})").Status, 400) << a;
        EXPECT_EQ(ApiGet("later/" + seg).Status, 400) << a;
        EXPECT_EQ(ApiGet("find_opp/" + seg + "/50/8").Status, 400) << a;
        EXPECT_EQ(ApiGet("leader_board/0/100/" + seg).Status, 400) << a;
        EXPECT_EQ(ApiPut("client_restore/" + seg + "/" + seg, "{}").Status, 400) << a;
        EXPECT_EQ(ApiPut("client_inv/" + seg + "/10", "{}").Status, 400) << a;
    }
    // A real id with something appended: checking only the beginning of the segment would let this
    // through.
    EXPECT_EQ(ApiGet("client_id/" + c.Id + Http::EncodePathSegment("' OR '1'='1")).Status, 400);
    json stored = Json(ApiGet("client_id/" + c.Id));
    // The refused updates carried gold 1, so a 5 here shows that none of them was applied.
    EXPECT_EQ(stored["gold"], 5);
}

TEST_P(ServerSafetyTest, SqlInTextValuesIsStoredAsPlainText) {
    const std::string evil = "Robert'); DROP TABLE clients;--";
    // dump() escapes the quotes, so the body is valid JSON and the SQL is nothing but a long name.
    auto c = NewClient(json({{"name", evil}}).dump());
    EXPECT_EQ(Json(ApiGet("client_id/" + c.Id))["name"], evil);
    ApiPut("client_id/" + c.Id, json({{"gift_code", "' OR 1=1 --"}}).dump());
    EXPECT_EQ(Json(ApiGet("client_id/" + c.Id))["gift_code"], "' OR 1=1 --");
    json g = {{"_id", c.Id}, {"name", evil}, {"trophy", 1}, {"mm_score", 1}, {"wave", 1}, {"xp", 1},
              {"league_no", 0}, {"avatar_no", 0}};
    EXPECT_EQ(ApiPut("game_over", g.dump()).Body, "ok");
    // The name comes back through a second path, from what game_over stored, and is read from
    // index 1 of the reply.
    EXPECT_EQ(Json(ApiGet("leader_board/0/10/" + c.Id))[1]["name"], evil);
    // The tables are all still there.
    EXPECT_EQ(NewClient().Id.size(), 24u);
}

TEST_P(ServerSafetyTest, KeyNamesFromTheCallerNeverBecomeSql) {
    auto c = NewClient(R"({"trophy": 5})");
    // One place at a time is attacked while the rest stays valid: first sortBy, then detail, then
    // a profile key. That way each 400 can be traced to the name under test.
    json body = {{"userIds", {c.Id}}, {"detail", "name"}, {"sortBy", "trophy; DROP TABLE clients"}, {"ascending", 1}};
    EXPECT_EQ(ApiPut("clients", body.dump()).Status, 400);
    body = {{"userIds", {c.Id}}, {"detail", "name,trophy FROM clients --"}, {"sortBy", "trophy"}, {"ascending", 1}};
    EXPECT_EQ(ApiPut("clients", body.dump()).Status, 400);
    EXPECT_EQ(ApiPut("client_id/" + c.Id, R"({"gold = 1, trophy": 5})").Status, 400);
    EXPECT_EQ(Json(ApiGet("client_id/" + c.Id))["trophy"], 5);
}

TEST_P(ServerSafetyTest, PathTraversalNeverLeavesTheFilesFolder) {
    // %2E is a dot, %2F a slash, %5C a backslash and %00 a zero byte. Some attempts climb out of
    // the folder, some name an absolute path, and some ask for names such as settings.txt or
    // README.md that are not to be served.
    const std::string attempts[] = {
        "files/%2E%2E%2Fsecret.txt",
        "files/..%2Fsecret.txt",
        "files/%2E%2E/secret.txt",
        "files/Textures/%2E%2E/%2E%2E/secret.txt",
        "files/Textures/..%2F..%2Fsecret.txt",
        "files/%2Fetc%2Fpasswd",
        "files/Textures/%2Fetc%2Fpasswd",
        "files/..%5C..%5Csecret.txt",
        "files/settings.txt",
        "files/README.md",
        "files/CommonDB.info%00.txt",
        "files/Dicen.txt%2F..%2F..%2Fsecret.txt",
        "files/.%2E%2Frecords.db",
        "files/Textures/Lv2-0.jpg%2F..%2F..%2Fsettings.txt",
        "files/...info",
        "files/Textures/.jpg",
    };
    for (const std::string& a : attempts) {
        HttpResponse r = ApiGet(a);
        // Either status will do, as some attempts fail as bad names and others as missing files.
        // The text searches below matter more: they would notice foreign content whatever the
        // status.
        EXPECT_TRUE(r.Status == 400 || r.Status == 404) << a << " -> " << r.Status;
        EXPECT_EQ(r.Body.find("outside the files folder"), std::string::npos) << a;
        EXPECT_EQ(r.Body.find("do-not-serve"), std::string::npos) << a;
        EXPECT_EQ(r.Body.find("root:"), std::string::npos) << a;
    }
}

TEST_P(ServerSafetyTest, LinksOutOfTheFilesFolderAreNotFollowed) {
    // The answer is the same 404 as for a missing file, so it does not tell that a link exists.
    HttpResponse jpg = ApiGet("files/Textures/link.jpg");
    EXPECT_EQ(jpg.Status, 404);
    EXPECT_EQ(jpg.Body.find("outside"), std::string::npos);
    EXPECT_EQ(ApiGet("files/Link.info").Status, 404);
    // Asked again with a time query, because that request must not find the file either.
    EXPECT_EQ(ApiGet("files/Link.info", "time=1").Status, 404);
}

TEST_P(ServerSafetyTest, MalformedJsonBodiesGet400WithAReason) {
    auto c = NewClient();
    // Besides broken syntax the list has an empty body, valid JSON that is no object, a trailing
    // comma, text after a complete object, and a string with the bytes ff fe, which are not valid
    // UTF-8.
    const std::string bodies[] = {"{bad", "", "[1,2]", "\"text\"", "null", "{\"gold\": 1,}", "{\"gold\": 1} trailing",
                                  std::string("{\"name\": \"\xff\xfe\"}")};
    for (const std::string& b : bodies) {
        // Eight bodies go to four actions each, so every handler that reads a body must refuse
        // them by itself.
        for (const std::string& action : {std::string("client"), "client_id/" + c.Id, std::string("clients"),
                                          std::string("game_over")}) {
            HttpResponse r = ApiPut(action, b);
            EXPECT_EQ(r.Status, 400) << action << " with " << b;
            EXPECT_FALSE(r.Body.empty()) << "a reason comes with every 400";
        }
    }
    HttpResponse r = ApiPut("client_id/" + c.Id, "{bad");
    // The reason is a fixed sentence that does not quote the input.
    EXPECT_EQ(r.Body, "malformed JSON body");
}

TEST_P(ServerSafetyTest, DeeplyNestedJsonIsRefusedBeforeParsing) {
    std::string deep(20000, '[');
    // The brackets are balanced, so the text is well-formed JSON and can't be refused for its
    // syntax.
    deep += std::string(20000, ']');
    EXPECT_EQ(ApiPut("client", deep).Status, 400);
    // Here the nesting starts inside an object, so looking only at the first character would miss
    // it.
    EXPECT_EQ(ApiPut("clients", "{\"userIds\": " + deep + "}").Status, 400);
}

TEST_P(ServerSafetyTest, ProfileValuesOfTheWrongTypeAreRefused) {
    auto c = NewClient(R"({"gold": 5})");
    struct Case {
        const char* Body;
        const char* Reason;
    };
    // Each refused value comes with the exact reason, which names the key at fault. 99999999999 is
    // a whole number but above 2147483647, so it gets a different reason from 5.5. In "L1;X2;" the
    // first record is good and the second is not, so checking must not stop after the first.
    const Case cases[] = {
        {R"({"gold": "5"})", "gold: integer expected"},
        {R"({"gold": 5.5})", "gold: integer expected"},
        {R"({"gold": 99999999999})", "gold: not a 32-bit integer"},
        {R"({"inv_redeem": 1})", "inv_redeem: boolean expected"},
        {R"({"name": 7})", "name: text expected"},
        {R"({"name": "a\u0000b"})", "name: control characters are not allowed"},
        {R"({"missions_data": "L1;X2;"})", "missions_data: bad record field"},
        {R"({"ammo_data": "A1,Z2;"})", "ammo_data: bad record field"},
        {R"({"fighters_data": "L1x;"})", "fighters_data: bad record number"},
        {R"({"secret_admin": true})", "unknown profile key: secret_admin"},
        {R"({"gold": {"$gt": 0}})", "gold: integer expected"},
    };
    for (const Case& k : cases) {
        HttpResponse r = ApiPut("client_id/" + c.Id, k.Body);
        EXPECT_EQ(r.Status, 400) << k.Body;
        EXPECT_EQ(r.Body, k.Reason) << k.Body;
    }
    std::string longName(129, 'n');
    EXPECT_EQ(ApiPut("client_id/" + c.Id, json({{"name", longName}}).dump()).Body, "name: text too long");
    // One read at the end is enough for all the cases, since several of them tried to change gold.
    EXPECT_EQ(Json(ApiGet("client_id/" + c.Id))["gold"], 5) << "a refused update changes nothing";
}

// Each request has one bad number and is otherwise well formed. "1e3" would pass a floating-point
// reader, 99999999999 does not fit 32 bits, and the first leader_board segment accepts 0 elsewhere
// in these tests but not 2.
TEST_P(ServerSafetyTest, PathNumbersAreChecked) {
    auto c = NewClient();
    EXPECT_EQ(ApiGet("find_opp/" + c.Id + "/abc/8").Status, 400);
    EXPECT_EQ(ApiGet("find_opp/" + c.Id + "/50/-1").Status, 400);
    EXPECT_EQ(ApiGet("find_opp/" + c.Id + "/50/99999999999").Status, 400);
    EXPECT_EQ(ApiGet("leader_board/2/100/" + c.Id).Status, 400);
    EXPECT_EQ(ApiGet("leader_board/0/1e3/" + c.Id).Status, 400);
    EXPECT_EQ(ApiPut("client_restore/-1/aaaaaaa-123456", "{}").Status, 400);
    EXPECT_EQ(ApiPut("client_restore/12/notacode", "{}").Status, 400);
    EXPECT_EQ(ApiPut("client_restore/12/aaaaaaa-012345", "{}").Status, 400) << "a PIN never starts with 0";
    EXPECT_EQ(ApiPut("client_inv/12/lots", "{}").Status, 400);
    // The segment is encoded for the URL and holds a real line break again once the server decodes
    // it.
    EXPECT_EQ(ApiGet("debug/" + Http::EncodePathSegment("line\nbreak")).Status, 400);
    EXPECT_EQ(ApiGet("debug/" + std::string(600, 'd')).Status, 400);
}

TEST_P(ServerSafetyTest, OversizedBodiesAre413EvenWhenChunked) {
    // The name alone has 204800 characters.
    std::string huge = "{\"name\": \"" + std::string(200 * 1024, 'x') + "\"}";
    // A chunked body announces no total length, so its size shows only while it is being read. The
    // second request states its length up front and must end in the same 413.
    HttpResponse chunked = Put(ApiUrl("client"), huge, {{"Content-Type", "application/json"}}, 10.0, true);
    EXPECT_EQ(chunked.Status, 413);
    HttpResponse sized = Put(ApiUrl("client"), huge, {{"Content-Type", "application/json"}}, 10.0, false);
    EXPECT_EQ(sized.Status, 413);
    EXPECT_EQ(ApiGet("ping").Status, 200);
}

// The first four replies are ignored, since it only matters that the server survives: among them
// are a 20000-character path, a chunk size that is no hexadecimal number, and a negative length.
TEST_P(ServerSafetyTest, GarbageOnTheWireDoesNotStopTheServer) {
    Raw("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03garbage");
    Raw("GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n");
    Raw("PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzzzz\r\n");
    Raw("PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n{}");
    // The length is right, as "--b-" has four bytes, so the refusal must come from the multipart
    // type and say so.
    std::string r = Raw("PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
                        "boundary=b\r\nContent-Length: 4\r\n\r\n--b-");
    EXPECT_NE(r.find(" 400 "), std::string::npos) << r;
    EXPECT_NE(r.find("multipart bodies are not accepted"), std::string::npos) << r;
    EXPECT_EQ(ApiGet("ping").Status, 200);
}

TEST_P(ServerSafetyTest, RequestsWhoseEndIsAmbiguousAre400) {
    // Two parties reading such a request could each see a different next request.
    const std::string heads[] = {
        "Content-Length: 2\r\nContent-Length: 12\r\n",
        "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n",
    };
    for (const std::string& h : heads) {
        // With a length of 2 the body is "{}" and the rest would start a new request; with 12 the
        // body runs on to "{}{\"gold\": 1". The server must choose neither.
        std::string r = Raw("PUT /api/airfight/client?p=80 HTTP/1.1\r\nHost: x\r\n" + h + "\r\n{}{\"gold\": 1}");
        EXPECT_EQ(r.rfind("HTTP/1.1 400 ", 0), 0u) << h << r;
    }
    // Numbering starts at 1, so no client 1 means that neither request created a record.
    EXPECT_FALSE(m_storage->LoadClientByNo(1)) << "no record was made";
    EXPECT_EQ(ApiGet("ping").Status, 200);
}

TEST_P(ServerSafetyTest, ConcurrentKeyUpdatesLoseNoWrite) {
    auto c = NewClient();
    // Many updates of different keys of one profile in flight at once; each key ends with its last value.
    const char* keys[] = {"gold", "money", "xp", "trophy", "wave", "fighter_id", "slot_0", "slot_1", "avatar_no"};
    int done = 0, sent = 0;
    // All nine keys are sent without waiting within a round. A server that wrote back a whole
    // profile read earlier would undo a neighbour's update.
    for (int round = 1; round <= 8; ++round) {
        for (const char* key : keys) {
            json body = {{key, round}};
            ++sent;
            platform::HttpRequest r;
            r.Method = platform::HttpMethod::Put;
            r.Url = ApiUrl("client_id/" + c.Id);
            r.Headers = {{"X-Client-Key", c.Key}};
            r.Body = body.dump();
            r.Chunked = true;
            Http::Send(r, [&](const HttpResponse& resp) {
                EXPECT_EQ(resp.Status, 200) << resp.Body;
                ++done;
            });
        }
        // Rounds go out one after the other, so a key's last value is the last round's.
        ASSERT_TRUE(PumpUntil([&] { return done == sent; }));
    }
    json stored = Json(ApiGet("client_id/" + c.Id));
    // Any smaller number would mean that an older value had overwritten the one from the last
    // round.
    for (const char* key : keys) EXPECT_EQ(stored[key], 8) << key;
}

TEST_P(ServerSafetyTest, ConcurrentIncrementsLoseNoWrite) {
    // All 200 invites come from one address and go to one player, so both limits are raised above
    // that number.
    Restart([](server::GameServerSettings& s) {
        s.Api.InvitesPerAddress = 1000;
        s.Api.InvitesPerTarget = 1000;
    });
    auto c = NewClient();
    const std::string key = Redeemer().Key;
    int done = 0;
    const int kInvites = 200;
    for (int i = 0; i < kInvites; ++i) {
        platform::HttpRequest r;
        r.Method = platform::HttpMethod::Put;
        r.Url = ApiUrl("client_inv/" + std::to_string(c.No) + "/100");
        r.Body = "{}";
        // Each invite has its own request id; with a shared one they would count as repeats and be
        // applied once.
        r.Headers = {{"X-Request-Id", "invite-" + std::to_string(i) + "-aaaaaaaa"}, {"X-Client-Key", key}};
        Http::Send(r, [&](const HttpResponse& resp) {
            EXPECT_EQ(resp.Status, 200);
            ++done;
        });
    }
    ASSERT_TRUE(PumpUntil([&] { return done == kInvites; }));
    // Two increments that read the same old count would leave the total below 200.
    EXPECT_EQ(InviteCount(c.Id), kInvites);
}

TEST_P(ServerSafetyTest, ConcurrentCreationsGiveDistinctRecords) {
    int done = 0;
    std::set<std::string> ids, numbers;
    for (int i = 0; i < 64; ++i)
        Http::Put(ApiUrl("client"), "{}", [&](const HttpResponse& r) {
            // A missing field becomes an empty string. Several of those collapse into one set
            // entry, so the size checks below catch them as well as real duplicates.
            json j = json::parse(r.Body, nullptr, false);
            ids.insert(j.value("client_id", ""));
            numbers.insert(j.value("client_no", ""));
            ++done;
        });
    ASSERT_TRUE(PumpUntil([&] { return done == 64; }));
    EXPECT_EQ(ids.size(), 64u);
    EXPECT_EQ(numbers.size(), 64u);
}

TEST_P(ServerSafetyTest, ARequestIdIsAppliedOnce) {
    auto c = NewClient();
    // Called for its effect: without it PutWithId would send an empty key.
    Redeemer();
    std::string url = "client_inv/" + std::to_string(c.No) + "/100";
    HttpResponse first = PutWithId(url, "{}", "packet-0001-abcdef");
    HttpResponse again = PutWithId(url, "{}", "packet-0001-abcdef");
    EXPECT_EQ(first.Status, 200);
    EXPECT_EQ(again.Status, 200);
    // Compares the whole body, so the repeat must bring the first answer and not merely another
    // success.
    EXPECT_EQ(again.Body, first.Body) << "a repeat gets the first reply";
    EXPECT_EQ(InviteCount(c.Id), 1);
    // The same request under a new id is a new invite, which shows that the id decides and not the
    // content.
    PutWithId(url, "{}", "packet-0002-abcdef");
    EXPECT_EQ(InviteCount(c.Id), 2);
}

TEST_P(ServerSafetyTest, ARequestIdReusedForAnotherRequestIs409) {
    auto c = NewClient();
    PutWithId("client_id/" + c.Id, R"({"gold": 1})", "packet-0003-abcdef");
    // Only the gold value differs, so the body counts when the server decides whether a request is
    // the same one. Answering with the first reply would hide that gold 2 was never stored.
    HttpResponse other = PutWithId("client_id/" + c.Id, R"({"gold": 2})", "packet-0003-abcdef");
    EXPECT_EQ(other.Status, 409);
    EXPECT_EQ(Json(ApiGet("client_id/" + c.Id))["gold"], 1);
}

// One id is too short, one contains a space, and one has 65 characters.
TEST_P(ServerSafetyTest, BadRequestIdsAreRefused) {
    EXPECT_EQ(PutWithId("client", "{}", "short").Status, 400);
    EXPECT_EQ(PutWithId("client", "{}", "has space in it").Status, 400);
    EXPECT_EQ(PutWithId("client", "{}", std::string(65, 'a')).Status, 400);
}

TEST_P(ServerSafetyTest, ReSendAfterATimeOutIsAppliedOnceAndGetsTheFirstReply) {
    auto c = NewClient();
    Redeemer();
    std::string url = "client_inv/" + std::to_string(c.No) + "/100";
    server::Faults slow;
    slow.DelaySeconds = 1.0;
    m_server->SetFaults(slow);
    // The game's queue sends its head again when no answer came in time, with the same id.
    HttpResponse timedOut = PutWithId(url, "{}", "packet-0004-abcdef", 0.3);
    EXPECT_TRUE(timedOut.TimedOut);
    HttpResponse resent = PutWithId(url, "{}", "packet-0004-abcdef", 5.0);
    EXPECT_EQ(resent.Status, 200) << resent.Error;
    // Faults are cleared before the count is read, so that read is not delayed too.
    m_server->SetFaults({});
    EXPECT_EQ(InviteCount(c.Id), 1);
    // The reply already shows the raised count, so it stands for the one invite that was applied.
    EXPECT_EQ(json::parse(resent.Body)["inv_cnt"], 1);
}

// Unlike the re-send after a timeout, neither request has been given up here: both wait in the
// server at once, and both must be answered.
TEST_P(ServerSafetyTest, TwoSendsOfOnePacketInFlightTogetherApplyOnce) {
    auto c = NewClient();
    const std::string key = Redeemer().Key;
    server::Faults slow;
    slow.DelaySeconds = 0.3;
    m_server->SetFaults(slow);
    int done = 0;
    std::string bodies[2];
    for (int i = 0; i < 2; ++i) {
        platform::HttpRequest r;
        r.Method = platform::HttpMethod::Put;
        r.Url = ApiUrl("client_inv/" + std::to_string(c.No) + "/100");
        r.Body = "{}";
        r.Headers = {{"X-Request-Id", "packet-0005-abcdef"}, {"X-Client-Key", key}};
        // The index is captured by value, because the callback runs after the loop has moved on;
        // bodies and done are shared by reference.
        Http::Send(r, [&, i](const HttpResponse& resp) {
            bodies[i] = resp.Body;
            ++done;
        });
    }
    ASSERT_TRUE(PumpUntil([&] { return done == 2; }));
    m_server->SetFaults({});
    EXPECT_EQ(bodies[0], bodies[1]);
    EXPECT_EQ(InviteCount(c.Id), 1);
}

TEST_P(ServerSafetyTest, ReadsWithARequestIdAreNotRecorded) {
    auto c = NewClient(R"({"gold": 1})");
    // Both reads below carry this same id. A stored reply would return gold 1 the second time,
    // after the update to 2.
    platform::HttpHeaders id = {{"X-Request-Id", "packet-0006-abcdef"}, {"X-Client-Key", c.Key}};
    EXPECT_EQ(Json(Get(ApiUrl("client_id/" + c.Id), id))["gold"], 1);
    ApiPut("client_id/" + c.Id, R"({"gold": 2})");
    EXPECT_EQ(Json(Get(ApiUrl("client_id/" + c.Id), id))["gold"], 2) << "a read is answered fresh";
}

TEST_P(ServerSafetyTest, ForcedStatusHandlesNothing) {
    server::Faults f;
    f.Status = 503;
    m_server->SetFaults(f);
    HttpResponse r = ApiPut("client", "{}");
    EXPECT_EQ(r.Status, 503);
    m_server->SetFaults({});
    auto c = NewClient();
    // A record made behind the 503 would have taken number 1 and left 2 for this client.
    EXPECT_EQ(c.No, 1) << "the refused creation made no record";
}
