/*
 * Turns one parsed HTTP request into one reply for the game client. Handle checks the query, finds
 * the action and method in a route table and calls that handler. A handler checks path and body
 * first, then loads the record, and where the action acts for a player it checks the client key
 * and the lock before it reads or changes anything more. Missing or locked records are answered
 * with status 200 and a plain word. Replies that hand out a client key leave here with a
 * placeholder byte and the record's id, and Reveal must run on them before the body is sent.
 */
#include "server/Api.h"

#include "core/ServerLink.h"

#include "server/SaveCode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

namespace server {

using nlohmann::json;

namespace {

// The outermost object counts as level one, so seven more levels may nest inside it.
constexpr int kMaxJsonDepth = 8;
// Going over this limit or the next one refuses the request. The two after them only cap the
// number of rows, and the request still succeeds.
constexpr size_t kMaxMultiLoadIds = 100;
constexpr size_t kMaxDetailKeys = 32;
constexpr int kMaxOpponents = 50;
constexpr int kMaxBoardRows = 200;
constexpr size_t kMaxDebugValue = 512;
// The largest player number that has an invite code: 36^6 - 1.
constexpr int64_t kMaxClientNo = 2176782335;

// Empty text is not a number, which is also what makes ParseInteger refuse a lone "-".
bool Digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

/// A whole-text decimal integer in [lo, hi].
std::optional<int64_t> ParseInteger(std::string_view s, int64_t lo, int64_t hi) {
    // The sign is cut off only for the digit check; from_chars below reads the whole text, sign
    // included. A leading '+' fails as a non-digit.
    std::string_view digits = (!s.empty() && s[0] == '-') ? s.substr(1) : s;
    // Ten digits are enough for every range used here (2147483648 and 2176782335 both have ten)
    // and fit int64_t easily. Leading zeros count too, so "00000000007" with eleven digits is
    // refused.
    if (!Digits(digits) || digits.size() > 10) return std::nullopt;
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Held as int64_t so that parsed values can be compared with them before any narrowing.
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();

bool IsPrintable(std::string_view s) {
    for (char c : s) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // taken for control characters. With it, UTF-8 text passes and only 0x00 to 0x1f and 0x7f
        // are refused.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

// The `p` value every request carries: the store record's text, short and plain.
bool IsPValue(std::string_view s) {
    // Empty text passes: only the length and the characters are limited.
    if (s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Gives back a JSON object or nullopt with `error` set, so `error` must not be null. With
// `emptyIsObject` a request may leave its body out, while text that is present must still be a
// valid object.
std::optional<json> ParseBody(std::string_view body, bool emptyIsObject, std::string* error) {
    if (body.empty() && emptyIsObject) return json::object();
    // Depth is measured on the raw text first, so that too deeply nested input never reaches the
    // parser.
    if (!JsonDepthWithin(body, kMaxJsonDepth)) {
        *error = "malformed JSON body";
        return std::nullopt;
    }
    // The false argument turns exceptions off: bad text comes back as a discarded value, which the
    // next test catches.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        *error = "malformed JSON body";
        return std::nullopt;
    }
    if (!j.is_object()) {
        *error = "JSON object expected";
        return std::nullopt;
    }
    return j;
}

json ProfileObject(const StoredClient& c) {
    json o = json::object();
    for (const auto& [key, value] : c.Values) PutValue(o, *key, value);
    return o;
}

// The pointer leads into `c` itself, so it holds only while that record lives and its values are
// not changed. nullptr means the record has no value for the key.
const ProfileValue* ValueOf(const StoredClient& c, std::string_view key) {
    for (const auto& [k, v] : c.Values)
        if (key == k->Name) return &v;
    return nullptr;
}

// Integer keys read by the online bots under their own names.
void PutBotKeys(json& o, const StoredClient& c) {
    static const std::pair<const char*, const char*> kAliases[] = {
        {"score", "trophy"}, {"missile_slot_1", "slot_0"}, {"missile_slot_2", "slot_1"}, {"missile_slot_3", "slot_2"}};
    // A record with trophy 120 also gets "score": 120. A missing or non-integer value leaves its
    // alias out instead of writing a zero.
    for (const auto& [alias, key] : kAliases)
        if (const ProfileValue* v = ValueOf(c, key))
            if (const auto* n = std::get_if<int64_t>(v)) o[alias] = *n;
}

std::optional<int64_t> JsonInt(const json& o, const char* key, std::string* error) {
    auto it = o.find(key);
    if (it == o.end()) {
        *error = std::string("missing key: ") + key;
        return std::nullopt;
    }
    if (!it->is_number_integer()) {
        *error = std::string(key) + ": integer expected";
        return std::nullopt;
    }
    // This test must come before the signed read below. 18446744073709551615 read as int64_t would
    // turn into -1 and pass the range check.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(kI32Max)) {
        *error = std::string(key) + ": not a 32-bit integer";
        return std::nullopt;
    }
    int64_t v = it->get<int64_t>();
    if (v < kI32Min || v > kI32Max) {
        *error = std::string(key) + ": not a 32-bit integer";
        return std::nullopt;
    }
    return v;
}

// The stored values with `changes` put over them.
ProfileValues Merge(const ProfileValues& base, const ProfileValues& changes) {
    // Keys keep their place from `base` and new ones go to the end. When `changes` names a key
    // twice, the later value wins.
    ProfileValues out = base;
    for (const auto& [key, value] : changes) {
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == key; });
        if (it != out.end()) it->second = value;
        else out.emplace_back(key, value);
    }
    return out;
}

// The values one "later" object gives the record, as the game reads it: values "type$value" under
// profile keys, "int" numbers set or (relative) added, "string" texts set; anything else is skipped.
ProfileValues LaterValues(const ProfileValues& current, const std::string& text, bool relative) {
    ProfileValues out;
    if (text.empty()) return out;
    json changes = json::parse(text, nullptr, false);
    // Text that does not parse gives a discarded value, which is not an object either, so it ends
    // here with no changes.
    if (!changes.is_object()) return out;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const ProfileKey* key = FindProfileKey(it.key());
        // Keys owned by the server cannot be changed this way, and unknown keys are passed over
        // without failing the rest.
        if (!key || key->ServerOwned || !it->is_string()) continue;
        std::string entry = it->get<std::string>();
        // Quotes inside the entry are dropped before it is split, so int$"50" reads the same as
        // int$50.
        entry.erase(std::remove(entry.begin(), entry.end(), '"'), entry.end());
        const size_t dollar = entry.find('$');
        if (dollar == std::string::npos) continue;
        const std::string type = entry.substr(0, dollar), value = entry.substr(dollar + 1);
        if (type == "int" && key->Kind == ValueKind::Int) {
            auto n = ParseInteger(value, kI32Min, kI32Max);
            if (!n) continue;
            // An absolute value is added to a base of 0, so it replaces the stored one. A relative
            // value takes the stored one as its base: with 100 stored, "int$50" gives 150. A key
            // the record lacks counts as 0, and the sum is clamped to the key's range.
            int64_t base = 0;
            if (relative)
                for (const auto& [k, v] : current)
                    if (k == key && std::get_if<int64_t>(&v)) base = std::get<int64_t>(v);
            out.emplace_back(key, Clamp(*n + base, key->Min, key->Max, nullptr));
        } else if (type == "string" && key->Kind == ValueKind::Text && static_cast<int64_t>(value.size()) <= key->Max &&
                   IsPrintable(value)) {
            out.emplace_back(key, value);
        }
    }
    return out;
}

// The reply `o` plus "client_key", left as a placeholder for Api::Reveal.
Reply WithKey(const json& o, const std::string& id) {
    std::string body = o.dump();
    // The closing brace is taken off so that the key member can be appended as text; dump() would
    // have escaped the placeholder byte. The object `o` must have at least one member, or the
    // comma would follow the opening brace.
    body.pop_back();
    body += ",\"client_key\":\"";
    body += '\x01';
    body += "\"}";
    Reply r{200, "application/json", std::move(body)};
    // Tells Reveal whose key belongs in the placeholder.
    r.KeyRecord = id;
    return r;
}

Reply TooMany(std::string text, int seconds) {
    Reply r{429, "text/plain; charset=utf-8", std::move(text)};
    // The wait is at least one second, so a client is never told to retry at once.
    r.RetryAfterSeconds = std::max(1, seconds);
    return r;
}

} // namespace

