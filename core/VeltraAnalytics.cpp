/*
 * Keeps a table of named values, each an int, a float or a text, and stores it enciphered in the
 * preferences. The setters narrow their argument to one of those kinds and go through Put, which
 * tells the forwarder, updates the table and saves all of it at once. Typed reads turn the stored
 * value into text and parse that, so a tag can be read as another kind than it was written.
 * Initialize has to come before the first write, because a write saves the table as it stands and
 * would replace stored tags not yet loaded.
 */
#include "core/VeltraAnalytics.h"

#include "core/Cipher.h"
#include "core/VeltraDebug.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>

namespace {

using Table = std::map<std::string, TagValue, std::less<>>;

Table& Store() {
    static Table table;
    return table;
}

VeltraAnalytics::Forwarder& Forward() {
    static VeltraAnalytics::Forwarder forwarder;
    return forwarder;
}

void Save() {
    std::string json = VeltraAnalytics::ToJson();
    engine::Prefs::SetString(VeltraAnalytics::kStoreKey, Cipher::Encrypt(json));
    // The readable copy is written in debug mode only; in other runs one left behind is deleted.
    if (VeltraDebug::InDebugMode()) engine::Prefs::SetString(VeltraAnalytics::kPlainKey, json);
    else if (engine::Prefs::HasKey(VeltraAnalytics::kPlainKey)) engine::Prefs::DeleteKey(VeltraAnalytics::kPlainKey);
    engine::Prefs::Save();
}

// The forwarder runs before the table changes, so during its call the tag still reads as its old
// value. What it throws is logged and goes no further: the tag is stored and saved either way.
void Put(std::string_view tag, TagValue value) {
    if (auto& forward = Forward()) {
        try {
            forward(tag, value);
        } catch (const std::exception& e) {
            VeltraDebug::UnableTo("Send Tag " + std::string(tag), e.what());
        } catch (...) {
            VeltraDebug::UnableTo("Send Tag " + std::string(tag), "unknown error");
        }
    }
    // Taken now because value is moved into the table below and the log line still needs it.
    std::string text = VeltraAnalytics::ToText(value);
    auto& table = Store();
    if (auto it = table.find(tag); it != table.end()) it->second = std::move(value);
    else table.emplace(std::string(tag), std::move(value));
    Save();
    VeltraDebug::Log(engine::Format("SetTag: {0}={1}", {engine::Arg(tag), engine::Arg(text)}),
                     DebugMODE::ExtendedDebug);
}

// The stored value's text, or nothing (logged) when the tag is absent.
std::optional<std::string> StoredText(std::string_view tag) {
    const auto& table = Store();
    auto it = table.find(tag);
    if (it == table.end()) {
        VeltraDebug::Log("Tag " + std::string(tag) + ": not found Default Value will be used Instead",
                         DebugMODE::ExtendedDebug);
        return std::nullopt;
    }
    return VeltraAnalytics::ToText(it->second);
}

// An absent tag and one whose text does not parse both give defaultValue, with different log
// lines. The stored value itself is not changed: an int 3 reads as 3.0 for a float and as "3" for
// a text.
template <typename T>
T Typed(std::string_view tag, const T& defaultValue, std::optional<T> (*parse)(std::string_view)) {
    auto text = StoredText(tag);
    if (!text) return defaultValue;
    std::optional<T> value = parse(*text);
    if (!value) {
        VeltraDebug::Log("Tag " + std::string(tag) + ": cannot read \"" + *text +
                             "\" Default Value will be used Instead",
                         DebugMODE::ExtendedDebug);
        return defaultValue;
    }
    VeltraDebug::Log(engine::Format("GetTag: {0}={1}", {engine::Arg(tag), engine::Arg(*text)}),
                     DebugMODE::ExtendedDebug);
    return *value;
}

std::optional<int> ParseInt(std::string_view s) { return engine::InvariantText::ParseInt(s); }
std::optional<float> ParseFloat(std::string_view s) { return engine::InvariantText::ParseFloat(s); }
std::optional<std::string> ParseText(std::string_view s) { return std::string(s); }
// SetTag stores a bool as 1 or 0, so text that does not read as a bool is tried as an int, where
// any number but 0 means true.
std::optional<bool> ParseFlag(std::string_view s) {
    if (auto b = engine::InvariantText::ParseBool(s)) return b;
    if (auto i = engine::InvariantText::ParseInt(s)) return *i != 0;
    return std::nullopt;
}

} // namespace

