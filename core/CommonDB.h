#pragma once
// The game data tables. All tuning that can change without a new release lives
// in one text file, the common database; CommonDB parses it into typed record
// arrays and settings once per start, and the rest of the game reads only
// these. The text comes from a fresh download, else the copy cached on the
// device from the last good load, else the copy built into the game.
//
// Text format: a section starts with a line that is exactly "#" + its name; its
// body runs to the next line starting with "#". The body's first line holds
// column titles; every other line is one row of comma-separated cells (no
// quoting). Numbers use the invariant culture.
#include "core/DbEnums.h"
#include "core/SafeNumbers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RandomSource;
} // namespace engine

/// A failed load: a missing section, a missing cell or a cell that does not parse.
class CommonDBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommonDB {
public:
    using ADSystem = ::ADSystem;
    using TargetKind = ::TargetKind;
    using WeatherCondition = ::WeatherCondition;
    using ItemCondition = ::ItemCondition;
    using FighterValKind = ::FighterValKind;

    // ---- records ---------------------------------------------------------------

    /// One section of the text: the trimmed body and its rows (title line left out).
    struct SectionData {
        std::string Data;
        std::vector<std::string> Rows;
    };

    /// "Fighters". The row at position k has UID k.
    struct FighterData {
        int UID = 0;
        std::string Name; ///< looked up
        SafeFloat Speed;
        SafeFloat Health;
        SafeFloat FirePower;
        SafeFloat Manouver;
        bool BuyWithGold = false;
        SafeInt UpgradeCost; ///< base price of upgrades and of the fighter
        int No = 0;          ///< place in the fleet order (fighter number)
        int Release = 0;     ///< app version from which the fighter is offered
        int PrevFighterUID = 0;
    };

    /// "Ammo": guns, bombs, missiles and equipment. The row at position k has UID k.
    struct AmmoData {
        int UID = 0;
        std::string Name;        ///< looked up
        std::string Description; ///< looked up
        int SprNo = 0;           ///< icon number ("Ammo {0}")
        SafeInt UnlockScore;     ///< trophies at which it is available without unlocking
        SafeInt UnlockPrice;     ///< gold to unlock it sooner
        SafeInt MinAmmo;         ///< pack size
        bool BuyWithGold = false;
        SafeInt AmmoCost; ///< price of one pack
        SafeFloat Damage;
        SafeFloat ROF;       ///< seconds between shots
        SafeFloat ReloadDur; ///< seconds
        int SlotNo = 0;
        TargetKind Target = TargetKind::None;
    };

    /// "Endless Missions" and "Career Missions", indexed by mission number.
    struct MissionData {
        int UID = 0;
        std::string Name;    ///< looked up
        SafeInt Score;       ///< trophies that open it without paying
        SafeInt Cost;        ///< gold to unlock it sooner
        SafeInt Prize;       ///< prize money
        std::string Description; ///< briefing key, kept as written
        int SceneNo = 0;     ///< "Level {0}"
        WeatherCondition Weather = WeatherCondition::Sunny;
        float Stars = 0;     ///< difficulty value
        SafeInt MinFighterUID;
        SafeInt RecFighterUID;
        SafeInt RecTurret;
        SafeInt RecMissile;
        SafeInt RecMissile4;
    };

    /// "Ground Units".
    struct GroundUnitData {
        int UID = 0;
        std::string Name; ///< looked up
        int SprNo = 0;    ///< radar icon
        int Skin = 0;     ///< the model to show
    };

    /// "Leagues", in rising order of MinTrophy.
    struct LeagueData {
        std::string Name; ///< looked up
        SafeInt Category; ///< rank group: icon and "league_no"
        SafeInt MinTrophy;
        SafeInt PrizeMoney; ///< paid per victory; base of the daily reward
    };

    /// "Operations", indexed by UID (0 career, 1 endless, 2 team, 3 deathmatch, 4 navy).
    struct OperationData {
        SafeInt UID;
        std::string Name;        ///< looked up
        std::string Description; ///< looked up
        SafeInt MinFighterNo;
        bool isOnline = false;
    };