Reply TextReply(int status, std::string body) { return Reply{status, "text/plain; charset=utf-8", std::move(body)}; }
Reply JsonReply(std::string body) { return Reply{200, "application/json", std::move(body)}; }
Reply BadRequest(std::string reason) { return TextReply(400, std::move(reason)); }

// Counts open brackets without parsing: {"a":[1]} reaches depth 2. It does not prove the text is
// valid, since unmatched brackets are left for the parser to refuse.
bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still read as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Checks the form only, 1 to 64 characters; whether such a record exists is found out by loading
// it.
bool IsClientId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// The later members are built from m_settings and not from the parameter, which has been moved
// from. Members are initialised in the order the class declares them, so m_settings must stay
// declared before m_keys and the limiters.
Api::Api(Storage& storage, const FileStore& files, ApiSettings settings)
    : m_storage(storage),
      m_files(files),
      m_settings(std::move(settings)),
      m_keys(m_settings.KeySecret),
      m_restores(RestoreLimits{m_settings.RestoresPerAddress, m_settings.WrongRestoresPerAddress,
                               m_settings.RestoresPerPlayer, m_settings.RestoreWindow, m_settings.RestoreBackOff,
                               m_settings.LongestRestoreBackOff},
                 storage),
      m_invitesByAddress(storage, "invite_address", m_settings.InvitesPerAddress, m_settings.InviteWindow),
      m_invitesByTarget(storage, "invite_target", m_settings.InvitesPerTarget, m_settings.InviteTargetWindow) {}

// The key's place in a reply: a byte JSON text never holds unescaped, so
// nothing a player wrote can stand for it.
constexpr char kKeyPlaceholder = '\x01';

