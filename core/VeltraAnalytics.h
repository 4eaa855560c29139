#pragma once
// The tag store: counters and flags about the player's behaviour (sessions,
// tutorial, consent, clicks, ads watched) and the small flags other parts of
// the game keep (camera choice, rate-us delay). The table lives in stored
// settings under "VeltraAnalytics", enciphered; in debug mode a plain copy is
// kept under "VeltraAnalytics-Decipher" for inspection.
//
// Every tag that is set is also handed to the forwarder, which sends it to the
// analytics and push services once those exist. The value is stored whether or
// not the forwarder succeeds.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "core/SafeNumbers.h"

/// A stored tag value. Flags are stored as int 0 or 1.
using TagValue = std::variant<int, float, std::string>;

class VeltraAnalytics {
public:
    static constexpr const char* kStoreKey = "VeltraAnalytics";
    static constexpr const char* kPlainKey = "VeltraAnalytics-Decipher";
    /// Where an unreadable stored table is kept before the store starts afresh.
    static constexpr const char* kDamagedKey = "VeltraAnalytics-Damaged";

    /// Loads the table from stored settings when it is there. A stored table that
    /// cannot be deciphered or read is logged, moved to kDamagedKey, and the store
    /// starts empty; returns false in that case.
    static bool Initialize();

    static void SetTag(std::string_view tag, bool value);
    static void SetTag(std::string_view tag, int value);
    static void SetTag(std::string_view tag, const SafeInt& value);
    static void SetTag(std::string_view tag, float value);
    static void SetTag(std::string_view tag, double value);
    static void SetTag(std::string_view tag, const SafeFloat& value);
    static void SetTag(std::string_view tag, std::string_view value);
    static void SetTag(std::string_view tag, const char* value);
    static void SetTag(std::string_view tag, const std::string& value);

    /// Adds to the tag's value (0 when absent) and sets the result. A stored value
    /// that does not read as the added kind leaves the tag unchanged (logged).
    static void AddTag(std::string_view tag, int value);
    static void AddTag(std::string_view tag, const SafeInt& value);
    static void AddTag(std::string_view tag, float value);
    static void AddTag(std::string_view tag, const SafeFloat& value);

    /// The stored value, or defaultValue when the tag is absent.
    static TagValue GetTag(std::string_view tag, const TagValue& defaultValue);
    /// Typed reads: the stored value's text parsed as T (int, float, bool or
    /// std::string); defaultValue when absent or when the text does not parse.
    /// A bool reads True/False in any case, or an int (non-zero is true).
    template <typename T>
    static T GetTag(std::string_view /*tag*/, const T& defaultValue) {
        static_assert(sizeof(T) == 0, "GetTag<T> reads int, float, bool or std::string");
        return defaultValue;
    }
    static std::string GetTag(std::string_view tag, const char* defaultValue);
    static bool HasTag(std::string_view tag);

    /// The value's text form: ints in decimal, floats in the short invariant form.
    static std::string ToText(const TagValue& value);

    /// Receives every tag that is set (the analytics event and push user tag).
    /// An exception thrown by it is logged as "KTV## Unable to ..." and ignored.
    using Forwarder = std::function<void(std::string_view tag, const TagValue& value)>;
    static void SetForwarder(Forwarder forwarder);

    /// The table as it is in memory.
    static const std::map<std::string, TagValue, std::less<>>& Tags();
    /// The table's JSON text (the plain form of the stored copy).
    static std::string ToJson();
    /// Forgets the table in memory without touching stored settings (tests, new roots).
    static void Reset();
};

template <> int VeltraAnalytics::GetTag<int>(std::string_view tag, const int& defaultValue);
template <> float VeltraAnalytics::GetTag<float>(std::string_view tag, const float& defaultValue);
template <> bool VeltraAnalytics::GetTag<bool>(std::string_view tag, const bool& defaultValue);
template <>
std::string VeltraAnalytics::GetTag<std::string>(std::string_view tag, const std::string& defaultValue);
