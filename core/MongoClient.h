#pragma once
// The profile's key/value dictionary: the form the profile takes on the way
// to the game server and into stored settings. Keys keep the order in which
// they were first set (the profile's field order), and the JSON text keeps it
// too. Values are kept as they came (numbers, texts, booleans); the profile
// reads each of them back through its text form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/// One value of the dictionary. Null stands for a JSON null from the server.
using MongoValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

class MongoClientDict {
public:
    using Entry = std::pair<std::string, MongoValue>;

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// The value under key, or nullptr.
    const MongoValue* Find(std::string_view key) const;
    /// Replaces the value of an existing key in place, or appends the key.
    void Set(std::string_view key, MongoValue value);
    void Clear() { m_entries.clear(); }
    bool Empty() const { return m_entries.empty(); }
    size_t Size() const { return m_entries.size(); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    std::vector<std::string> Keys() const;

    /// Copies every value of `from` whose key this dictionary already has; other
    /// keys are dropped. Returns how many were copied.
    size_t CopyKnownFrom(const MongoClientDict& from);

    /// One JSON object in key order: integers, floats, booleans, texts, nulls.
    /// Text that is not UTF-8 has its malformed bytes replaced by U+FFFD.
    std::string ToJson() const;
    /// The same for the listed keys only, in the listed order (keys that are
    /// not here are skipped; the caller checks them first).
    std::string ToJson(const std::vector<std::string>& keys) const;

    /// Reads one JSON object, keeping its key order. Nested arrays and objects
    /// are kept as their JSON text. Nothing (with the reason in *error) when the
    /// text is not JSON or not an object.
    static std::optional<MongoClientDict> FromJson(std::string_view text, std::string* error = nullptr);

    /// The text form through which every value is read: True/False, decimal
    /// integers, the short invariant form of floats, texts as they are, "" for null.
    static std::string ToText(const MongoValue& value);

    bool operator==(const MongoClientDict& other) const = default;

private:
    std::vector<Entry> m_entries;
};
