/*
 * Converts between the match channel's JSON texts and typed values, in both directions. Incoming
 * text goes through one path: parse to an object, pull the fields out one at a time as plain text,
 * check them, and split the players list into records. A reader returns nothing at the first fault
 * and leaves the reason in the error string. The builders do the reverse, writing numbers as
 * quoted text. The scene choice and the completion of bots are separate helpers that draw on a
 * random source.
 */
#include "net/MatchMessages.h"

#include "core/BotRecords.h"
#include "engine/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace net::match {

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// The third parse argument turns exceptions off, so broken JSON comes back as a discarded value.
// That value is not an object either, and one test covers both cases.
std::optional<Json> Object(std::string_view text, std::string& error) {
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return j;
}

/// A field as the game reads it: its JSON text with every double quote removed.
std::optional<std::string> Field(const Json& j, const char* key, size_t maxChars, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        error = std::string("no \"") + key + "\"";
        return std::nullopt;
    }
    // A string is taken raw and any other value is dumped, so 5 and "5" both read as 5, and a JSON
    // null reads as the text null.
    std::string v = it->is_string() ? it->get<std::string>() : it->dump();
    v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
    // Measured in bytes after the quotes are gone, so quotes do not count towards the limit.
    if (v.size() > maxChars) {
        error = std::string("\"") + key + "\" is longer than " + std::to_string(maxChars);
        return std::nullopt;
    }
    return v;
}

// Twelve characters are enough for any int with its sign. Anything beyond plain digits and a
// leading minus is refused: "5.0", "+5" and " 5" all fail.
std::optional<int> IntField(const Json& j, const char* key, int lo, int hi, std::string& error) {
    auto v = Field(j, key, 12, error);
    if (!v) return std::nullopt;
    int n = 0;
    const char* end = v->data() + v->size();
    auto [ptr, ec] = std::from_chars(v->data(), end, n);
    // The ptr test catches trailing text: "12a" parses as 12 but stops before the a.
    if (ec != std::errc() || ptr != end) {
        error = std::string("\"") + key + "\" is not a whole number: " + *v;
        return std::nullopt;
    }
    if (n < lo || n > hi) {
        error = std::string("\"") + key + "\" is outside " + std::to_string(lo) + ".." + std::to_string(hi);
        return std::nullopt;
    }
    return n;
}

// Uses to_chars because it ignores the locale: the decimal mark is always a point, which matters
// since the comma separates coordinates. The result is the shortest text that reads back as the
// same double.
std::string Number(double v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

} // namespace

std::optional<std::vector<SharedPlayerData>> ReadPlayers(std::string_view list, std::string& error) {
    if (list.size() > kMaxPlayersChars) {
        error = "the players list is longer than " + std::to_string(kMaxPlayersChars);
        return std::nullopt;
    }
    auto records = BotRecords::ParseMatchFile(list, error);
    if (!records) return std::nullopt;
    int perTeam[kMaxTeam + 1] = {};
    for (size_t i = 0; i < records->size(); ++i) {
        const auto& r = (*records)[i];
        // Must come before the counter below, which uses the team number as an array index.
        if (r.team < 0 || r.team > kMaxTeam) {
            error = "record " + std::to_string(i + 1) + " has team " + std::to_string(r.team);
            return std::nullopt;
        }
        // Counts the record first, then compares, so the seventh on a team passes and the eighth
        // fails.
        if (++perTeam[r.team] > kMaxPerTeam) {
            error = "more than " + std::to_string(kMaxPerTeam) + " on team " + std::to_string(r.team);
            return std::nullopt;
        }
    }
    return records;
}

std::optional<MatchFormed> ReadRequestMatch(std::string_view json, std::string& error) {
    auto j = Object(json, error);
    if (!j) return std::nullopt;
    MatchFormed m;
    auto id = Field(*j, "matchId", kMaxIdChars, error);
    // Each field is read only if the one before it succeeded. The error therefore names the first
    // fault, and testing the last value is enough to know that all of them are present. The other
    // readers chain their fields the same way.
    auto host = id ? Field(*j, "host", kMaxIdChars, error) : std::nullopt;
    auto op = host ? IntField(*j, "operation", 0, 99, error) : std::nullopt;
    auto list = op ? Field(*j, "playersData", kMaxPlayersChars, error) : std::nullopt;
    if (!list) return std::nullopt;
    if (id->empty()) {
        error = "an empty match id";
        return std::nullopt;
    }
    auto players = ReadPlayers(*list, error);
    if (!players) return std::nullopt;
    m.MatchId = *id;
    m.Host = *host;
    m.Operation = *op;
    // The list is kept both as text and as parsed records; the text is the one with double quotes
    // already removed.
    m.PlayersData = *list;
    m.Players = std::move(*players);
    return m;
}

std::optional<MatchStart> ReadStartMatch(std::string_view json, std::string& error) {
    auto j = Object(json, error);
    if (!j) return std::nullopt;
    auto match = Field(*j, "match", kMaxIdChars, error);
    auto op = match ? IntField(*j, "operation", 0, 99, error) : std::nullopt;
    // Scene numbers start at 1, so 0 is refused here although an operation may be 0.
    auto scene = op ? IntField(*j, "sceneNo", 1, 99, error) : std::nullopt;
    auto list = scene ? Field(*j, "playersData", kMaxPlayersChars, error) : std::nullopt;
    if (!list) return std::nullopt;
    auto players = ReadPlayers(*list, error);
    if (!players) return std::nullopt;
    return MatchStart{*match, *op, *scene, *list, std::move(*players)};
}