bool VeltraAnalytics::Initialize() {
    Store().clear();
    if (!engine::Prefs::HasKey(kStoreKey)) return true;
    if (!Cipher::HasPassword()) {
        // A settings problem, not a damaged table: leave the stored copy alone.
        engine::Log::Error(std::string("VeltraAnalytics: no cipher password (") + Cipher::kPasswordSetting +
                           "); the stored tag table is not read");
        return false;
    }
    const std::string stored = engine::Prefs::GetString(kStoreKey);
    std::string problem;
    Table table;
    Deciphered plain = Cipher::Decrypt(stored);
    if (!plain) {
        problem = "cannot decipher: " + plain.error;
    } else {
        nlohmann::json json = nlohmann::json::parse(*plain.text, nullptr, false);
        // A failed parse gives a discarded value, which is no object either, so this test covers
        // both cases.
        if (!json.is_object()) {
            problem = "not a JSON object";
        } else {
            for (const auto& [tag, value] : json.items()) {
                if (value.is_number_integer()) {
                    // An unsigned value above INT64_MAX could turn negative in int64_t and pass
                    // the range test below: 18446744073709551615 would become -1. Clamped, it is
                    // dropped there like any number above 2147483647.
                    int64_t v = value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX
                                    ? INT64_MAX
                                    : value.get<int64_t>();
                    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                        engine::Log::Warning("VeltraAnalytics: tag " + tag + " is out of the int range; dropped");
                        continue;
                    }
                    table.emplace(tag, static_cast<int>(v));
                } else if (value.is_number_float()) {
                    // A float keeps its kind through the JSON: 3.0 is written as 3.0, not 3, and
                    // narrowing the double gives back the same float.
                    table.emplace(tag, static_cast<float>(value.get<double>()));
                } else if (value.is_string()) {
                    table.emplace(tag, value.get<std::string>());
                } else {
                    engine::Log::Warning("VeltraAnalytics: tag " + tag + " has an unknown kind; dropped");
                }
            }
        }
    }
    if (!problem.empty()) {
        // Keep the unreadable copy: the next save would otherwise replace it unseen.
        const std::string kept = engine::Prefs::SetAside(kStoreKey);
        engine::Log::Error("VeltraAnalytics: the stored tag table is unreadable (" + problem + "); kept under " + kept +
                           ", starting with an empty table");
        engine::Prefs::Save();
        return false;
    }
    // The loaded table takes over only here, so a failure above leaves an empty store, not half of
    // one.
    Store() = std::move(table);
    return true;
}

void VeltraAnalytics::SetTag(std::string_view tag, bool value) { Put(tag, value ? 1 : 0); }
void VeltraAnalytics::SetTag(std::string_view tag, int value) { Put(tag, value); }
void VeltraAnalytics::SetTag(std::string_view tag, const SafeInt& value) { Put(tag, value.Val()); }
void VeltraAnalytics::SetTag(std::string_view tag, float value) { Put(tag, value); }
void VeltraAnalytics::SetTag(std::string_view tag, double value) { Put(tag, static_cast<float>(value)); }
void VeltraAnalytics::SetTag(std::string_view tag, const SafeFloat& value) { Put(tag, value.Val()); }
void VeltraAnalytics::SetTag(std::string_view tag, std::string_view value) { Put(tag, std::string(value)); }
// Needed for string literals: a pointer converts to bool in preference to std::string_view, so
// without this overload a literal would be stored as 1. Null is stored as empty text.
void VeltraAnalytics::SetTag(std::string_view tag, const char* value) {
    Put(tag, std::string(value ? value : ""));
}
void VeltraAnalytics::SetTag(std::string_view tag, const std::string& value) { Put(tag, value); }