// Puts the real key where WithKey left the placeholder. Replies without a record id pass through
// untouched, and the id is cleared afterwards, so a second call changes nothing.
Reply Api::Reveal(Reply reply) const {
    if (reply.KeyRecord.empty()) return reply;
    size_t at = reply.Body.find(kKeyPlaceholder);
    if (at != std::string::npos) reply.Body.replace(at, 1, m_keys.KeyOf(reply.KeyRecord));
    reply.KeyRecord.clear();
    return reply;
}

// Returns how many operations the record may have made since its last write, and marks this moment
// as the new last write. Call it once for each write: a second call would measure from the first
// one.
int64_t Api::OperationsNow(const std::string& id) {
    static constexpr const char* kScope = "profile_write";
    const int64_t now = EpochMs(std::chrono::system_clock::now());
    const EconomyRules& rules = m_settings.Rules;
    // Window length in milliseconds. With 10 seconds per operation and at most 30 operations it
    // would be 10 * 30 * 1000 = 300000, or five minutes.
    const int64_t windowMs = rules.SecondsPerOperation * rules.MaxOperations * 1000;
    const EventWindow last = m_storage.CountEvents(kScope, id, now - windowMs);
    // Elapsed time is rounded down to whole seconds, so 2900 ms counts as 2. When there was no
    // write inside the window, -1 is passed in place of a time.
    const int64_t n = OperationsSince(rules, last.Count > 0 ? (now - last.NewestMs) / 1000 : -1);
    // One row per record: only the time of its last write counts.
    m_storage.ClearEvents(kScope, id);
    // Added after the clearing, which would otherwise remove this row too.
    m_storage.AddEvent(kScope, id, now);
    return n;
}

void Api::LogRefusals(const std::vector<Refusal>& refused, int64_t playerNo, std::string_view what) const {
    if (!m_settings.Log) return;
    for (const Refusal& r : refused)
        m_settings.Log("refused " + std::string(what) + " " + r.Key + " of player " + std::to_string(playerNo) + ": " +
                       r.Reason);
}

/// The reply to a write with refused values: what was refused, and that the rest is stored.
static Reply RefusedReply(const std::vector<Refusal>& refused) {
    // Builds text such as "refused: gold (reason); the other keys were stored". It promises that
    // the rest was stored, so it may only be sent once the update has gone through.
    std::string text = "refused:";
    for (const Refusal& r : refused) text += " " + r.Key + " (" + r.Reason + ");";
    text += " the other keys were stored";
    return TextReply(422, std::move(text));
}

// nullopt means the key is accepted. The hash lies in the record, so callers load it first; they
// also ask here before they look at the lock, so only the key's holder learns that a record is
// locked.
std::optional<Reply> Api::RefuseKey(const ApiRequest& r, const StoredClient& c) const {
    if (r.ClientKey.empty()) return TextReply(403, "client key required");
    if (c.KeyHash.empty()) return TextReply(403, "this record has no key yet: restore it with its save code");
    if (!ClientKeys::Matches(r.ClientKey, c.KeyHash)) return TextReply(403, "wrong client key");
    return std::nullopt;
}

bool Api::HasEffects(const ApiRequest& r) {
    // Every PUT counts, even "clients", which only reads.
    if (r.Method == "PUT") return true;
    if (r.Path.empty()) return false;
    // "later" hands queued changes out once; "debug" keeps the value.
    return r.Path[0] == "later" || r.Path[0] == "debug";
}

// Joins the path for the log, passes it whole through LogSafeAction, then cuts it to 160 bytes
// plus dots.
std::string Api::LogPath(const ApiRequest& r) {
    std::string out;
    for (size_t i = 0; i < r.Path.size(); ++i) {
        if (i > 0) out += '/';
        out += r.Path[i];
    }
    out = serverlink::LogSafeAction(out);
    if (out.size() > 160) out = out.substr(0, 160) + "...";
    // Runs after the cut, which may split a UTF-8 sequence. Each byte outside printable ASCII
    // becomes '?', so no line break or half character reaches the log.
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    return out;
}

std::string Api::UtcText(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    int milli = static_cast<int>(ms % 1000);
    // Division rounds toward zero, so times before 1970 need a borrow: -1 ms gives 0 seconds and
    // -1 ms, which becomes -1 second and 999 ms, or 1969-12-31T23:59:59.999Z.
    if (milli < 0) {
        milli += 1000;
        --secs;
    }
    std::tm tm{};
    // Writes into the local `tm`, unlike gmtime, whose result sits in a buffer shared by its
    // callers.
    gmtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, milli);
    return buf;
}

std::string Api::UtcNowText() { return UtcText(std::chrono::system_clock::now()); }