    /// "Spin Wheel": one wheel per row, for leagues up to MinLeague.
    struct SpinWheelData {
        static constexpr int SWSections = 12;
        int MinLeague = 0;
        std::array<SafeInt, SWSections> WheelKind;   ///< -2 gold, -1 money, else an ammunition UID
        std::array<SafeInt, SWSections> WheelReward; ///< its amount
    };

    /// "Difficulty": a clamped power curve.
    struct DiffData {
        std::string Description; ///< kept as written
        SafeFloat ClampMin;
        SafeFloat ClampMax;
        SafeFloat A;
        SafeFloat B;
        SafeFloat P;
        /// clamp(A + B * x^P, ClampMin, ClampMax), in float.
        float Evaluate(float input) const;
    };

    /// "Money": offers that exchange gold for money.
    struct ExMoneyData {
        std::string Title;       ///< looked up
        std::string Description; ///< looked up
        SafeInt MoneyAmount;
        SafeInt GoldAmount;     ///< the gold price
        SafeInt InitGoldAmount; ///< the price shown struck through
    };

    /// "Our Games": other games of the same maker.
    struct OurGameData {
        std::string Name; ///< looked up
        std::string Bundle;
        std::string ImagePath;
        SafeInt Prize; ///< gold for installing it from the promotion screen
    };

    /// "AD Config" / "AD Config B4 Release": the ad set-up of one country tier.
    struct ADConfigData {
        std::vector<ADSystem> ADSystems; ///< in order of preference
        bool ExclusiveAd = false;
        float ADSystemDelay = 3;
        ADSystem IntADSystem = ADSystem::None;
        int IntADHangarCount = 0;
        int CountryTier = 0;
        int IntADCareerCount = 0;
        int IntADSurvivalCount = 0;
        int IntADOnlineCount = 0;
    };

    /// "AD System Keys": the ids of one ad network (data, never built into the game).
    struct ADSystemData {
        ADSystem AdSystem = ADSystem::None;
        std::string Key;
        std::string RewardVideo;
        std::string Skippable;
        std::string Banner;
        std::string Interstitial;
    };

    // ---- tables ------------------------------------------------------------------

    static inline std::vector<FighterData> Fighters;
    static inline std::vector<AmmoData> Ammos;
    static inline std::vector<MissionData> CareerMissions;
    static inline std::vector<MissionData> EndlessMissions;
    static inline std::vector<OperationData> Operations;
    static inline std::vector<LeagueData> Leagues;
    static inline std::vector<SpinWheelData> SpinWheels;
    static inline std::vector<DiffData> Diffs;
    static inline std::vector<ExMoneyData> ExMoneyItems;
    static inline std::vector<OurGameData> OurGames;
    static inline std::vector<ADConfigData> AdConfigs;
    static inline std::vector<ADSystemData> AdSystemKeys;
    static inline std::vector<std::string> TipOfTheDays; ///< looked up
    static inline std::vector<GroundUnitData> GroundUnits;

    // ---- "Constants" -------------------------------------------------------------

    static inline std::string GameName; ///< looked up
    static inline int MinVersion = 0;
    static inline int RecomandedVersion = 0;
    static inline std::string BundleID;
    static inline std::string TelegramChannelID;
    static inline std::string InstagramID;
    static inline std::string GiftCode;
    static inline SafeInt GiftGold;
    static inline std::string GiftChannel;
    static inline std::string TelegramSupportID;
    static inline int MaxInviteCount = 0;
    static inline SafeInt InviteRedeemGold;
    static inline float RespawnDelay = 0;
    static inline SafeInt RespawnCost;
    static inline float EnergyAdd = 0;
    static inline int AvatarCount = 0;
    static inline int DailyRewardInterval = 0;
    static inline int MMScoreUp = 0;
    static inline int MMScoreDown = 0;
    static inline int MaxSpeed = 0;
    static inline int MaxHealth = 0;
    static inline SafeFloat UpgradeCostFrac;
    static inline int ReleaseVersion = 0;

    // ---- "Misssion Params" -------------------------------------------------------

    static inline float MoneyPerScore = 0;
    static inline float MoneyToMissilePerScore = 0;
    static inline float ScorePerDamage = 0;
    static inline float ScorePerKill = 0;
    static inline float DifficultyMltplyr = 0;
    static inline float DifficultyPower = 0;
    static inline float DifficultyHealthMltplyr = 0;
    static inline float DifficultyMissileMltplyr = 0;
    static inline SafeFloat OnlineScoreMltplyr;

