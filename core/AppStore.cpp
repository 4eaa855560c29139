/*
 * Turns the JSON store list into AppStore records and lets a run's overrides change a record's
 * server settings. LoadBuiltIn reads the data file and hands its text to ParseList, which maps
 * names to enum values through the tables here and gives up at the first fault. ApplySettings then
 * works on a single record. Parsing leaves the marks in the links as they stand, so a link is
 * complete only after ApplySettings has run.
 */
#include "core/AppStore.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Overrides.h"

#include <array>
#include <nlohmann/json.hpp>

namespace {
// The position in the table is the enum value, because StoreName and ParseStore cast between the
// two. The asserts below catch a missing name but not two names in the wrong order.
constexpr auto kStoreNames = std::to_array<const char*>({"CafeBazaar", "GooglePlay", "AppleStore", "Myket"});
constexpr auto kRegionNames = std::to_array<const char*>({"World", "Iran"});
static_assert(kStoreNames.size() == kStoreCount, "one name for each store");
static_assert(kRegionNames.size() == kRegionCount, "one name for each region");

// The search goes on behind the inserted value, so a value that itself contains the mark is not
// expanded again. The mark must not be empty: it would match at each position and the loop would
// not end.
void ReplaceAll(std::string& text, std::string_view mark, std::string_view value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}
} // namespace

const char* StoreName(EnumStores store) {
    int i = static_cast<int>(store);
    // A value outside the table gives an empty text rather than null, so the result can go
    // straight into a std::string.
    return i >= 0 && i < static_cast<int>(kStoreNames.size()) ? kStoreNames[static_cast<size_t>(i)] : "";
}

// The match is exact and case-sensitive: "googleplay" gives nothing, and so does an empty name.
std::optional<EnumStores> ParseStore(std::string_view name) {
    for (size_t i = 0; i < kStoreNames.size(); ++i)
        if (name == kStoreNames[i]) return static_cast<EnumStores>(i);
    return std::nullopt;
}

const char* RegionName(MarketRegion region) {
    int i = static_cast<int>(region);
    return i >= 0 && i < static_cast<int>(kRegionNames.size()) ? kRegionNames[static_cast<size_t>(i)] : "";
}

std::optional<MarketRegion> ParseRegion(std::string_view name) {
    for (size_t i = 0; i < kRegionNames.size(); ++i)
        if (name == kRegionNames[i]) return static_cast<MarketRegion>(i);
    return std::nullopt;
}

void AppStore::ApplySettings() {
    engine::Overrides::Apply("AppStore", "ProjectName", ProjectName);
    engine::Overrides::Apply("AppStore", "PortNo", PortNo);
    engine::Overrides::Apply("AppStore", "IpAddress", IpAddress);
    engine::Overrides::Apply("AppStore", "ServerPort", ServerPort);
    engine::Overrides::Apply("AppStore", "Website", Website);
    engine::Overrides::Apply("AppStore", "PrivacyPolicyURL", PrivacyPolicyURL);
    // This comes after the overrides so that the links take the final address. With IpAddress
    // "localhost" and ServerPort "8080", a Website of "{IpAddress}:{ServerPort}" becomes
    // "localhost:8080". The marks are used up, so changing IpAddress later does not alter the
    // links.
    for (std::string* link : {&Website, &PrivacyPolicyURL}) {
        ReplaceAll(*link, "{IpAddress}", IpAddress);
        ReplaceAll(*link, "{ServerPort}", ServerPort);
    }
}

std::optional<std::vector<AppStore>> AppStore::ParseList(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::vector<AppStore>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object() || !root.contains("Stores") || !root["Stores"].is_array()) return fail("no Stores array");

    std::vector<AppStore> stores;
    for (size_t i = 0; i < root["Stores"].size(); ++i) {
        const nlohmann::json& item = root["Stores"][i];
        // Records are counted from 0 in the messages, so "store 0" is the first one.
        const std::string where = "store " + std::to_string(i);
        if (!item.is_object()) return fail(where + " is not an object");
        // A missing field counts as success and leaves `out` alone, which is how ServerPort keeps
        // its default "80". Only a value of the wrong type fails.
        auto text = [&](const char* field, std::string& out) -> bool {
            auto it = item.find(field);
            if (it == item.end()) return true;
            if (!it->is_string()) return false;
            out = it->get<std::string>();
            return true;
        };
        // These start empty, so a record without EnumStore passes the type check and is then
        // refused as unknown store ''.
        std::string store, lang, region;
        if (!text("EnumStore", store) || !text("DefaultEnumLang", lang) || !text("Region", region))
            return fail(where + ": EnumStore, DefaultEnumLang and Region must be texts");
        AppStore record;
        if (auto s = ParseStore(store)) record.EnumStore = *s;
        else return fail(where + ": unknown store '" + store + "'");
        if (auto l = ParseLang(lang)) record.DefaultEnumLang = *l;
        else return fail(where + ": unknown language '" + lang + "'");
        if (auto r = ParseRegion(region)) record.Region = *r;
        else return fail(where + ": unknown region '" + region + "'");
        if (!text("ProjectName", record.ProjectName) || !text("PortNo", record.PortNo) ||
            !text("IpAddress", record.IpAddress) || !text("ServerPort", record.ServerPort) ||
            !text("Website", record.Website) || !text("PrivacyPolicyURL", record.PrivacyPolicyURL))
            return fail(where + ": server settings must be texts");
        // A record without this list is valid and shows no store-only objects, but one entry that
        // is not a text rejects the whole store list.
        if (auto it = item.find("ShowOnlyObjects"); it != item.end()) {
            if (!it->is_array()) return fail(where + ": ShowOnlyObjects must be a list");
            for (const auto& name : *it) {
                if (!name.is_string()) return fail(where + ": ShowOnlyObjects must hold texts");
                record.ShowOnlyObjects.push_back(name.get<std::string>());
            }
        }
        stores.push_back(std::move(record));
    }
    return stores;
}

// An empty result can also come from a valid file whose Stores array is empty; only a failure is
// logged.
std::vector<AppStore> AppStore::LoadBuiltIn() {
    std::optional<std::string> text = engine::Files::ReadData(kBuiltInFile);
    if (!text) {
        engine::Log::Error(std::string("Missing built-in data file ") + kBuiltInFile);
        return {};
    }
    std::string error;
    std::optional<std::vector<AppStore>> stores = ParseList(*text, &error);
    if (!stores) {
        engine::Log::Error(std::string(kBuiltInFile) + ": " + error);
        return {};
    }
    return std::move(*stores);
}
