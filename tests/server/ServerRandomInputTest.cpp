// Thousands of damaged requests straight into the request handlers (no HTTP):
// every one gets an answer from the known set, nothing crashes, and the
// records stay readable. Runs under the sanitizer build too.
#include "tests/server/ServerFixture.h"

#include "server/Api.h"
#include "server/FileStore.h"
#include "server/SqliteStorage.h"

#include "engine/Random.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

using namespace server;

namespace {

// One well-formed request before damage. The path is already cut into segments, the form in which
// ApiRequest takes it.
struct Template {
    const char* Method;
    std::vector<const char*> Path; // "{id}", "{no}", "{n}" and "{code}" are filled in
    int Body;                      // index into kSeeds, -1 for none
};

// Templates point here by position, so a new seed belongs at the end: {"clients"} with 1 gets the
// userIds body, and putting a seed before it would silently send the wrong one.
const char* const kSeeds[] = {
    R"({"name":"Ace","gold":10,"money":500,"inv_redeem":false,"ammo_data":"A100,U1;;A8,U1;"})",
    R"({"userIds":["{id}"],"detail":"name trophy fighter_id","sortBy":"trophy","ascending":-1})",
    R"({"_id":"{id}","name":"Ace","trophy":1,"mm_score":2,"wave":3,"xp":4,"league_no":0,"avatar_no":1})",
    R"({"missions_data":"L1;;L1;","fighters_data":"L1111;L2131;"})",
    "{}",
};

// Rows are drawn with equal chance, so a repeated row raises its share: updating client_id stands
// here twice, with seeds 3 and 0.
const Template kTemplates[] = {
    {"GET", {"ping"}, -1},
    {"GET", {"files", "CommonDB.info"}, -1},
    {"GET", {"config"}, -1},
    {"PUT", {"client"}, 0},
    {"GET", {"client_id", "{id}"}, -1},
    {"PUT", {"client_id", "{id}"}, 3},
    {"PUT", {"client_id", "{id}"}, 0},
    {"PUT", {"client_restore", "{no}", "{code}"}, 4},
    {"GET", {"find_opp", "{id}", "{n}", "{n}"}, -1},
    {"PUT", {"clients"}, 1},
    {"GET", {"leader_board", "0", "{n}", "{id}"}, -1},
    {"GET", {"later", "{id}"}, -1},
    {"PUT", {"client_inv", "{no}", "{n}"}, 4},
    {"PUT", {"game_over"}, 2},
    {"GET", {"debug", "{n}"}, -1},
};

// Replaces marks until none is left, so a value must not contain its own mark or the loop would
// not end. {n} is drawn once per call; the two {n} segments of find_opp are filled by separate
// calls and can differ. Player 1 gets the code "aaaaaaa-100001".
std::string Fill(const std::string& text, const std::string& id, int64_t no, engine::RandomSource& rng) {
    std::string out = text;
    auto put = [&](const std::string& mark, const std::string& value) {
        for (size_t at; (at = out.find(mark)) != std::string::npos;) out.replace(at, mark.size(), value);
    };
    put("{id}", id);
    put("{no}", std::to_string(no));
    put("{n}", std::to_string(rng.Range(0, 120)));
    put("{code}", "aaaaaaa-" + std::to_string(100000 + no));
    return out;
}

// Makes up to six edits: overwrite, insert or erase a byte, insert a run of brackets, or insert a
// JSON fragment with SQL in it. On an empty string, overwriting and erasing are impossible and
// fall through to the last branch, which inserts the fragment.
std::string Mutate(engine::RandomSource& rng, std::string s) {
    int edits = rng.Range(0, 6);
    for (int e = 0; e < edits; ++e) {
        int kind = rng.Range(0, 4);
        // The upper bound is inclusive, hence the minus one; an empty string would make the range
        // 0 to -1 and is handled apart.
        size_t pos = s.empty() ? 0 : static_cast<size_t>(rng.Range(0, static_cast<int>(s.size()) - 1));
        char c = static_cast<char>(rng.Range(0, 255));
        if (kind == 0 && !s.empty()) s[pos] = c;
        else if (kind == 1) s.insert(s.begin() + static_cast<long>(std::min(pos, s.size())), c);
        else if (kind == 2 && !s.empty()) s.erase(pos, 1);
        else if (kind == 3) s.insert(std::min(pos, s.size()), std::string(static_cast<size_t>(rng.Range(1, 40)), '['));
        else s.insert(std::min(pos, s.size()), "\"gold\":-99999999999,\"name\":\"'; DROP TABLE clients;--\",");
    }
    return s;
}

// Gives a number, one of three fixed strings, or up to 12 random bytes. Those can be an empty
// segment or invalid UTF-8, but not a zero byte.
std::string Segment(engine::RandomSource& rng) {
    switch (rng.Range(0, 4)) {
    case 0: return std::to_string(rng.Range(-5, 2000));
    case 1: return "..";
    case 2: return "CommonDB.info";
    case 3: return "x' OR '1'='1";
    default: {
        std::string s;
        for (int i = rng.Range(0, 12); i > 0; --i) s.push_back(static_cast<char>(rng.Range(1, 255)));
        return s;
    }
    }
}

} // namespace

