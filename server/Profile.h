#pragma once
// The player profile as the server keeps it: the keys the game sends, their
// types, and the ranges the server accepts. A key's name is also its column.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace server {

enum class ValueKind { Text, Int, Bool, List };

/// One profile key.
struct ProfileKey {
    const char* Name = "";
    ValueKind Kind = ValueKind::Text;
    /// Int: the range values are clamped to. Text and List: Max is the longest accepted text.
    int64_t Min = 0;
    int64_t Max = 0;
    /// Other players may read it (`clients`).
    bool Public = false;
    /// Written only by the server (`inv_cnt`): the game's copy is never stored.
    bool ServerOwned = false;
    /// List: the letters its records may use ("L", or "AU").
    const char* ListFields = "";
};

/// Every profile key, in the profile's order.
std::span<const ProfileKey> ProfileKeys();
const ProfileKey* FindProfileKey(std::string_view name);

using ProfileValue = std::variant<std::string, int64_t, bool>;
/// Keys with their values.
using ProfileValues = std::vector<std::pair<const ProfileKey*, ProfileValue>>;

/// A checked profile body.
struct ProfileParse {
    ProfileValues Values;
    /// Keys whose values were brought into range.
    std::vector<std::string> Capped;
    /// Empty when the body was accepted.
    std::string Error;
};

/// Checks a JSON object of profile keys as the game sends it: only profile keys,
/// ints as JSON integers, `inv_redeem` as a JSON boolean, texts and lists as JSON
/// strings. Out-of-range numbers are clamped; list texts are checked record by
/// record and their numbers clamped. Server-owned keys are accepted and dropped.
ProfileParse ParseProfile(const nlohmann::json& body);

/// Brings one list text into shape; nullopt (with a reason) when it is not a list of `key`.
std::optional<std::string> NormalizeList(const ProfileKey& key, std::string_view text, bool* capped,
                                         std::string* error);

/// Writes a value into a JSON object under its key.
void PutValue(nlohmann::json& object, const ProfileKey& key, const ProfileValue& value);

/// Clamps v to [lo, hi] and tells whether it changed.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi, bool* changed);

} // namespace server
