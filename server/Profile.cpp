/*
 * Checks profile data sent as JSON against one fixed table of keys and turns it into typed values.
 * The table decides each key's kind, limits and list fields, so parsing has no code specific to
 * one key. Wrong types, unknown keys, overlong text and numbers beyond 32 bits end the parse with
 * an error, while numbers that are merely outside a key's range are pulled to the nearest limit
 * and the key is reported as capped. List text goes through its own normalizer, which rebuilds it
 * record by record. Writing a value back into JSON is the reverse step.
 */
#include "server/Profile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace server {

namespace {

// The 32-bit limits are held as 64-bit values so that a wider input can be compared with them
// before anything is narrowed.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kListTextMax = 16 * 1024;
// Counts empty records too, so a text of 1000 semicolons already has 1001 records and is refused.
constexpr size_t kListRecordsMax = 1000;

// Ranges are generous for play and tight enough that a tampered client cannot
// put absurd balances on the leaderboards or into other players' matches.
// Balances may go below zero: the shop operations never refuse a purchase.
constexpr std::array<ProfileKey, 22> kKeys = {{
    {"notif_id", ValueKind::Text, 0, 128, false, false, ""},
    {"name", ValueKind::Text, 0, 128, true, false, ""},
    {"avatar_no", ValueKind::Int, -1, 99, true, false, ""},
    {"xp", ValueKind::Int, 0, 1'000'000'000, true, false, ""},
    {"trophy", ValueKind::Int, 0, 10'000'000, true, false, ""},
    {"wave", ValueKind::Int, 0, 1'000'000, true, false, ""},
    {"gold", ValueKind::Int, -1'000'000, 100'000'000, false, false, ""},
    {"money", ValueKind::Int, -1'000'000'000, 2'000'000'000, false, false, ""},
    {"mm_score", ValueKind::Int, 0, 100, true, false, ""},
    {"inv_cnt", ValueKind::Int, 0, 1'000'000, false, true, ""},
    {"inv_redeem", ValueKind::Bool, 0, 1, false, false, ""},
    {"gift_code", ValueKind::Text, 0, 64, false, false, ""},
    {"fighter_id", ValueKind::Int, 0, 999, true, false, ""},
    {"slot_0", ValueKind::Int, -1, 999, true, false, ""},
    {"slot_1", ValueKind::Int, -1, 999, true, false, ""},
    {"slot_2", ValueKind::Int, -1, 999, true, false, ""},
    {"reward_day", ValueKind::Int, 0, 4, false, false, ""},
    {"reward_finish", ValueKind::Int, kInt32Min, kInt32Max, false, false, ""},
    {"energy_time", ValueKind::Int, kInt32Min, kInt32Max, false, false, ""},
    {"missions_data", ValueKind::List, 0, kListTextMax, false, false, "L"},
    {"fighters_data", ValueKind::List, 0, kListTextMax, true, false, "L"},
    {"ammo_data", ValueKind::List, 0, kListTextMax, false, false, "AU"},
}};

// Ranges of the numbers inside list records: levels, ammunition units, unlock flags.
bool FieldRange(char letter, int64_t* lo, int64_t* hi) {
    // A letter added to a list key's fields in the table needs a case here as well: the caller
    // ignores the result and starts from 0 to 0, so every number under an unlisted letter would
    // become 0.
    switch (letter) {
    case 'L': *lo = 0; *hi = 99'999; return true;
    case 'A': *lo = 0; *hi = 10'000'000; return true;
    case 'U': *lo = 0; *hi = 1; return true;
    default: return false;
    }
}

bool TextIsClean(std::string_view text) {
    for (char c : text) {
        // Where char is signed, the bytes of UTF-8 sequences are negative and would fall below
        // 0x20; as unsigned they are 0x80 or more and pass.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

} // namespace

std::span<const ProfileKey> ProfileKeys() { return kKeys; }

// Matches the exact, case-sensitive name. The pointer leads into the constant table, so it stays
// valid for the life of the program; null means the key is unknown.
const ProfileKey* FindProfileKey(std::string_view name) {
    for (const ProfileKey& k : kKeys)
        if (name == k.Name) return &k;
    return nullptr;
}

// Sets the flag only when the value moved and never resets it, so one flag can gather the outcome
// of many calls. Both limits are inclusive, and a null flag is accepted.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi, bool* changed) {
    int64_t r = v < lo ? lo : (v > hi ? hi : v);
    if (changed && r != v) *changed = true;
    return r;
}

// Splits the text at semicolons into records and at commas into fields, each a letter followed by
// a number, and writes them out again with clamped, canonical numbers. For the field letters "AU",
// the text "A007,U3;" becomes "A7,U1;" and is marked capped because of U3. Any malformed field
// fails the whole list.
std::optional<std::string> NormalizeList(const ProfileKey& key, std::string_view text, bool* capped,
                                         std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::string(key.Name) + ": " + why;
        return std::nullopt;
    };
    if (static_cast<int64_t>(text.size()) > key.Max) return fail("text too long");
    std::string out;
    out.reserve(text.size());
    size_t records = 0;
    size_t start = 0;
    // The bound includes the end of the text, so an empty text is one empty record and a trailing
    // semicolon yields a last empty one. Empty records are kept, which preserves the position of
    // those after them.
    while (start <= text.size()) {
        size_t semi = text.find(';', start);
        bool last = semi == std::string_view::npos;
        std::string_view piece = text.substr(start, last ? std::string_view::npos : semi - start);
        if (++records > kListRecordsMax) return fail("too many records");
        size_t fstart = 0;
        bool firstField = true;
        // An empty record skips this loop, but an empty field does not: "L5," comes back for the
        // text after the comma and fails as a bad field.
        while (!piece.empty() && fstart <= piece.size()) {
            size_t comma = piece.find(',', fstart);
            std::string_view field = piece.substr(fstart, comma == std::string_view::npos ? std::string_view::npos
                                                                                           : comma - fstart);
            // strchr also finds the terminating zero of the field letters, so a zero byte in the
            // text has to be refused separately.
            if (field.size() < 2 || !std::strchr(key.ListFields, field[0]) || field[0] == '\0')
                return fail("bad record field");
            int64_t lo = 0, hi = 0;
            FieldRange(field[0], &lo, &hi);
            int64_t v = 0;
            std::string_view digits = field.substr(1);
            // Eleven characters are just enough for -2147483648.
            if (digits.size() > 11) return fail("bad record number");
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            // The game reads these as 32-bit integers and stops at a bad one.
            if (ec != std::errc() || p != digits.data() + digits.size() || v < kInt32Min || v > kInt32Max)
                return fail("bad record number");
            v = Clamp(v, lo, hi, capped);
            if (!firstField) out.push_back(',');
            out.push_back(field[0]);
            out += std::to_string(v);
            firstField = false;
            if (comma == std::string_view::npos) break;
            fstart = comma + 1;
        }
        if (last) break;
        out.push_back(';');
        start = semi + 1;
    }
    return out;
}

ProfileParse ParseProfile(const nlohmann::json& body) {
    ProfileParse r;
    if (!body.is_object()) {
        r.Error = "profile must be a JSON object";
        return r;
    }
    // Stops at the first bad key. Values gathered before it remain in the result, so Error has to
    // be checked before they are used.
    for (auto it = body.begin(); it != body.end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& v = it.value();
        const ProfileKey* key = FindProfileKey(name);
        if (!key) {
            r.Error = "unknown profile key: " + name.substr(0, 64);
            return r;
        }
        bool capped = false;
        ProfileValue value;
        switch (key->Kind) {
        case ValueKind::Int: {
            if (!v.is_number_integer()) {
                r.Error = name + ": integer expected";
                return r;
            }
            int64_t n = 0;
            // The JSON library keeps large positive numbers as unsigned 64-bit. They are compared
            // before the cast, since 18446744073709551615 would otherwise turn into -1 and pass as
            // a small number.
            if (v.is_number_unsigned()) {
                uint64_t u = v.get<uint64_t>();
                if (u > static_cast<uint64_t>(kInt32Max)) {
                    r.Error = name + ": not a 32-bit integer";
                    return r;
                }
                n = static_cast<int64_t>(u);
            } else {
                n = v.get<int64_t>();
            }
            if (n < kInt32Min || n > kInt32Max) {
                r.Error = name + ": not a 32-bit integer";
                return r;
            }
            // For mm_score, limited to 0 to 100, an input of 250 is stored as 100 and reported as
            // capped.
            value = Clamp(n, key->Min, key->Max, &capped);
            break;
        }
        case ValueKind::Bool:
            if (!v.is_boolean()) {
                r.Error = name + ": boolean expected";
                return r;
            }
            value = v.get<bool>();
            break;
        case ValueKind::Text: {
            if (!v.is_string()) {
                r.Error = name + ": text expected";
                return r;
            }
            const std::string& s = v.get_ref<const std::string&>();
            // The limit counts bytes, not characters, and longer text is refused rather than cut.
            if (static_cast<int64_t>(s.size()) > key->Max) {
                r.Error = name + ": text too long";
                return r;
            }
            if (!TextIsClean(s)) {
                r.Error = name + ": control characters are not allowed";
                return r;
            }
            value = s;
            break;
        }
        case ValueKind::List: {
            if (!v.is_string()) {
                r.Error = name + ": text expected";
                return r;
            }
            std::string why;
            auto list = NormalizeList(*key, v.get_ref<const std::string&>(), &capped, &why);
            if (!list) {
                r.Error = why;
                return r;
            }
            value = std::move(*list);
            break;
        }
        }
        if (capped) r.Capped.push_back(name);
        // A key owned by the server is still checked, and can fail the parse or be listed as
        // capped, but its value is dropped so a client cannot set it.
        if (key->ServerOwned) continue;
        r.Values.emplace_back(key, std::move(value));
    }
    return r;
}

void PutValue(nlohmann::json& object, const ProfileKey& key, const ProfileValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) object[key.Name] = *s;
    else if (const auto* i = std::get_if<int64_t>(&value)) object[key.Name] = *i;
    else object[key.Name] = std::get<bool>(value);
}

} // namespace server