Reply Api::Handle(const ApiRequest& r) {
    // These checks hold for every action; query names other than these two are ignored.
    for (const auto& [name, value] : r.Query) {
        if (name == "p" && !IsPValue(value)) return BadRequest("bad p value");
        if (name == "time" && value != "1") return BadRequest("bad time value");
    }
    if (r.Path.empty() || r.Path[0].empty()) return TextReply(404, "unknown request");
    const std::string& action = r.Path[0];
    const bool get = r.Method == "GET";
    const bool put = r.Method == "PUT";
    const size_t n = r.Path.size();

    // The segment count is checked before the handler runs, which is why handlers read r.Path[1]
    // and beyond without testing the size. A handler with Segments 0 must test it itself, as Files
    // does.
    struct Route {
        const char* Action;
        bool Put;
        size_t Segments; // path segments including the action; 0 = any (files)
        Reply (Api::*Handler)(const ApiRequest&);
    };
    static const Route kRoutes[] = {
        {"ping", false, 1, &Api::Ping},
        {"files", false, 0, &Api::Files},
        {"config", false, 1, &Api::Config},
        {"client", true, 1, &Api::ClientNew},
        {"client_id", false, 2, &Api::ClientLoad},
        {"client_id", true, 2, &Api::ClientUpdate},
        {"client_restore", true, 3, &Api::ClientRestore},
        {"find_opp", false, 4, &Api::FindOpponents},
        {"clients", true, 1, &Api::ClientMultiLoad},
        {"leader_board", false, 4, &Api::LeaderBoard},
        {"later", false, 2, &Api::Later},
        {"client_inv", true, 3, &Api::ClientInvite},
        {"game_over", true, 1, &Api::GameOver},
        {"debug", false, 2, &Api::Debug},
    };
    // Tells a wrong method (405) from an unknown action (404).
    bool known = false;
    for (const Route& route : kRoutes) {
        if (action != route.Action) continue;
        known = true;
        // An action may have one row per method, so a mismatch moves on: PUT client_id passes over
        // the GET row and matches the next one. A wrong segment count, by contrast, ends the
        // search.
        if (route.Put ? !put : !get) continue;
        if (route.Segments != 0 && n != route.Segments) return BadRequest("wrong number of path segments");
        return (this->*route.Handler)(r);
    }
    if (known) return TextReply(405, "method not allowed");
    return TextReply(404, "unknown request");
}

Reply Api::Ping(const ApiRequest&) { return TextReply(200, UtcNowText()); }

Reply Api::Files(const ApiRequest& r) {
    if (r.Path.size() < 2) return BadRequest("file name expected");
    std::string name;
    // Puts the name together again from its segments: files/a/b asks for "a/b". The joined name is
    // checked as a whole before the file store is asked for it.
    for (size_t i = 1; i < r.Path.size(); ++i) {
        if (i > 1) name += '/';
        name += r.Path[i];
    }
    if (!FileStore::IsServedName(name)) return BadRequest("not a served file name");
    bool stamp = false;
    // Being present is enough, since Handle has already refused any value but "1".
    for (const auto& [k, v] : r.Query)
        if (k == "time") stamp = true;
    if (stamp) {
        auto s = m_files.Stamp(name);
        if (!s) return TextReply(404, "no such file");
        return TextReply(200, *s);
    }
    auto f = m_files.Read(name);
    if (!f) return TextReply(404, "no such file");
    return Reply{200, f->ContentType, std::move(f->Bytes)};
}

Reply Api::Config(const ApiRequest&) {
    json o = {{"db_name", m_settings.DbName}};
    return JsonReply(o.dump());
}

Reply Api::ClientNew(const ApiRequest& r) {
    std::string error;
    auto body = ParseBody(r.Body, false, &error);
    if (!body) return BadRequest(error);
    ProfileParse p = ParseProfile(*body);
    if (!p.Error.empty()) return BadRequest(p.Error);
    // A new record starts from the starting profile: the game may have played before it reached the server.
    const std::vector<Refusal> refused =
        CheckProfileWrite(m_settings.Rules, nullptr, p.Values, m_settings.Rules.MaxOperations);
    // The save code is made from the player number, which this handler does not have until
    // CreateClient returns, so the code's maker is passed in as a callback.
    StoredClient c = m_storage.CreateClient(p.Values, [](int64_t no) { return MakeSaveCode(no); });
    // Only the hash is stored. The key can be worked out again from the record's id, which is how
    // Reveal fills it in.
    m_storage.SetKeyHash(c.Id, ClientKeys::Hash(m_keys.KeyOf(c.Id)));
    // The result is not needed; the call marks the creation as the last write, so the first update
    // is measured from now.
    if (m_settings.Rules.Known) OperationsNow(c.Id);
    LogRefusals(refused, c.No, "new");
    // The game reads these three as texts. The record is made whatever was refused, or the player would have none.
    json o = {{"client_id", c.Id}, {"client_un", c.Un}, {"client_no", std::to_string(c.No)}};
    if (!refused.empty()) {
        json keys = json::array();
        for (const Refusal& f : refused) keys.push_back(f.Key);
        o["refused"] = keys;
    }
    return WithKey(o, c.Id);
}

