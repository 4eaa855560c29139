/*
 * Stores published key-value states in one static map and tests conditions against them.
 */
#include "engine/Watch.h"

#include <map>

namespace engine {

namespace {
// The transparent comparator lets Get look up a string_view without making a string.
std::map<std::string, std::string, std::less<>>& M() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}
} // namespace

void Watch::Set(std::string_view key, std::string_view value) { M()[std::string(key)] = std::string(value); }

std::optional<std::string> Watch::Get(std::string_view key) {
    auto it = M().find(key);
    if (it == M().end()) return std::nullopt;
    return it->second;
}

void Watch::Clear() { M().clear(); }

// Splits at the first '&' and recurses on both sides. Values split at the first '=', so "a=b=c"
// compares key "a" with "b=c".
bool Watch::Matches(std::string_view condition) {
    // "a=1&b=2": every part holds.
    if (size_t amp = condition.find('&'); amp != std::string_view::npos)
        return Matches(condition.substr(0, amp)) && Matches(condition.substr(amp + 1));
    size_t eq = condition.find('=');
    if (eq == std::string_view::npos) return Get(condition).has_value();
    auto v = Get(condition.substr(0, eq));
    return v && *v == condition.substr(eq + 1);
}

} // namespace engine
