#pragma once
// Enumerations of the common database. Cells hold the value's name exactly as
// spelled here; a cell that is no defined name leaves the field at its default.
#include <optional>
#include <string_view>

/// Ad networks, in the order of their numbers.
enum class ADSystem { None = 0, Tapsell = 1, Tapligh = 2, Deema = 3, Rayka = 4, AdMob = 5, UnityAds = 6, ChartBoost = 7, ADColony = 8 };
inline constexpr int kADSystemCount = 9;
static_assert(static_cast<int>(ADSystem::ADColony) + 1 == kADSystemCount);
/// Why a rewarded video is shown.
enum class ADReason { None = 0, Gold = 1, Money = 2, Energy = 3, WeaponAmmo = 4, EquipmentAmmo = 5, SpinWheel = 6, Interstitial = 7 };
/// What a weapon can hit.
enum class TargetKind { None = 0, Air = 1, Ground = 2, Air_Ground = 3 };
inline constexpr int kTargetKindCount = 4;
static_assert(static_cast<int>(TargetKind::Air_Ground) + 1 == kTargetKindCount);
/// The weather of a mission.
enum class WeatherCondition { Sunny = 0, Rain = 1, Night = 2 };
inline constexpr int kWeatherCount = 3;
static_assert(static_cast<int>(WeatherCondition::Night) + 1 == kWeatherCount);
/// Whether an item can be used now.
enum class ItemCondition { Ready = 0, Locked = 1 };
/// The four upgradeable statistics of a fighter (the digits of its level).
enum class FighterValKind { All = -1, Speed = 0, Health = 1, FirePower = 2, Manouver = 3 };

/// The value named exactly `name`, or nothing.
std::optional<ADSystem> ParseADSystem(std::string_view name);
std::optional<TargetKind> ParseTargetKind(std::string_view name);
std::optional<WeatherCondition> ParseWeatherCondition(std::string_view name);

/// The value's name ("AdMob", "Air_Ground", "Night").
std::string_view EnumName(ADSystem v);
std::string_view EnumName(TargetKind v);
std::string_view EnumName(WeatherCondition v);