// The client key is checked before any of the profile is shown, and "none" and "locked" are
// ordinary answers with status 200.
Reply Api::ClientLoad(const ApiRequest& r) {
    const std::string& id = r.Path[1];
    if (!IsClientId(id)) return BadRequest("bad client id");
    auto c = m_storage.LoadClient(id);
    if (!c) return TextReply(200, "none");
    if (auto refused = RefuseKey(r, *c)) return *refused;
    if (c->Locked) return TextReply(200, "locked");
    json o = ProfileObject(*c);
    o["_id"] = c->Id;
    o["client_no"] = std::to_string(c->No);
    return JsonReply(o.dump());
}

Reply Api::ClientUpdate(const ApiRequest& r) {
    const std::string& id = r.Path[1];
    if (!IsClientId(id)) return BadRequest("bad client id");
    std::string error;
    auto body = ParseBody(r.Body, false, &error);
    if (!body) return BadRequest(error);
    ProfileParse p = ParseProfile(*body);
    if (!p.Error.empty()) return BadRequest(p.Error);
    auto c = m_storage.LoadClient(id);
    if (!c) return TextReply(200, "none");
    if (auto refused = RefuseKey(r, *c)) return *refused;
    if (c->Locked) return TextReply(200, "locked");
    std::vector<Refusal> refused;
    // OperationsNow moves the record's last write time, so it must stay below the key and lock
    // checks: a request turned away there leaves the allowance as it was.
    if (m_settings.Rules.Known) refused = CheckProfileWrite(m_settings.Rules, &c->Values, p.Values, OperationsNow(id));
    // A body without profile values skips storage and is answered with just the id. An update that
    // storage turns down is answered like a missing record.
    if (!p.Values.empty() && !m_storage.UpdateClient(id, p.Values)) return TextReply(200, "none");
    if (!refused.empty()) {
        LogRefusals(refused, c->No, "update");
        return RefusedReply(refused);
    }
    // The stored values of the sent keys, so a capped value can be seen.
    json o = json::object();
    for (const auto& [key, value] : p.Values) PutValue(o, *key, value);
    o["_id"] = id;
    return JsonReply(o.dump());
}

// Gives a player the record and key back on another device or after a loss. No client key is asked
// for, because the player number and save code take its place.
Reply Api::ClientRestore(const ApiRequest& r) {
    auto no = ParseInteger(r.Path[1], 0, kMaxClientNo);
    if (!no) return BadRequest("bad player number");
    const std::string& code = r.Path[2];
    if (!IsSaveCodeForm(code)) return BadRequest("bad save code");
    std::string error;
    // The body's content is not used, but it must be empty or a valid JSON object.
    if (!ParseBody(r.Body, true, &error)) return BadRequest(error);
    // Guessing a PIN takes far longer than playing, and never shuts the owner out.
    if (int wait = m_restores.SecondsToWait(r.Address, *no)) return TooMany("too many restore attempts", wait);
    auto c = m_storage.LoadClientByNo(*no);
    // An unknown player number counts as a wrong attempt, just like a wrong code.
    const bool right = c && SameSaveCode(c->Un, code);
    // Recorded before the lock is looked at, so the right code for a locked record still counts as
    // right. The answer below is "none" in all three cases and does not tell them apart.
    m_restores.Record(r.Address, *no, right);
    if (!right || c->Locked) return TextReply(200, "none");
    // The save code proves the owner: a record from before keys gets its key here.
    const std::string hash = ClientKeys::Hash(m_keys.KeyOf(c->Id));
    // Writes only when the stored hash differs, whether it is empty or was made from another key
    // secret; the key handed out below then matches the record.
    if (c->KeyHash != hash) m_storage.SetKeyHash(c->Id, hash);
    json o = ProfileObject(*c);
    o["_id"] = c->Id;
    o["client_un"] = c->Un;
    o["client_no"] = std::to_string(c->No);
    return WithKey(o, c->Id);
}

Reply Api::FindOpponents(const ApiRequest& r) {
    const std::string& id = r.Path[1];
    if (!IsClientId(id)) return BadRequest("bad client id");
    auto mm = ParseInteger(r.Path[2], kI32Min, kI32Max);
    if (!mm) return BadRequest("bad match-making score");
    auto count = ParseInteger(r.Path[3], 0, 1000);
    if (!count) return BadRequest("bad count");
    // Counts up to 1000 are accepted but at most 50 ids are returned; 1001 is refused. A count of
    // 0 gives an empty array without asking storage.
    int want = static_cast<int>(std::min<int64_t>(*count, kMaxOpponents));
    std::vector<std::string> ids;
    // Any 32-bit score is accepted and then brought into 0 to 100, so 250 searches as 100 and -5
    // as 0.
    if (want > 0) ids = m_storage.FindOpponents(id, std::clamp<int64_t>(*mm, 0, 100), want);
    return JsonReply(json(ids).dump());
}

