/*
 * Chooses the store record and the language for a run and answers text lookups from the chosen
 * language's lists. LoadBuiltIn fills Stores and Langs and settles EnumStoreSet; Init picks from
 * them, so it has to run afterwards. Lang is a static pointer into the Langs vector of the object
 * that ran Init, so that vector must not be refilled or resized while Lang is in use. The static
 * lookups read through Lang, and Init also hands db to CommonDB as its text lookup. OnDestroy
 * withdraws these shared pointers again.
 */
#include "core/GameDic.h"

#include "core/CommonDB.h"
#include "core/GameLangWidgets.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"

#include <nlohmann/json.hpp>

namespace {
// DicName indexes this table with the enum value, so the names stand in the order of Dic:
// Dic::ammo_title is 3 and reads the fourth name. The assertions below check the length and the
// last key but not the order, so two swapped names would still build and show each other's texts.
constexpr auto kDicNames = std::to_array<const char*>({
    "price", "league_needed", "restart_to_take_effect", "ammo_title", "bomb_title", "missile_title", "equip_title",
    "buy_title", "not_enough_gold", "not_enough_money", "unexpected_error", "loadingdb_error_sys",
    "inv_main_content", "inv_content", "inv_incorrect_id", "inv_used_before", "inv_success", "gift_used",
    "gift_incorrect", "gift_success", "restore_incorrect_id", "unlock_sooner", "inv_my_code", "endless_wave",
    "wave_name", "defeat", "victory", "to_hangar", "lost_connection", "account_locked", "app_upgrade_title",
    "app_upgrade_content", "sys_upgrade", "sys_continue", "sys_ok", "no_connection", "ad_not_available",
    "permission_denied", "buy_prev_first", "rank_icon", "pilot_av", "like_this_game", "fighter_needed",
    "get_prize", "install_get_prize", "target_air", "target_ground", "target_air_ground"});
static_assert(static_cast<int>(Dic::target_air_ground) + 1 == kDicCount, "a new key goes last and counts");
static_assert(kDicNames.size() == kDicCount, "one name for each key");

constexpr const char* kLangsFile = "langs.json";

// A missing field, or one that is not an array, gives an empty list. Items of another type are
// skipped, because get<std::string>() would throw on them.
std::vector<std::string> Strings(const nlohmann::json& json, const char* field) {
    std::vector<std::string> out;
    if (auto it = json.find(field); it != json.end() && it->is_array())
        for (const auto& item : *it)
            if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

// Gives an empty string for a missing field or one of another type, so an entry without "EnumLang"
// is reported as unknown language ''.
std::string Text(const nlohmann::json& json, const char* field) {
    auto it = json.find(field);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// data/langs.json: what the scene sets on each language besides its texts.
std::vector<GameLang> ParseLangs(std::string_view text, std::string& error) {
    std::vector<GameLang> langs;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    // The order of the tests matters: operator[] on a non-const object inserts a null member for a
    // missing key, so contains has to come before json["Langs"].
    if (json.is_discarded() || !json.is_object() || !json.contains("Langs") || !json["Langs"].is_array()) {
        error = "no Langs array";
        return langs;
    }
    for (const auto& item : json["Langs"]) {
        if (!item.is_object()) continue;
        std::optional<EnumLangs> code = ParseLang(Text(item, "EnumLang"));
        if (!code) {
            // One unknown language does not stop the others from loading. When several are
            // unknown, error names the last of them.
            error = "unknown language '" + Text(item, "EnumLang") + "'";
            continue;
        }
        GameLang lang;
        lang.EnumLang = *code;
        lang.LangAlign = Text(item, "LangAlign") == "RightToLeft" ? Alignment::RightToLeft : Alignment::LeftToRight;
        lang.ShowOnlyObjects = Strings(item, "ShowOnlyObjects");
        // In these three lists an item that is not an object is dropped, while a missing field
        // inside an object becomes an empty string.
        if (auto it = item.find("Fonts"); it != item.end() && it->is_array())
            for (const auto& f : *it)
                if (f.is_object()) lang.Fonts.push_back({Text(f, "SrcFont"), Text(f, "DesFont")});
        if (auto it = item.find("Textures"); it != item.end() && it->is_array())
            for (const auto& t : *it)
                if (t.is_object()) lang.Textures.push_back({Text(t, "SrcTex"), Text(t, "DesTex")});
        if (auto it = item.find("SpNames"); it != item.end() && it->is_array())
            for (const auto& s : *it)
                if (s.is_object()) lang.SpNames.push_back({Text(s, "Name"), Text(s, "Value")});
        langs.push_back(std::move(lang));
    }
    return langs;
}
} // namespace

const char* DicName(Dic key) {
    // A value cast from outside the enum gives "", which DicKey turns into "%%".
    int i = static_cast<int>(key);
    return i >= 0 && i < kDicCount ? kDicNames[static_cast<size_t>(i)] : "";
}

std::string DicKey(Dic key) { return std::string("%") + DicName(key) + "%"; }

std::optional<Dic> ParseDic(std::string_view name) {
    for (int i = 0; i < kDicCount; ++i)
        if (name == kDicNames[static_cast<size_t>(i)]) return static_cast<Dic>(i);
    return std::nullopt;
}

GameDic::~GameDic() { OnDestroy(); }

// The destructor calls this too, so it may run twice; each step tests its condition first, and a
// second run finds nothing left to undo.
void GameDic::OnDestroy() {
    // Lang may belong to another GameDic, so it is cleared just when it points at an element of
    // this vector, which is about to be freed.
    for (GameLang& lang : Langs)
        if (Lang == &lang) Lang = nullptr;
    // An object whose Init never ran leaves the lookup alone, since another GameDic may have set
    // it.
    if (m_ownsLookup) {
        CommonDB::TextLookup = nullptr;
        m_ownsLookup = false;
    }
    if (Me == this) Me = nullptr;
}

void GameDic::LoadBuiltIn() {
    Stores = AppStore::LoadBuiltIn();

    Langs.clear();
    if (std::optional<std::string> text = engine::Files::ReadData(kLangsFile)) {
        std::string error;
        Langs = ParseLangs(*text, error);
        if (!error.empty()) engine::Log::Error(std::string(kLangsFile) + ": " + error);
    } else {
        engine::Log::Error(std::string("Missing built-in data file ") + kLangsFile);
    }
    // A language whose dictionary is missing stays in Langs and can still be chosen; its lookups
    // then return the keys.
    for (GameLang& lang : Langs) {
        const std::string path = GameLang::BuiltInDicPath(lang.EnumLang);
        std::optional<std::string> text = engine::Files::ReadData(path);
        if (!text) {
            engine::Log::Error("Missing built-in dictionary " + path);
            continue;
        }
        // The count is of lists replaced, so a smaller number means loading stopped early. The
        // lists read up to that point are kept.
        if (lang.LoadDicText(*text) != GameLang::kDicLines)
            engine::Log::Error("Built-in dictionary " + path + " is incomplete");
    }

    // The setting travels as a store name and is parsed back; EnumStoreSet changes only when the
    // name is known.
    std::string storeSet = StoreName(EnumStoreSet);
    engine::Overrides::Apply("GameDic", "EnumStoreSet", storeSet);
    if (std::optional<EnumStores> store = ParseStore(storeSet)) EnumStoreSet = *store;
    else engine::Log::Error("GameDic.EnumStoreSet: unknown store '" + storeSet + "', keeping " + StoreName(EnumStoreSet));
}

EnumLangs GameDic::ChooseLang(const AppStore& store, std::string_view overrideLang, std::string_view systemLang,
                              const std::vector<GameLang>& langs) {
    // An Iran store ignores both the override and the system language.
    if (store.Region == MarketRegion::Iran) return store.DefaultEnumLang;
    // A non-empty override hides the system language even when it is no valid name: with override
    // "xx" and system "fr" the result is the store's default, not French.
    std::string_view wanted = overrideLang.empty() ? systemLang : overrideLang;
    std::optional<EnumLangs> lang = ParseLang(wanted);
    if (!lang) return store.DefaultEnumLang;
    for (const GameLang& candidate : langs)
        if (candidate.EnumLang == *lang) return *lang;
    return store.DefaultEnumLang;
}

void GameDic::ShowOnly(const std::vector<std::string>& objects, bool active) {
    if (!Widgets) return;
    for (const std::string& name : objects) Widgets->SetObjectActive(name, active);
}

void GameDic::Init() {
    // The store: the last record for this build.
    const AppStore* chosen = nullptr;
    // There is no break, so a later record for the same store replaces an earlier one.
    for (const AppStore& store : Stores)
        if (store.EnumStore == EnumStoreSet) chosen = &store;
    if (chosen) {
        Store = *chosen;
    } else {
        engine::Log::Error(std::string("No store record for ") + StoreName(EnumStoreSet) + "; using defaults");
        Store = AppStore{};
        // The fallback record still carries this build's store, so code that reads Store.EnumStore
        // sees the right one.
        Store.EnumStore = EnumStoreSet;
    }
    Store.ApplySettings();
    // All stores' objects go off before the chosen ones come on. An object listed by both the
    // chosen store and another would end up hidden if the order were reversed.
    for (const AppStore& store : Stores) ShowOnly(store.ShowOnlyObjects, false);
    ShowOnly(Store.ShowOnlyObjects, true);

    // The language. Every language's own objects go off and the chosen one's
    // come on again, so a language-only object can show at all.
    const EnumLangs code = ChooseLang(Store, engine::Prefs::GetString("override_lang"),
                                      engine::Prefs::GetString("system_lang"), Langs);
    for (const GameLang& lang : Langs) ShowOnly(lang.ShowOnlyObjects, false);
    // Cleared first so that a code with no entry in Langs leaves null rather than an earlier
    // choice.
    Lang = nullptr;
    for (GameLang& lang : Langs)
        if (lang.EnumLang == code) Lang = &lang;
    if (Lang) ShowOnly(Lang->ShowOnlyObjects, true);
    // The text cells of the common database, loaded after this, read the chosen language.
    CommonDB::TextLookup = [](const std::string& key) { return db(key); };
    m_ownsLookup = true;

    engine::Trace::Print("lang", std::string("store ") + Store.Name() + " region " + RegionName(Store.Region));
    engine::Trace::Print("lang", std::string("language ") + (Lang ? LangName(Lang->EnumLang) : "none"));
}

std::string GameDic::tr(Dic key) {
    if (!Lang) return {};
    // The list holds its keys with the percent signs, so Dic::sys_ok is looked up as "%sys_ok%",
    // and that same text comes back when there is no entry.
    return GameLang::Lookup(Lang->DyTexts, DicKey(key));
}

std::string GameDic::missionScript(std::string_view key) {
    if (!Lang) return {};
    return GameLang::Lookup(Lang->MissionScripts, key);
}

std::string GameDic::db(std::string_view key) {
    if (!Lang) return {};
    return GameLang::Lookup(Lang->DBTexts, key);
}