// Goes through text, so a tag holding "12" as text becomes the int 13 after adding 1. A missing
// tag counts as 0; one whose text is no int is logged and left as it is.
void VeltraAnalytics::AddTag(std::string_view tag, int value) {
    std::string text = HasTag(tag) ? ToText(GetTag(tag, TagValue{0})) : "0";
    auto current = engine::InvariantText::ParseInt(text);
    if (!current) {
        VeltraDebug::Log("Can not Add Tag : " + std::string(tag) + " holds \"" + text + "\", not an int",
                         DebugMODE::DefaultDebug);
        return;
    }
    // Counters wrap like the game's other 32-bit sums rather than overflow.
    SetTag(tag, static_cast<int>(static_cast<uint32_t>(*current) + static_cast<uint32_t>(value)));
}
void VeltraAnalytics::AddTag(std::string_view tag, const SafeInt& value) { AddTag(tag, value.Val()); }

void VeltraAnalytics::AddTag(std::string_view tag, float value) {
    std::string text = HasTag(tag) ? ToText(GetTag(tag, TagValue{0})) : "0";
    auto current = engine::InvariantText::ParseFloat(text);
    if (!current) {
        VeltraDebug::Log("Can not Add Tag : " + std::string(tag) + " holds \"" + text + "\", not a float",
                         DebugMODE::DefaultDebug);
        return;
    }
    // The result is a float even if the tag held an int: 2 plus 0.5 is stored as 2.5.
    SetTag(tag, *current + value);
}
void VeltraAnalytics::AddTag(std::string_view tag, const SafeFloat& value) { AddTag(tag, value.Val()); }

// Gives the value in the kind it was stored in, without the trip through text that the typed reads
// make.
TagValue VeltraAnalytics::GetTag(std::string_view tag, const TagValue& defaultValue) {
    const auto& table = Store();
    auto it = table.find(tag);
    if (it == table.end()) {
        VeltraDebug::Log("Tag " + std::string(tag) + ": not found Default Value will be used Instead",
                         DebugMODE::ExtendedDebug);
        return defaultValue;
    }
    return it->second;
}

template <> int VeltraAnalytics::GetTag<int>(std::string_view tag, const int& defaultValue) {
    return Typed<int>(tag, defaultValue, &ParseInt);
}
template <> float VeltraAnalytics::GetTag<float>(std::string_view tag, const float& defaultValue) {
    return Typed<float>(tag, defaultValue, &ParseFloat);
}
template <> bool VeltraAnalytics::GetTag<bool>(std::string_view tag, const bool& defaultValue) {
    return Typed<bool>(tag, defaultValue, &ParseFlag);
}
template <>
std::string VeltraAnalytics::GetTag<std::string>(std::string_view tag, const std::string& defaultValue) {
    return Typed<std::string>(tag, defaultValue, &ParseText);
}
std::string VeltraAnalytics::GetTag(std::string_view tag, const char* defaultValue) {
    return GetTag<std::string>(tag, std::string(defaultValue ? defaultValue : ""));
}

bool VeltraAnalytics::HasTag(std::string_view tag) { return Store().find(tag) != Store().end(); }

std::string VeltraAnalytics::ToText(const TagValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return engine::InvariantText::FloatToString(*f);
    return std::get<std::string>(value);
}

void VeltraAnalytics::SetForwarder(Forwarder forwarder) { Forward() = std::move(forwarder); }

// The live table, not a copy: later writes, Reset and Initialize change what the caller sees.
const std::map<std::string, TagValue, std::less<>>& VeltraAnalytics::Tags() { return Store(); }

// The table is sorted by tag and ordered_json keeps insertion order, so equal tables give equal
// text.
std::string VeltraAnalytics::ToJson() {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [tag, value] : Store()) {
        if (const int* i = std::get_if<int>(&value)) json[tag] = *i;
        else if (const float* f = std::get_if<float>(&value)) json[tag] = static_cast<double>(*f);
        else json[tag] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a text becomes U+FFFD; the strict default would throw here, in the middle
    // of a Put.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Clears memory only: the stored copy stays until the next Put saves over it.
void VeltraAnalytics::Reset() { Store().clear(); }