Reply Api::ClientMultiLoad(const ApiRequest& r) {
    std::string error;
    auto body = ParseBody(r.Body, false, &error);
    if (!body) return BadRequest(error);
    for (auto it = body->begin(); it != body->end(); ++it) {
        const std::string& k = it.key();
        if (k != "userIds" && k != "detail" && k != "sortBy" && k != "ascending")
            return BadRequest("unknown key: " + k.substr(0, 64));
    }
    auto ids = body->find("userIds");
    if (ids == body->end() || !ids->is_array()) return BadRequest("userIds: array expected");
    if (ids->size() > kMaxMultiLoadIds) return BadRequest("userIds: too many ids");
    std::vector<std::string> userIds;
    for (const json& v : *ids) {
        // The type test must come first, because get_ref throws when the value is not a string.
        if (!v.is_string() || !IsClientId(v.get_ref<const std::string&>())) return BadRequest("userIds: bad client id");
        const std::string& s = v.get_ref<const std::string&>();
        // Repeated ids are dropped and the first one keeps its place. The linear search stays
        // cheap because the list is capped at 100.
        if (std::find(userIds.begin(), userIds.end(), s) == userIds.end()) userIds.push_back(s);
    }

    std::vector<const ProfileKey*> detail;
    if (auto d = body->find("detail"); d != body->end()) {
        if (!d->is_string()) return BadRequest("detail: text expected");
        const std::string& text = d->get_ref<const std::string&>();
        size_t start = 0;
        // Splits the text at single spaces. Doubled spaces give empty names, which are skipped,
        // and "_id" is skipped because each object carries it anyway.
        while (start < text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            std::string_view name(text.data() + start, end - start);
            start = end + 1;
            if (name.empty() || name == "_id") continue;
            const ProfileKey* key = FindProfileKey(name);
            if (!key) return BadRequest("detail: unknown profile key: " + std::string(name.substr(0, 64)));
            if (!key->Public) return BadRequest("detail: not a public key: " + std::string(name));
            if (std::find(detail.begin(), detail.end(), key) == detail.end()) detail.push_back(key);
            // Tested after the insertion, so the 33rd distinct key is refused while repeats do not
            // count.
            if (detail.size() > kMaxDetailKeys) return BadRequest("detail: too many keys");
        }
    }

    // Stays null when "sortBy" is missing or empty, and the records then keep the order storage
    // gave them.
    const ProfileKey* sortKey = nullptr;
    if (auto s = body->find("sortBy"); s != body->end()) {
        if (!s->is_string()) return BadRequest("sortBy: text expected");
        const std::string& name = s->get_ref<const std::string&>();
        if (!name.empty()) {
            sortKey = FindProfileKey(name);
            if (!sortKey || !sortKey->Public) return BadRequest("sortBy: not a public profile key");
        }
    }
    bool ascending = true;
    if (auto a = body->find("ascending"); a != body->end()) {
        if (!a->is_number_integer()) return BadRequest("ascending: integer expected");
        int64_t v = a->get<int64_t>();
        if (v != 1 && v != -1 && v != 0) return BadRequest("ascending: 1 or -1 expected");
        // 0 is accepted as well and sorts in descending order, like -1.
        ascending = v == 1;
    }

    std::vector<StoredClient> clients = m_storage.LoadClients(userIds);
    // Locked records are left out without notice, so the reply can hold fewer objects than ids
    // were sent.
    clients.erase(std::remove_if(clients.begin(), clients.end(), [](const StoredClient& c) { return c.Locked; }),
                  clients.end());
    if (sortKey) {
        auto less = [&](const StoredClient& a, const StoredClient& b) {
            const ProfileValue* va = ValueOf(a, sortKey->Name);
            const ProfileValue* vb = ValueOf(b, sortKey->Name);
            // Records without the key come last in either order.
            if (!va || !vb) return va != nullptr && vb == nullptr;
            // Descending order swaps the operands instead of negating the result, so equal values
            // still count as equal, as std::stable_sort requires.
            return ascending ? *va < *vb : *vb < *va;
        };
        std::stable_sort(clients.begin(), clients.end(), less);
    }

    json out = json::array();
    for (const StoredClient& c : clients) {
        json o = json::object();
        o["_id"] = c.Id;
        for (const ProfileKey* key : detail)
            if (const ProfileValue* v = ValueOf(c, key->Name)) PutValue(o, *key, *v);
        // Added whether or not "detail" asked for these values.
        PutBotKeys(o, c);
        out.push_back(std::move(o));
    }
    return JsonReply(out.dump());
}

Reply Api::LeaderBoard(const ApiRequest& r) {
    auto board = ParseInteger(r.Path[1], 0, 1);
    if (!board) return BadRequest("bad board number");
    auto count = ParseInteger(r.Path[2], 0, 10000);
    if (!count) return BadRequest("bad count");
    const std::string& id = r.Path[3];
    if (!IsClientId(id)) return BadRequest("bad client id");
    int b = static_cast<int>(*board);
    json out = json::array();
    // The first element holds the caller's rank and the rows follow it, so a count of 10 gives up
    // to 11 elements, and a count of 0 gives the rank alone.
    out.push_back({{"myRank", m_storage.Rank(b, id)}});
    int rows = static_cast<int>(std::min<int64_t>(*count, kMaxBoardRows));
    if (rows > 0) {
        for (const BoardEntry& e : m_storage.LeaderBoard(b, rows))
            out.push_back(
                {{"name", e.Name}, {"score", e.Score}, {"xp", e.Xp}, {"league_no", e.LeagueNo}, {"avatar_no", e.AvatarNo}});
    }
    return JsonReply(out.dump());
}

