#pragma once
// The player profile: currencies, experience, trophies, the fighter and weapons
// in use, energy and daily-reward state, and one record per mission, fighter
// and ammunition kind. It has three forms that move together: the typed fields
// the game reads and changes, the key/value dictionary `MongoClient` (what goes
// to the server and into stored settings), and the enciphered JSON text of that
// dictionary under "ClientData".
//
// Beside the profile, three identity values name the player's record on the
// server (`MainId`, `MainUsername`, `MainNo`); invite codes come from `MainNo`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MongoClient.h"
#include "core/SafeNumbers.h"

/// Base of the three list records. Each record has a short text form in its
/// list ("L1", "A100,U1", or empty when the player does not own it).
class GameClientAsset {
public:
    virtual ~GameClientAsset() = default;

    virtual bool IsOwned() const = 0;
    /// The text form: empty when not owned.
    virtual std::string Serialize() const = 0;
    /// Reads a text form. Every field whose prefix is missing takes the value of
    /// defaultAsset (a record of the same kind). False, with nothing changed, when
    /// a field's number does not parse.
    virtual bool DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) = 0;

    /// The text after `name` of the first pair that starts with it, or defaultValue.
    static std::string StrFindProperty(std::string_view name, std::string_view defaultValue,
                                       const std::vector<std::string_view>& pairs);
    /// The same parsed strictly; nothing when the first such pair does not parse.
    static std::optional<int> IntFindProperty(std::string_view name, int defaultValue,
                                              const std::vector<std::string_view>& pairs);
    static std::optional<float> FloatFindProperty(std::string_view name, float defaultValue,
                                                  const std::vector<std::string_view>& pairs);
    static std::optional<bool> BoolFindProperty(std::string_view name, bool defaultValue,
                                                const std::vector<std::string_view>& pairs);

protected:
    GameClientAsset() = default;
    GameClientAsset(const GameClientAsset&) = default;
    GameClientAsset& operator=(const GameClientAsset&) = default;
    /// A text form split at ",".
    static std::vector<std::string_view> Pairs(std::string_view strSerial);
};

/// One mission: Level 0 locked, 1 unlocked by payment. Text form "L{0}".
class ClientMission : public GameClientAsset {
public:
    SafeInt Level;

    bool IsOwned() const override { return Level != 0; }
    std::string Serialize() const override;
    bool DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) override;
};

/// One fighter: the four-digit upgrade level (0 not owned, 1111 newly bought). Text form "L{0}".
class ClientFighter : public GameClientAsset {
public:
    SafeInt Level;

    bool IsOwned() const override { return Level != 0; }
    std::string Serialize() const override;
    bool DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) override;
};

/// One ammunition kind: units in stock and whether it was unlocked early. Text form "A{0},U{1}".
class ClientAmmo : public GameClientAsset {
public:
    SafeInt Ammo;
    SafeInt Unlocked;

    bool IsOwned() const override { return Unlocked != 0 || Ammo != 0; }
    std::string Serialize() const override;
    bool DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) override;
};

/// Why the stored or received profile could not be read.
enum class ProfileError {
    None,
    Undecipherable, ///< the stored text does not decipher (wrong password, damaged, not Base64)
    NotJson,        ///< deciphered, but not JSON
    NotAnObject,    ///< JSON, but not an object
    BadListEntry,   ///< a list entry holds a number that does not parse
};

/// The outcome of reading a profile; the message never holds stored values.
struct ProfileResult {
    ProfileError error = ProfileError::None;
    std::string message;

    bool Ok() const { return error == ProfileError::None; }
    explicit operator bool() const { return Ok(); }
};

class GameClient {
public:
    static constexpr int kMissionCount = 150;
    static constexpr int kFighterCount = 60;
    static constexpr int kAmmoCount = 50;
    /// The keys of the dictionary, in field order.
    static const std::vector<std::string>& Keys();

    // Stored-settings keys.
    static constexpr const char* kClientDataKey = "ClientData";
    static constexpr const char* kClientDataPlainKey = "ClientDataDecipher";
    /// Where an unreadable "ClientData" is kept once the boot gives up on it.
    static constexpr const char* kClientDataDamagedKey = "ClientData-Damaged";
    static constexpr const char* kClientIdKey = "ClientId";
    static constexpr const char* kClientUNKey = "ClientUN";
    static constexpr const char* kClientNoKey = "ClientNo";
    static constexpr const char* kClientKeyKey = "ClientKey";

