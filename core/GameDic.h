#pragma once
// The dictionary of the main scene: it picks the store configuration and the
// language once per run, before the boot routine starts, and answers every
// text lookup of the game. A changed "override_lang" takes effect on the next start.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppStore.h"
#include "core/GameLang.h"
#include "engine/Component.h"

class LangWidgets;

/// Keys of the dynamic texts; the key text is the name between percent signs ("%sys_ok%").
enum class Dic {
    price, league_needed, restart_to_take_effect, ammo_title, bomb_title, missile_title, equip_title,
    buy_title, not_enough_gold, not_enough_money, unexpected_error, loadingdb_error_sys, inv_main_content,
    inv_content, inv_incorrect_id, inv_used_before, inv_success, gift_used, gift_incorrect, gift_success,
    restore_incorrect_id, unlock_sooner, inv_my_code, endless_wave, wave_name, defeat, victory, to_hangar,
    lost_connection, account_locked, app_upgrade_title, app_upgrade_content, sys_upgrade, sys_continue,
    sys_ok, no_connection, ad_not_available, permission_denied, buy_prev_first, rank_icon, pilot_av,
    like_this_game, fighter_needed, get_prize, install_get_prize, target_air, target_ground,
    target_air_ground,
};
inline constexpr int kDicCount = 48;

/// "price" for Dic::price, and so on.
const char* DicName(Dic key);
/// "%price%": the key of the entry in the dynamic texts.
std::string DicKey(Dic key);
/// The key named exactly `name` ("sys_ok"), or nothing; for hooks that pass keys by name.
std::optional<Dic> ParseDic(std::string_view name);

class GameDic : public engine::Component {
public:
    static inline GameDic* Me = nullptr;

    /// Which store build this is (`--set GameDic.EnumStoreSet=CafeBazaar`).
    EnumStores EnumStoreSet = EnumStores::GooglePlay;
    std::vector<AppStore> Stores;
    std::vector<GameLang> Langs;

    /// The chosen store configuration (a default World record until Init).
    static inline AppStore Store;
    /// The chosen language; null until chosen, and when the chosen code has no entry in Langs.
    static inline GameLang* Lang = nullptr;
    /// The widget toolkit's hooks; null when there is no interface (headless, tests).
    static inline LangWidgets* Widgets = nullptr;

    GameDic() = default;
    GameDic(const GameDic&) = delete;
    GameDic& operator=(const GameDic&) = delete;
    ~GameDic() override;

    void Awake() override { Me = this; }
    /// Forgets the chosen language when it is one of ours.
    void OnDestroy() override;

    /// Fills Stores and Langs with the built-in data (data/stores.json,
    /// data/langs.json, data/dic/Dic{lang}.txt) and EnumStoreSet with the game
    /// setting "GameDic.EnumStoreSet". Faults are logged and leave what loaded.
    void LoadBuiltIn();

    /// Chooses store and language and points the common database's text cells
    /// at db(); the game manager calls it before anything else. Traces the
    /// chosen code under "lang" ("language fa").
    void Init();

    /// The language a store starts in: the store's default, or for a `World`
    /// store "override_lang" (or "system_lang" when that is empty) when it is
    /// exactly the name of a language that `langs` holds.
    static EnumLangs ChooseLang(const AppStore& store, std::string_view overrideLang, std::string_view systemLang,
                                const std::vector<GameLang>& langs);

    /// The dynamic text of `key`; the key between percent signs when missing; empty with no language.
    static std::string tr(Dic key);
    /// A mission script line ("%tut_1%"); the key when missing; empty with no language.
    static std::string missionScript(std::string_view key);
    /// A database text; the raw cell when missing; empty with no language.
    static std::string db(std::string_view key);

private:
    static void ShowOnly(const std::vector<std::string>& objects, bool active);
    bool m_ownsLookup = false; ///< Init pointed the database's text lookup here
};
