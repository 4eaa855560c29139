/*
 * Translates between enum values and the names used in the database's cells. Each enum here has
 * one constant table of name and value pairs; the Parse functions search it by name and the
 * EnumName overloads by value, so both directions share one spelling. Build-time checks keep each
 * table complete and in value order.
 */
#include "core/DbEnums.h"

#include <array>
#include <utility>

namespace {

// Matches exactly, case included: "AdMob" is found, "admob" gives nullopt.
template <typename E, size_t N>
std::optional<E> Find(const std::array<std::pair<std::string_view, E>, N>& names, std::string_view name) {
    for (const auto& [text, value] : names)
        if (text == name) return value;
    return std::nullopt;
}

// The returned view points at a string literal and stays valid for the whole run; a number cast to
// E that has no table row gives an empty view.
template <typename E, size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, E>, N>& names, E v) {
    for (const auto& [text, value] : names)
        if (value == v) return text;
    return {};
}

constexpr std::array<std::pair<std::string_view, ADSystem>, kADSystemCount> kADSystems{{
    {"None", ADSystem::None},
    {"Tapsell", ADSystem::Tapsell},
    {"Tapligh", ADSystem::Tapligh},
    {"Deema", ADSystem::Deema},
    {"Rayka", ADSystem::Rayka},
    {"AdMob", ADSystem::AdMob},
    {"UnityAds", ADSystem::UnityAds},
    {"ChartBoost", ADSystem::ChartBoost},
    {"ADColony", ADSystem::ADColony},
}};

constexpr std::array<std::pair<std::string_view, TargetKind>, kTargetKindCount> kTargetKinds{{
    {"None", TargetKind::None},
    {"Air", TargetKind::Air},
    {"Ground", TargetKind::Ground},
    {"Air_Ground", TargetKind::Air_Ground},
}};

constexpr std::array<std::pair<std::string_view, WeatherCondition>, kWeatherCount> kWeathers{{
    {"Sunny", WeatherCondition::Sunny},
    {"Rain", WeatherCondition::Rain},
    {"Night", WeatherCondition::Night},
}};

/// Every value once, each at its own index, with a name: a table that missed a
/// value would parse its name as nothing and name it "".
template <typename E, size_t N>
constexpr bool CoversInOrder(const std::array<std::pair<std::string_view, E>, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        // Counts from the first entry: with Rain and Night swapped, index 1 would have step 2 and
        // the build would stop.
        const int step = static_cast<int>(names[i].second) - static_cast<int>(names[0].second);
        // A table with fewer rows than N has its remaining entries filled with empty names, so the
        // empty test catches a row left out.
        if (names[i].first.empty() || step != static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(CoversInOrder(kADSystems), "one name for each ad system, in value order");
static_assert(CoversInOrder(kTargetKinds), "one name for each target kind, in value order");
static_assert(CoversInOrder(kWeathers), "one name for each weather, in value order");

} // namespace

std::optional<ADSystem> ParseADSystem(std::string_view name) { return Find(kADSystems, name); }
std::optional<TargetKind> ParseTargetKind(std::string_view name) { return Find(kTargetKinds, name); }
std::optional<WeatherCondition> ParseWeatherCondition(std::string_view name) { return Find(kWeathers, name); }

std::string_view EnumName(ADSystem v) { return NameOf(kADSystems, v); }
std::string_view EnumName(TargetKind v) { return NameOf(kTargetKinds, v); }
std::string_view EnumName(WeatherCondition v) { return NameOf(kWeathers, v); }