std::optional<PosReport> ReadPos(std::string_view json, std::string& error) {
    auto j = Object(json, error);
    if (!j) return std::nullopt;
    auto id = Field(*j, "id", kMaxIdChars, error);
    auto match = id ? Field(*j, "match", kMaxIdChars, error) : std::nullopt;
    auto xyz = match ? Field(*j, "xyz", 96, error) : std::nullopt;
    if (!xyz) return std::nullopt;
    auto p = ParseXyz(*xyz);
    if (!p) {
        error = "\"xyz\" is not three finite numbers: " + *xyz;
        return std::nullopt;
    }
    return PosReport{*id, *match, *p};
}

std::optional<ShotReport> ReadShot(std::string_view json, std::string& error) {
    auto j = Object(json, error);
    if (!j) return std::nullopt;
    auto id = Field(*j, "id", kMaxIdChars, error);
    auto match = id ? Field(*j, "match", kMaxIdChars, error) : std::nullopt;
    auto slot = match ? IntField(*j, "slot", 0, 9, error) : std::nullopt;
    auto target = slot ? Field(*j, "target", kMaxIdChars, error) : std::nullopt;
    if (!target) return std::nullopt;
    return ShotReport{*id, *match, *slot, *target};
}

std::optional<RespawnReport> ReadRespawn(std::string_view json, std::string& error) {
    auto j = Object(json, error);
    if (!j) return std::nullopt;
    auto id = Field(*j, "id", kMaxIdChars, error);
    auto match = id ? Field(*j, "match", kMaxIdChars, error) : std::nullopt;
    if (!match) return std::nullopt;
    return RespawnReport{*id, *match};
}

std::string FormatXyz(const engine::Vector3& p) { return Number(p.x) + "," + Number(p.y) + "," + Number(p.z); }

std::optional<engine::Vector3> ParseXyz(std::string_view text) {
    float v[3] = {};
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        size_t end = text.find(',', at);
        // The first two pieces must end at a comma and the third must not. "1,2" fails on the
        // second piece and "1,2,3,4" on the third.
        if ((k < 2) != (end != std::string_view::npos)) return std::nullopt;
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(at, end - at);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        double d = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), d);
        // from_chars accepts "inf" and "nan", hence the finite test. The size limit also keeps the
        // value well inside the range of a float for the cast below.
        if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size() || !std::isfinite(d) ||
            std::fabs(d) > 1e7)
            return std::nullopt;
        v[k] = static_cast<float>(d);
        at = end + 1;
    }
    return engine::Vector3(v[0], v[1], v[2]);
}

std::string RequestMatchJson(std::string_view game, int operation, std::string_view id, int mmscore, double timeout,
                             const SharedPlayerData& player) {
    // The ordered JSON type writes keys in the order they are assigned; the plain one would sort
    // them by name.
    Ordered j;
    j["game"] = std::string(game);
    j["operation"] = std::to_string(operation);
    j["id"] = std::string(id);
    j["mmscore"] = std::to_string(mmscore);
    // Rounded to thousandths: 12.34567 is sent as "12.346".
    j["timeout"] = Number(std::round(timeout * 1000.0) / 1000.0);
    j["playersCnt"] = "1";
    j["playerData"] = player.Serialize();
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string StartMatchJson(std::string_view match, int operation, int sceneNo, std::string_view playersData) {
    Ordered j;
    j["match"] = std::string(match);
    j["operation"] = std::to_string(operation);
    j["sceneNo"] = std::to_string(sceneNo);
    j["playersData"] = std::string(playersData);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string PosJson(std::string_view id, std::string_view match, const engine::Vector3& p) {
    Ordered j;
    j["id"] = std::string(id);
    j["match"] = std::string(match);
    j["xyz"] = FormatXyz(p);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ShotJson(std::string_view id, std::string_view match, int slot, std::string_view target) {
    Ordered j;
    j["id"] = std::string(id);
    j["match"] = std::string(match);
    j["slot"] = std::to_string(slot);
    // No target travels as the word null, not as an empty text or a JSON null.
    j["target"] = target.empty() ? std::string("null") : std::string(target);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string RespawnJson(std::string_view id, std::string_view match) {
    Ordered j;
    j["id"] = std::string(id);
    j["match"] = std::string(match);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int PickScene(int operation, int league, engine::RandomSource& random) {
    // Returns before the clamp, which would otherwise turn the naval scene into 5.
    if (operation == kNavyOperation) return kNavyScene;
    const int top = league - 1;
    // League 1 or lower gives scene 1 without drawing a random number. In high leagues a draw
    // above 5 is folded onto scene 5 by the clamp.
    const int scene = top < 1 ? 1 : random.Range(1, top);
    return std::clamp(scene, 1, 5);
}

std::string CompletePlayers(const std::vector<SharedPlayerData>& records,
                            const std::vector<std::map<std::string, std::string>>& opponents, int operation,
                            const SharedPlayerData& local, engine::RandomSource& random) {
    std::string out;
    size_t i = 0;
    // Takes each record by copy, so filling a bot leaves the caller's list unchanged.
    for (SharedPlayerData r : records) {
        const auto* candidate = i < opponents.size() ? &opponents[i] : nullptr;
        // Advances for human players too: a bot in third place gets opponents[2] even if it is the
        // only bot. Past the end of the opponents the candidate is null.
        ++i;
        if (BotRecords::IsBot(r.id)) r.FillOnlineBot(operation, candidate, local, random);
        out += r.Serialize();
        // The separator follows every record, the last one included.
        out += '#';
    }
    return out;
}

} // namespace net::match