    // ---- other sections and state -------------------------------------------------

    static inline std::string OneSignalId;
    static inline std::vector<std::string> OneSignalTags;
    static inline std::vector<std::string> FireBaseTags;
    /// The first row of "Default Client", unparsed (the profile reads it).
    static inline std::string DefaultUserRow;
    /// Money per gold of the last "Money" row that costs gold.
    static inline float MoneyPerGold = 0;
    /// Seconds between free wheel spins (the last ad-configuration row decides).
    static inline SafeInt SpinWheelInterval;
    /// The player's country code; set before the first load.
    static inline std::string CountryCode;
    /// Index of the "AD Country Tier" row that lists CountryCode.
    static inline int ADCountryTier = 0;
    /// The epoch of all stored times: 1970-01-01 00:00:00, as Unix seconds.
    static constexpr int64_t BeginingOfTime = 0;
    /// Sections looked up since start, over all load attempts (shown in the fatal box).
    static inline int LoadDBState = 0;

    /// The game's own version number (the game manager's `Version`). The ad
    /// section and the fighters on offer are chosen by comparing with it.
    static inline int AppVersion = 10;

    /// Looks up a text-key cell in the current language's data texts (the
    /// dictionary's `GameDic.db`); the key itself when unset or unknown.
    static inline std::function<std::string(const std::string& key)> TextLookup;

    // ---- fixed constants ---------------------------------------------------------

    static constexpr int EnergyRecharge = 900;
    static constexpr int FillEnergyCost = 5;
    static constexpr int MaxAIAirCount = 10;
    static constexpr int MaxAIGroundCount = 10;
    static constexpr int MaxSupportCount = 3;
    static constexpr int EqSupportId = 15;
    static constexpr int EqFixId = 16;
    static constexpr int EqSpeedId = 17;
    static constexpr int EqHealthId = 18;
    static constexpr int EqFirePowerId = 19;
    static constexpr int EqReloadId = 20;
    static constexpr int EqScoreId = 21;
    static constexpr int EqMoneyId = 22;
    static constexpr float TurretDist = 150.0f;
    static constexpr float MissileDist = 100.0f;
    static constexpr float SpeedScale = 3.0f;
    static constexpr float HeightScale = 15.0f;
    static constexpr float MaxFirePower = 1.0f;
    static constexpr float MaxManouver = 1.0f;
    static constexpr float MaxDamage = 1000.0f;
    static constexpr float MaxROF = 10.0f;
    static constexpr float MaxReloadDur = 10.0f;
    static constexpr int NavySceneNo = 15;

    /// The built-in copy, in the game's data folder.
    static constexpr const char* BuiltInFile = "commondb.txt";

    // ---- parsing -----------------------------------------------------------------

    /// Parses the whole text, section by section, replacing every table and
    /// setting; true when done. Throws CommonDBError on a missing section, a
    /// missing cell or a cell that does not parse, and then every table and
    /// setting is as it was before the call.
    static bool LoadInfo(std::string_view text);
    /// LoadInfo's parse, replacing each table as its section is read.
    static void ParseAll(std::string_view text);
    /// The section `name`, or CommonDBError "Section: <name> Not Founded!".
    /// Each call adds 1 to LoadDBState and logs "Loading Section: <name>".
    static SectionData DBFindSection(std::string_view text, std::string_view name);
    static void LoadConstants(const std::string& row);
    static void LoadMissionParams(const std::string& row);
    static void LoadPushNotif(const std::string& row);
    static void LoadOneSignalTags(const std::string& row);
    static void LoadFireBaseTags(const std::string& row);
    /// ADCountryTier := the first row that contains CountryCode, else 0.
    static void LoadADTiers(const std::vector<std::string>& rows);
    /// One ad-configuration row; also sets SpinWheelInterval.
    static ADConfigData LoadADConfig(const std::string& row);
    /// The section name that LoadInfo reads the ad configuration from.
    static const char* ADConfigSectionName();

    /// The cached copy: persistent data folder + "/commondb.dat".
    static std::string LocalPath();
    /// The cached dictionaries: persistent data folder + "/Dic{0}.txt" ({0} the language).
    static std::string LocalDicPath();