TEST(ServerRandomInputTest, DamagedRequestsGetKnownAnswers) {
    servertest::TempDir dir;
    dir.Write("files/CommonDB.info", "db");
    SqliteStorage storage(":memory:");
    FileStore files(dir.Path() + "/files");
    ApiSettings settings;
    // 4000 requests come from three addresses for five players. Raised limits keep them from
    // mostly being turned away before they reach the records.
    settings.RestoresPerAddress = 1000000;
    settings.RestoresPerPlayer = 1000000;
    settings.WrongRestoresPerAddress = 1000000;
    settings.InvitesPerAddress = 1000000;
    settings.InvitesPerTarget = 1000000;
    settings.KeySecret = std::string(32, 'k');
    Api api(storage, files, settings);
    // Built from the same secret as the Api's settings, so the keys made here match those the
    // handlers expect.
    ClientKeys keys(settings.KeySecret);

    std::vector<std::string> ids;
    std::vector<int64_t> numbers;
    for (int i = 0; i < 5; ++i) {
        // The restore code has the same form as in Fill, so an undamaged client_restore names an
        // existing player with the right code.
        StoredClient c = storage.CreateClient({}, [](int64_t no) { return "aaaaaaa-" + std::to_string(100000 + no); });
        // The storage gets only the hash; the key itself travels in the requests below.
        storage.SetKeyHash(c.Id, ClientKeys::Hash(keys.KeyOf(c.Id)));
        ids.push_back(c.Id);
        numbers.push_back(c.No);
    }

    // No 5xx is in the set, so an internal error ends the test.
    const std::set<int> known = {200, 400, 403, 404, 405, 409, 429};
    // The fixed seed gives the same requests on each run, so a failure can be repeated.
    engine::RandomSource rng(20240501);
    std::map<int, int> statuses;
    for (int i = 0; i < 4000; ++i) {
        const Template& t = kTemplates[rng.Range(0, static_cast<int>(std::size(kTemplates)) - 1)];
        size_t who = static_cast<size_t>(rng.Range(0, static_cast<int>(ids.size()) - 1));
        ApiRequest r;
        r.Method = t.Method;
        r.Address = "127.0.0." + std::to_string(rng.Range(1, 3));
        // The key belongs to the same player whose id and number fill the path, so an undamaged
        // request is not refused for a foreign key.
        r.ClientKey = keys.KeyOf(ids[who]);
        for (const char* part : t.Path) r.Path.push_back(Fill(part, ids[who], numbers[who], rng));
        if (t.Body >= 0) r.Body = Fill(kSeeds[t.Body], ids[who], numbers[who], rng);
        r.Query.emplace_back("p", "80");
        // Half the requests are damaged: a segment, the method, the query or the body.
        if (rng.Range(0, 1) == 0) {
            switch (rng.Range(0, 4)) {
            // Damage replaces or adds segments but never removes one, so Path[0] below exists.
            case 0: r.Path[static_cast<size_t>(rng.Range(0, static_cast<int>(r.Path.size()) - 1))] = Segment(rng); break;
            case 1: r.Method = r.Method == "GET" ? "PUT" : "GET"; break;
            case 2: r.Path.push_back(Segment(rng)); break;
            case 3: r.Query.emplace_back(rng.Range(0, 1) ? "p" : "time", Segment(rng)); break;
            default: r.Body = Mutate(rng, r.Body); break;
            }
        }
        // About one request in five carries an id out of only 51, so ids come back, often with a
        // different request. Reveal is applied to what ApplyOnce returns, so a repeated reply
        // passes through it as well.
        Reply reply = api.Reveal(storage.ApplyOnce(
            rng.Range(0, 4) == 0 ? "random-" + std::to_string(rng.Range(0, 50)) + "-aaaa" : "", r.Path[0],
            [&] { return api.Handle(r); }));
        ASSERT_TRUE(known.count(reply.Status)) << reply.Status << " " << reply.Body;
        ++statuses[reply.Status];
        if (reply.Status == 400) {
            EXPECT_FALSE(reply.Body.empty());
        }
        if (reply.ContentType == "application/json") {
            EXPECT_FALSE(nlohmann::json::parse(reply.Body, nullptr, false).is_discarded()) << reply.Body;
        }
    }
    // The damage is mild enough that many requests still get through to the records.
    EXPECT_GT(statuses[200], 1500);
    // The lower bound on 400 shows that the damage really reaches the checks, as the one on 200
    // shows that the rest gets past them.
    EXPECT_GT(statuses[400], 400);
    for (const std::string& id : ids) EXPECT_TRUE(storage.LoadClient(id)) << "records stay readable";
}
