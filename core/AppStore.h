#pragma once
// The store configurations: one game build is published to several stores, and
// the record of the store this build is for decides the server settings, the
// start language, the region and the store's own links. The records are game
// data (data/stores.json), not code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameLangTypes.h"

/// Which store build this is; the name is passed to the Java side.
enum class EnumStores { CafeBazaar = 0, GooglePlay = 1, AppleStore = 2, Myket = 3 };
inline constexpr int kStoreCount = 4;
static_assert(static_cast<int>(EnumStores::Myket) + 1 == kStoreCount);
/// The market a store serves: `Iran` fixes the language, changes ads and skips the privacy popup.
enum class MarketRegion { World = 0, Iran = 1 };
inline constexpr int kRegionCount = 2;
static_assert(static_cast<int>(MarketRegion::Iran) + 1 == kRegionCount);

/// "CafeBazaar" for EnumStores::CafeBazaar, and so on.
const char* StoreName(EnumStores store);
/// The store whose name is exactly `name`, or nothing.
std::optional<EnumStores> ParseStore(std::string_view name);
const char* RegionName(MarketRegion region);
std::optional<MarketRegion> ParseRegion(std::string_view name);

/// One store's configuration.
struct AppStore {
    EnumStores EnumStore = EnumStores::GooglePlay;
    EnumLangs DefaultEnumLang = EnumLangs::en;
    MarketRegion Region = MarketRegion::World;
    std::string ProjectName;      ///< the game's project on the server, lower case (also a texture path segment)
    std::string PortNo;           ///< the `p` value sent with every API request
    std::string IpAddress;        ///< host of the game server
    std::string ServerPort = "80"; ///< TCP port of the game server (the play script sets the local one)
    std::string Website;          ///< host (and port) of the address-refresh page
    std::string PrivacyPolicyURL; ///< shown by the privacy screen
    std::vector<std::string> ShowOnlyObjects; ///< names of scene objects shown only in this store's build

    /// The store name as the Java side expects it.
    const char* Name() const { return StoreName(EnumStore); }

    /// Fills in the settings a run may change: `--set AppStore.Field=value` for
    /// ProjectName, PortNo, IpAddress, ServerPort, Website and PrivacyPolicyURL,
    /// then the "{IpAddress}" and "{ServerPort}" marks in Website and PrivacyPolicyURL.
    void ApplySettings();

    /// Reads the store list of data/stores.json: {"Stores": [ {record}, ... ]}.
    /// Fields are named as in the record; every record needs EnumStore,
    /// DefaultEnumLang and Region by name. On any fault gives nothing and the reason.
    static std::optional<std::vector<AppStore>> ParseList(std::string_view json, std::string* error = nullptr);
    /// The built-in list (data/stores.json); empty, with the fault logged, when it does not load.
    static std::vector<AppStore> LoadBuiltIn();
    static constexpr const char* kBuiltInFile = "stores.json";
};