    // ---- fields, in dictionary order ----------------------------------------------
    std::string notif_id;
    std::string name;
    int avatar_no = 0;
    SafeInt xp;
    SafeInt trophy;
    SafeInt wave;
    SafeInt gold;
    SafeInt money;
    SafeInt mm_score;
    SafeInt inv_cnt;
    bool inv_redeem = false;
    std::string gift_code;
    SafeInt fighter_id;
    SafeInt slot_0;
    SafeInt slot_1;
    SafeInt slot_2;
    SafeInt reward_day;
    SafeInt reward_finish;
    SafeInt energy_time;
    std::vector<ClientMission> missions_data;
    std::vector<ClientFighter> fighters_data;
    std::vector<ClientAmmo> ammo_data;

    /// The dictionary form (server and stored settings).
    MongoClientDict MongoClient;

    /// A real profile (isDefaultClient false) starts from the defaults and has
    /// its dictionary filled; the default client keeps creation values only.
    explicit GameClient(bool isDefaultClient = false);

    /// The defaults of every profile, built on first need from the database's
    /// "Default Client" row (CommonDB::DefaultUserRow).
    static const GameClient& DefaultClient();
    /// Builds the default client again (after a new database load, and in tests).
    static void RebuildDefaultClient();
    /// A default client from one "Default Client" row; bad cells are logged and
    /// left at their creation values.
    static GameClient FromDefaultUserRow(std::string_view row);

    /// Writes every field into the dictionary under its key, in field order.
    void UpdateMongoClient();
    /// Reads every field back from the dictionary; missing or unparsable simple
    /// values take their defaults. A list entry with a bad number is an error
    /// and leaves every field as it was.
    ProfileResult UpdateLocalClient();
    /// Copies the known keys of one JSON object (a stored copy or a server
    /// reply) into the dictionary, then reads the fields. On an error neither
    /// the dictionary nor the fields change.
    ProfileResult MergeJson(std::string_view json);

    /// UpdateMongoClient, then stores the enciphered JSON under "ClientData"
    /// (and the plain JSON under "ClientDataDecipher" in debug mode) and flushes
    /// stored settings. Refuses (false, logged) while a damaged stored copy is
    /// waiting for the boot's decision, so it is never overwritten unseen.
    bool SaveToPrefs();
    /// Reads "ClientData" (or saves the defaults first when there is none), then
    /// the fields. A stored copy that cannot be deciphered or read is an error
    /// the boot acts on: nothing changes, and SaveToPrefs refuses until
    /// SetAsideDamagedStoredData.
    ProfileResult LoadFromPrefs();
    /// True after LoadFromPrefs met an unreadable stored copy.
    bool StoredDataDamaged() const { return m_storedDataDamaged; }
    /// The boot's way out of a damaged stored copy: keeps it under
    /// "ClientData-Damaged" and lets SaveToPrefs write again.
    void SetAsideDamagedStoredData();

    /// The dictionary's JSON text.
    std::string ToJson() const { return MongoClient.ToJson(); }

    /// A list's text form: every record's form followed by ";".
    template <typename Record>
    static std::string SerializeData(const std::vector<Record>& list);
    /// Reads a list's text form against the default records; false (with the
    /// index in *badIndex) when an entry does not parse, with `list` unchanged.
    template <typename Record>
    static bool DeserializeData(std::string_view text, std::vector<Record>& list,
                                const std::vector<Record>& defaults, int* badIndex = nullptr);

    // ---- identity values (stored settings, outside the dictionary) -------------------
    /// The server's id of the player's record; "-" when none is stored (or it
    /// does not decipher, which is logged).
    static std::string MainId();
    static void SetMainId(std::string_view id);
    /// Forgets the stored id and its key (the server no longer knows it; the next start creates a record).
    static void DeleteMainId();
    /// The account's save code (invite code and PIN); "-" when none. A secret:
    /// never log it.
    static std::string MainUsername();
    static void SetMainUsername(std::string_view userName);
    /// The server's player number; -1 when none.
    static int MainNo();
    static void SetMainNo(int no);
    /// The record's secret that the server asks for on every private request; "" when none
    /// (a profile made before the server handed keys out). A secret: never log it.
    static std::string MainKey();
    static void SetMainKey(std::string_view key);
    /// Drops the in-memory copy of MainId (after the stored settings changed under it).
    static void ForgetCachedIdentity();

    // ---- invite codes (core/InviteCode.h has the shared constants) ---------------------
    static std::string ClientNoToInvID(int64_t id);
    static int64_t InvID2ClientNo(std::string_view invCode);
    static int64_t PowerInt(int64_t a, int p);
    static std::string CodeToChar(int code);
    static int CharToCode(char ch);

private:
    bool m_storedDataDamaged = false;
};