Reply Api::Later(const ApiRequest& r) {
    const std::string& id = r.Path[1];
    if (!IsClientId(id)) return BadRequest("bad client id");
    auto c = m_storage.LoadClient(id);
    if (!c) return TextReply(200, "none");
    if (auto refused = RefuseKey(r, *c)) return *refused;
    if (c->Locked) return TextReply(200, "locked");
    // Taking the changes removes them from the queue, so every check that can turn the request
    // away has to come before this line.
    auto later = m_storage.TakeLater(id);
    if (!later) return TextReply(200, "none");
    // The game applies them and then sends its whole profile: the record takes them first, so that
    // the profile that follows matches it and no gift of support is taken for a forged balance.
    const ProfileValues set = LaterValues(c->Values, later->Set, false);
    // The additions are worked out on top of the set values: with 100 gold stored, a set of 500
    // and an addition of 50 book 550. Only the changed keys go into `booked`, so the rest of the
    // record is not written again.
    const ProfileValues booked = Merge(set, LaterValues(Merge(c->Values, set), later->Add, true));
    if (!booked.empty()) m_storage.UpdateClient(id, booked);
    // The texts go out as they were queued, including entries that LaterValues skipped.
    json o = {{"later_set", later->Set}, {"later_add", later->Add}, {"later_support", later->Support}};
    return JsonReply(o.dump());
}

Reply Api::ClientInvite(const ApiRequest& r) {
    auto no = ParseInteger(r.Path[1], 0, kMaxClientNo);
    if (!no) return BadRequest("bad player number");
    auto prize = ParseInteger(r.Path[2], 0, 1'000'000);
    if (!prize) return BadRequest("bad invite prize");
    std::string error;
    if (!ParseBody(r.Body, true, &error)) return BadRequest(error);
    // The key names the player who redeems the invite.
    if (r.ClientKey.empty()) return TextReply(403, "client key required");
    // The redeemer is not named in the path, so the record is looked up by the hash of the key
    // sent.
    auto redeemer = m_storage.LoadClientByKeyHash(ClientKeys::Hash(r.ClientKey));
    if (!redeemer || !ClientKeys::Matches(r.ClientKey, redeemer->KeyHash)) return TextReply(403, "wrong client key");
    if (redeemer->No == *no) return TextReply(409, "an invite cannot be redeemed by its own player");
    const EconomyRules& rules = m_settings.Rules;
    if (rules.Known && *prize != rules.InviteGold) {
        LogRefusals({{"invite", "prize " + std::to_string(*prize) + " is not the invite prize " +
                                    std::to_string(rules.InviteGold)}},
                    redeemer->No, "redeem");
        return TextReply(422, "refused: the invite prize is " + std::to_string(rules.InviteGold));
    }
    const ProfileValue* redeemed = ValueOf(*redeemer, "inv_redeem");
    // No stored value means no invite was redeemed yet. std::get throws on another type, so
    // "inv_redeem" must remain a yes/no key.
    if (rules.Known && redeemed && std::get<bool>(*redeemed)) {
        LogRefusals({{"invite", "this player has redeemed an invite before"}}, redeemer->No, "redeem");
        return TextReply(409, "this player has redeemed an invite before");
    }
    // Stands before the lookup, so numbers that belong to no player go through this limit too. The
    // wait given is a fixed 60 seconds, while the limit per invited player reports its own.
    if (!m_invitesByAddress.Allow(r.Address)) return TooMany("too many invites", 60);
    auto c = m_storage.LoadClientByNo(*no);
    if (!c || c->Locked) return TextReply(200, "none");
    const std::string target = std::to_string(*no);
    if (!m_invitesByTarget.Allow(target))
        return TooMany("too many invites for this player", m_invitesByTarget.SecondsToWait(target));
    // Comes before the prize is booked: if the invite cannot be added, the redeemer gets no gold
    // and is not marked as having redeemed.
    if (!m_storage.AddInvite(*no)) return TextReply(200, "none");
    if (rules.Known) {
        // The redeemer's prize is booked here; the game's own update of it then matches the record.
        const ProfileValue* gold = ValueOf(*redeemer, "gold");
        const int64_t before = gold ? std::get<int64_t>(*gold) : 0;
        const ProfileKey* goldKey = FindProfileKey("gold");
        // Gold and the mark are written in one update. With 100 gold and a prize of 50 the record
        // gets 150, or the key's maximum if that is lower.
        m_storage.UpdateClient(redeemer->Id, {{goldKey, Clamp(before + rules.InviteGold, goldKey->Min, goldKey->Max, nullptr)},
                                              {FindProfileKey("inv_redeem"), true}});
    }
    // Loaded again because `c` was read before the invite was added and still holds the old count.
    auto after = m_storage.LoadClientByNo(*no);
    const ProfileValue* count = after ? ValueOf(*after, "inv_cnt") : nullptr;
    json o = {{"client_no", std::to_string(*no)}, {"inv_cnt", count ? std::get<int64_t>(*count) : 0}};
    return JsonReply(o.dump());
}

