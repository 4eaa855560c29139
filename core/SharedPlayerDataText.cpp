// The participant record's text form, as the match server relays it and as a
// file of practice records holds it.
#include "core/SharedPlayerData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace {

/// Longest id or name a record carries (bytes of UTF-8).
constexpr size_t kMaxTextBytes = 64;
/// Longest record text read.
constexpr size_t kMaxRecordChars = 1024;

// Valid UTF-8 with the characters that would break the text form left out, cut
// at a character boundary so it always reads back.
std::string CleanText(const std::string& s) {
    // Dumping with the ignore handler drops invalid UTF-8 bytes, and parsing the result back
    // undoes the JSON escapes, leaving plain valid text.
    const std::string valid =
        nlohmann::json::parse(nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore))
            .get<std::string>();
    std::string out;
    out.reserve(valid.size());
    for (char c : valid) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Testing single bytes cannot split a character: the bytes of a multi-byte UTF-8 sequence
        // are all 0x80 or above.
        if (u < 0x20 || u == 0x7F || c == '\'' || c == '"' || c == '\\' || c == '#') continue;
        out.push_back(c);
    }
    if (out.size() > kMaxTextBytes) {
        // out[cut] is the first byte to go. With 63 ASCII letters and then a two-byte character,
        // out[64] is a continuation byte, so cut steps back to 63 and the whole character is
        // dropped.
        size_t cut = kMaxTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

} // namespace

std::string SharedPlayerData::Serialize() const {
    nlohmann::ordered_json j;
    j["id"] = CleanText(id);
    j["name"] = CleanText(name);
    j["team"] = team;
    j["league"] = league;
    j["fighter"] = fighter;
    j["slot1"] = slot1;
    j["slot2"] = slot2;
    j["slot3"] = slot3;
    j["mm_score"] = mm_score;
    std::string text = j.dump();
    // CleanText left no quotes or backslashes in the texts, so each double quote here is a JSON
    // delimiter and the swap can be undone on reading.
    std::replace(text.begin(), text.end(), '"', '\'');
    return text;
}

bool SharedPlayerData::Deserialize(std::string_view text, std::string* error) {
    if (text.size() > kMaxRecordChars)
        return Fail(error, "a record is at most " + std::to_string(kMaxRecordChars) + " characters");
    std::string json(text);
    std::replace(json.begin(), json.end(), '\'', '"');
    std::replace(json.begin(), json.end(), '\\', '"');
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) return Fail(error, "not a record: the text does not parse");
    if (!j.is_object()) return Fail(error, "not a record: the text is no object");

    // Fields are read into a copy, so a bad field late in the text cannot leave this record half
    // overwritten.
    SharedPlayerData read = *this;
    auto text_field = [&](const char* key, std::string& into) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) return Fail(error, std::string("'") + key + "' must be text");
        const std::string& v = it->get_ref<const std::string&>();
        // Counted in bytes: a name in two-byte letters may have 32 of them.
        if (v.size() > kMaxTextBytes)
            return Fail(error, std::string("'") + key + "' is longer than " + std::to_string(kMaxTextBytes) + " bytes");
        into = v;
        return true;
    };
    auto int_field = [&](const char* key, int& into) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        // The parser holds whole numbers without a minus sign as unsigned, so this branch takes
        // the negative ones and the next the rest. -5 and 7 pass; 3000000000 is above INT_MAX and
        // 2.0 is a float, so both are refused.
        if (it->is_number_integer() && !it->is_number_unsigned()) {
            const auto v = it->get<int64_t>();
            if (v >= INT_MIN && v <= INT_MAX) {
                into = static_cast<int>(v);
                return true;
            }
        } else if (it->is_number_unsigned() && it->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)) {
            into = static_cast<int>(it->get<uint64_t>());
            return true;
        }
        return Fail(error, std::string("'") + key + "' must be a whole number");
    };
    // Stops at the first bad field, whose message is the one left in error.
    if (!text_field("id", read.id) || !text_field("name", read.name) || !int_field("team", read.team) ||
        !int_field("league", read.league) || !int_field("fighter", read.fighter) || !int_field("slot1", read.slot1) ||
        !int_field("slot2", read.slot2) || !int_field("slot3", read.slot3) || !int_field("mm_score", read.mm_score))
        return false;
    *this = std::move(read);
    return true;
}
