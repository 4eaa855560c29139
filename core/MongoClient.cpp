/*
 * Keeps the dictionary as a flat vector of entries and converts it to and from JSON. Set is the
 * one place that adds entries, and it overwrites a key already present, so keys stay unique and in
 * first-set order. FromJson fills its result through Set as well, while CopyKnownFrom changes
 * values only. Lookups are linear scans with exact, case-sensitive comparison.
 */
#include "core/MongoClient.h"

#include "engine/InvariantText.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json ToJsonValue(const MongoValue& value) {
    struct Visitor {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int64_t i) const { return i; }
        Json operator()(double d) const { return d; }
        Json operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// The replace handler matters: the default one throws on text that is not valid UTF-8. An indent
// of -1 keeps the output on one line.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

MongoValue FromJsonValue(const Json& json) {
    switch (json.type()) {
    case Json::value_t::boolean: return json.get<bool>();
    case Json::value_t::number_integer: return json.get<int64_t>();
    // The parser stores non-negative integers as unsigned, so a plain 5 arrives here and becomes
    // an int64_t. Above the int64_t maximum the value turns into a double and may lose digits:
    // 18446744073709551615 becomes 18446744073709551616.
    case Json::value_t::number_unsigned: {
        uint64_t u = json.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(u);
        return static_cast<double>(u);
    }
    case Json::value_t::number_float: return json.get<double>();
    case Json::value_t::string: return json.get<std::string>();
    case Json::value_t::null: return std::monostate{};
    // Arrays and objects end up as text, so [1,2] is written back by ToJson as the string "[1,2]",
    // not as an array.
    default: return Dump(json);
    }
}

} // namespace

// The pointer leads into m_entries; a Set that appends, or a Clear, can invalidate it.
const MongoValue* MongoClientDict::Find(std::string_view key) const {
    for (const auto& [k, v] : m_entries)
        if (k == key) return &v;
    return nullptr;
}

void MongoClientDict::Set(std::string_view key, MongoValue value) {
    for (auto& [k, v] : m_entries) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(std::string(key), std::move(value));
}

std::vector<std::string> MongoClientDict::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries) keys.push_back(entry.first);
    return keys;
}

size_t MongoClientDict::CopyKnownFrom(const MongoClientDict& from) {
    size_t copied = 0;
    for (auto& [k, v] : m_entries) {
        // A null in the source is a value like any other: it overwrites and is counted.
        if (const MongoValue* value = from.Find(k)) {
            v = *value;
            ++copied;
        }
    }
    return copied;
}

std::string MongoClientDict::ToJson() const {
    Json json = Json::object();
    for (const auto& [k, v] : m_entries) json[k] = ToJsonValue(v);
    return Dump(json);
}

std::string MongoClientDict::ToJson(const std::vector<std::string>& keys) const {
    Json json = Json::object();
    for (const auto& key : keys)
        if (const MongoValue* v = Find(key)) json[key] = ToJsonValue(*v);
    return Dump(json);
}

std::optional<MongoClientDict> MongoClientDict::FromJson(std::string_view text, std::string* error) {
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    MongoClientDict dict;
    // An empty object gives an empty dictionary, which differs from the nothing returned on a
    // fault.
    for (const auto& [key, value] : json.items()) dict.Set(key, FromJsonValue(value));
    return dict;
}

std::string MongoClientDict::ToText(const MongoValue& value) {
    struct Visitor {
        // Null and an empty text both read as "", so this form cannot tell them apart.
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return engine::InvariantText::BoolToString(b); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return engine::InvariantText::DoubleToString(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}