Reply Api::GameOver(const ApiRequest& r) {
    std::string error;
    auto body = ParseBody(r.Body, false, &error);
    if (!body) return BadRequest(error);
    static const char* kKnown[] = {"_id", "name", "trophy", "mm_score", "wave", "xp", "league_no", "avatar_no"};
    // One unknown key refuses the whole record.
    for (auto it = body->begin(); it != body->end(); ++it) {
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKnown))
            return BadRequest("unknown key: " + it.key().substr(0, 64));
    }
    GameOverRecord g;
    auto id = body->find("_id");
    if (id == body->end() || !id->is_string() || !IsClientId(id->get_ref<const std::string&>()))
        return BadRequest("_id: client id expected");
    g.Id = id->get<std::string>();
    auto name = body->find("name");
    if (name == body->end() || !name->is_string()) return BadRequest("name: text expected");
    g.Name = name->get<std::string>();
    // The result is used without a null test here and in `range` below, so these keys must stay in
    // the profile key table.
    const ProfileKey* nameKey = FindProfileKey("name");
    // The length is counted in bytes, so a letter outside ASCII uses up more than one.
    if (static_cast<int64_t>(g.Name.size()) > nameKey->Max || !IsPrintable(g.Name)) return BadRequest("name: bad text");

    // A missing or non-integer value fails with the reason in `error`, while a number outside lo
    // to hi is moved to the nearer bound and accepted.
    auto number = [&](const char* key, int64_t lo, int64_t hi, int64_t* out) {
        auto v = JsonInt(*body, key, &error);
        if (!v) return false;
        *out = Clamp(*v, lo, hi, nullptr);
        return true;
    };
    auto range = [](const char* key, int64_t* lo, int64_t* hi) {
        const ProfileKey* k = FindProfileKey(key);
        *lo = k->Min;
        *hi = k->Max;
    };
    int64_t lo = 0, hi = 0;
    range("trophy", &lo, &hi);
    if (!number("trophy", lo, hi, &g.Trophy)) return BadRequest(error);
    range("mm_score", &lo, &hi);
    if (!number("mm_score", lo, hi, &g.MmScore)) return BadRequest(error);
    range("wave", &lo, &hi);
    if (!number("wave", lo, hi, &g.Wave)) return BadRequest(error);
    range("xp", &lo, &hi);
    if (!number("xp", lo, hi, &g.Xp)) return BadRequest(error);
    // The league has its own fixed range here instead of one from the profile key table.
    if (!number("league_no", 0, 99, &g.LeagueNo)) return BadRequest(error);
    range("avatar_no", &lo, &hi);
    if (!number("avatar_no", lo, hi, &g.AvatarNo)) return BadRequest(error);

    auto c = m_storage.LoadClient(g.Id);
    if (!c) return TextReply(200, "none");
    if (auto refused = RefuseKey(r, *c)) return *refused;
    if (c->Locked) return TextReply(200, "locked");
    if (m_settings.Rules.Known) {
        // The boards show only what the record itself holds.
        std::vector<Refusal> refused;
        // Values up to the stored one pass: with trophy 120 in the record, 120 is accepted and 121
        // refused. A key the record lacks counts as 0.
        auto atMost = [&](const char* key, int64_t sent) {
            const ProfileValue* v = ValueOf(*c, key);
            const int64_t stored = v && std::get_if<int64_t>(v) ? std::get<int64_t>(*v) : 0;
            if (sent > stored)
                refused.push_back({key, std::to_string(sent) + " is above the record's " + std::to_string(stored)});
        };
        atMost("trophy", g.Trophy);
        atMost("wave", g.Wave);
        atMost("xp", g.Xp);
        atMost("mm_score", g.MmScore);
        const ProfileValue* trophy = ValueOf(*c, "trophy");
        // The league is worked out from the stored trophies, not from the number just sent.
        const int64_t league = LeagueCategory(m_settings.Rules, trophy ? std::get<int64_t>(*trophy) : 0);
        if (g.LeagueNo > league)
            refused.push_back({"league_no", std::to_string(g.LeagueNo) + " is above the record's league " +
                                                std::to_string(league)});
        // One value that is too high drops the whole game-over record, unlike ClientUpdate, which
        // reports the refused keys and stores the others.
        if (!refused.empty()) {
            LogRefusals(refused, c->No, "game-over");
            return TextReply(422, "refused: the game-over record names more than the profile holds");
        }
    }
    if (!m_storage.RecordGameOver(g)) return TextReply(200, "none");
    return TextReply(200, "ok");
}

// Needs no client key and touches no player record; the value is kept under the sender's address.
// The limit of 512 is in bytes.
Reply Api::Debug(const ApiRequest& r) {
    const std::string& value = r.Path[1];
    if (value.size() > kMaxDebugValue || !IsPrintable(value)) return BadRequest("bad debug value");
    m_storage.AddDebugValue(r.Address, value);
    return TextReply(200, "ok");
}

} // namespace server