    // ---- the start-up loader -----------------------------------------------------

    /// Where the loaded tables came from.
    enum class DBSource { None, Downloaded, Cached, BuiltIn };

    /// First step of the loader, before anything is downloaded: when no cached
    /// copy exists, writes the built-in text there (enciphered) and logs
    /// "Writing CommonDB for the first time".
    static void EnsureLocalCopy();
    /// The rest of the loader, called by the server client with the downloaded
    /// text when the server had a newer file (nullopt otherwise): loads the
    /// download, else the cached copy, else the built-in copy; caches what loaded.
    /// A cached copy that cannot be read or deciphered falls back to the built-in
    /// text and is rewritten. Only a built-in text that fails too is fatal:
    /// DBFatal is set and OnDBFatal runs. Returns the source that loaded.
    static DBSource LoadCommonDB(const std::optional<std::string>& downloadedText);
    /// The built-in text, or nothing when the game's data folder lacks it.
    static std::optional<std::string> BuiltInText();

    /// Runs after every successful load ("DB Load Info Done"): the boot enables
    /// the game's main objects and hides the start-up overlay.
    static inline std::function<void()> OnDBLoaded;
    /// Runs when no text loaded: the boot hides the start-up overlay and shows the
    /// fatal box "Error" with Dic.loadingdb_error_sys of "DB" and LoadDBState.
    static inline std::function<void(int loadDBState)> OnDBFatal;
    /// Set when no text loaded at all.
    static inline bool DBFatal = false;

    // ---- formulas ----------------------------------------------------------------

    /// UID of the first fighter whose No is fighterNo; -1 (logged) when none.
    static int FighterNo2ID(int fighterNo);
    /// The first fighter number from fighterNo upward whose fighter is released
    /// for this app version; -1 (logged) when none.
    static int ValidFighterNo(int fighterNo);
    /// The digit of Level for valKind (thousands speed ... units manoeuvre); 0 for All.
    static int FighterLvl(int Level, FighterValKind valKind);
    /// base * (1 + (digit - 1) * 0.03); 0 for All.
    static float FighterValue(int fighterId, int Level, FighterValKind valKind);
    /// round(UpgradeCostFrac * (UpgradeCost * (toKindLvl - 1))).
    static int FighterUpgradeCost(int fighterId, int toKindLvl, FighterValKind valKind);

    static int TrophyToLeague(int trophy);
    /// Progress through the league; above 1 in the top league.
    static float LeaguePercent(int trophy);

    static int XPtoLevel(int xp);
    static int LevelToXP(int lvl);
    /// Progress through the level; not a number at xp 0 (see LevelBarFill).
    static float LevelPercent(int xp);
    /// What a progress bar shows for a fraction: clamped to 0.01..1, 0.01 for NaN.
    static float LevelBarFill(float percent);
    static int GoldToXP(int gold);
    static int MoneyToXP(int money);

    /// The reward of day rewardDay (0..4) in league leagueNo; the fifth day pays gold.
    static void DailyReward(int leagueNo, int rewardDay, int& reward, bool& isGold);
    /// Kind and amount of wheel section sec (0..11) for a player with these trophies.
    static void WheelInfo(int sec, int trophy, int& kind, int& reward);

    static int EnergyCapacity(int xp);
    /// Energy points back since energyTime (the profile's `energy_time`, the
    /// moment energy was zero) at now (the game clock), up to 8.
    static int EnergyCurrentAmount(int energyTime, int now);

    /// Locked while trophies are below the item's UnlockScore and it was not
    /// unlocked early (the profile's ammo_data[ammoId].Unlocked).
    static ItemCondition AmmoCondition(int ammoId, int trophy, int unlocked);

    /// The ad configuration of ADCountryTier (the first row when none matches).
    static ADConfigData ADConfig();

    /// The default client's name, looked up, + " " + a number 1000..9998.
    static std::string RandomClientName();
    /// The same, drawing the number from `random` (bots draw from their own stream).
    static std::string RandomClientName(engine::RandomSource& random);

    /// A text-key cell through TextLookup.
    static std::string LookUp(const std::string& key);
};
