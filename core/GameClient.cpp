/*
 * Keeps a player's profile in two forms, typed fields and the MongoClient dictionary, and moves it
 * between them and the stored prefs. Saving goes from fields to dictionary to JSON to enciphered
 * text; loading runs the other way and ends in UpdateLocalClient, which refills the fields. Values
 * the dictionary lacks come largely from one shared default client, built from CommonDB's row on
 * first use and kept until RebuildDefaultClient. A failed load blocks further saves until the
 * damaged data is set aside. The account's identity is separate: static methods keep it under its
 * own prefs keys.
 */
#include "core/GameClient.h"

#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/InviteCode.h"
#include "core/VeltraDebug.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

#include <memory>
#include <optional>

namespace {

using engine::InvariantText;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Empty pieces are kept, so positions stay meaningful: "L2;;L5;" gives "L2", "", "L5" and "", and
// an empty text gives one empty piece. The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The value of `name` after its prefix, or nothing when no pair starts with it.
std::optional<std::string_view> FindPair(std::string_view name, const std::vector<std::string_view>& pairs) {
    // The first match wins and only the prefix is compared, so within one record no property name
    // may begin with another. A pair shorter than `name` simply fails to match, because substr
    // clamps its length.
    for (std::string_view pair : pairs)
        if (pair.substr(0, name.size()) == name) return pair.substr(name.size());
    return std::nullopt;
}

// Holds the shared default client. It starts empty, and being a function-local static it exists by
// its first use, whatever the order in which other statics are set up.
std::unique_ptr<GameClient>& DefaultSlot() {
    static std::unique_ptr<GameClient> slot;
    return slot;
}

// Empty until an id has been read or set. Whatever changes or removes the stored id must update
// this too, or MainId keeps answering with the old one.
std::optional<std::string> CachedMainId;

// ---- reading the dictionary -----------------------------------------------------------

std::optional<std::string> TextOf(const MongoClientDict& dict, std::string_view key) {
    const MongoValue* v = dict.Find(key);
    // A key that holds null counts as absent, so the caller's default applies to both.
    if (!v || std::holds_alternative<std::monostate>(*v)) return std::nullopt;
    return MongoClientDict::ToText(*v);
}

// Gives nothing both for an absent key and for text that does not parse. Through IntOr a garbled
// number therefore turns into the default without an error, unlike a garbled list entry, which
// stops the whole read.
std::optional<int> IntOf(const MongoClientDict& dict, std::string_view key) {
    auto text = TextOf(dict, key);
    return text ? InvariantText::ParseInt(*text) : std::nullopt;
}

int IntOr(const MongoClientDict& dict, std::string_view key, int defaultValue) {
    return IntOf(dict, key).value_or(defaultValue);
}

bool BoolOr(const MongoClientDict& dict, std::string_view key, bool defaultValue) {
    if (auto text = TextOf(dict, key))
        if (auto v = InvariantText::ParseBool(*text)) return *v;
    return defaultValue;
}

std::string TextOr(const MongoClientDict& dict, std::string_view key, const std::string& defaultValue) {
    if (auto text = TextOf(dict, key)) return *text;
    return defaultValue;
}

// An absent list becomes a copy of the defaults and counts as success. On a bad entry it fills
// `result` with the key and the entry's index, so the caller can return `result` as it stands.
template <typename Record>
bool ReadList(const MongoClientDict& dict, std::string_view key, std::vector<Record>& list,
              const std::vector<Record>& defaults, ProfileResult& result) {
    auto text = TextOf(dict, key);
    if (!text) {
        list = defaults;
        return true;
    }
    int bad = -1;
    if (GameClient::DeserializeData(*text, list, defaults, &bad)) return true;
    result.error = ProfileError::BadListEntry;
    result.message = std::string(key) + ": entry " + std::to_string(bad) + " holds a number that does not parse";
    return false;
}

// ---- the "Default Client" row -----------------------------------------------------------

struct RowReader {
    std::vector<std::string_view> cells;

    // A missing or malformed cell is logged and gives nothing. The caller then leaves that field
    // as constructed and goes on with the rest of the row.
    std::optional<int> Int(size_t cell) const {
        if (cell >= cells.size()) {
            engine::Log::Error("Default Client: cell " + std::to_string(cell) + " is missing; left at 0");
            return std::nullopt;
        }
        auto v = InvariantText::ParseInt(cells[cell]);
        if (!v)
            engine::Log::Error("Default Client: cell " + std::to_string(cell) + " \"" + std::string(cells[cell]) +
                               "\" is not a whole number; left at 0");
        return v;
    }
};

// The ammunition id is also the index into ammo_data, hence the range check before the write. Id 3
// with count 20 makes entry 3 hold 20 rounds and be unlocked; a count of 0 still unlocks it.
// `cell` serves only the log message.
void SetDefaultAmmo(GameClient& client, std::optional<int> ammoId, std::optional<int> count, size_t cell) {
    if (!ammoId || !count) return;
    if (*ammoId < 0 || *ammoId >= GameClient::kAmmoCount) {
        engine::Log::Error("Default Client: cell " + std::to_string(cell) + " is for ammunition " +
                           std::to_string(*ammoId) + ", which the profile has no place for");
        return;
    }
    client.ammo_data[*ammoId].Ammo = *count;
    client.ammo_data[*ammoId].Unlocked = 1;
}

std::string DefaultName() { return CommonDB::RandomClientName(); }

} // namespace

// ---- asset records ---------------------------------------------------------------------

std::vector<std::string_view> GameClientAsset::Pairs(std::string_view strSerial) { return Split(strSerial, ','); }

std::string GameClientAsset::StrFindProperty(std::string_view name, std::string_view defaultValue,
                                             const std::vector<std::string_view>& pairs) {
    return std::string(FindPair(name, pairs).value_or(defaultValue));
}

// Two outcomes must stay apart: an absent property gives the default, while one that is present
// but does not parse gives nothing, which lets DeSerialize reject the record. The float and bool
// forms work the same way.
std::optional<int> GameClientAsset::IntFindProperty(std::string_view name, int defaultValue,
                                                    const std::vector<std::string_view>& pairs) {
    auto text = FindPair(name, pairs);
    return text ? InvariantText::ParseInt(*text) : std::optional<int>(defaultValue);
}

std::optional<float> GameClientAsset::FloatFindProperty(std::string_view name, float defaultValue,
                                                        const std::vector<std::string_view>& pairs) {
    auto text = FindPair(name, pairs);
    return text ? InvariantText::ParseFloat(*text) : std::optional<float>(defaultValue);
}

std::optional<bool> GameClientAsset::BoolFindProperty(std::string_view name, bool defaultValue,
                                                      const std::vector<std::string_view>& pairs) {
    auto text = FindPair(name, pairs);
    return text ? InvariantText::ParseBool(*text) : std::optional<bool>(defaultValue);
}

// Level 3 is written as "L3". An entry that is not owned becomes empty text, and reading that back
// gives the default client's level for the same position.
std::string ClientMission::Serialize() const { return IsOwned() ? "L" + Level.ToString() : std::string(); }

bool ClientMission::DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) {
    // The default must be the same record type; the reference cast throws std::bad_cast otherwise.
    const auto& def = dynamic_cast<const ClientMission&>(defaultAsset);
    auto level = IntFindProperty("L", def.Level, Pairs(strSerial));
    if (!level) return false;
    Level = *level;
    return true;
}

std::string ClientFighter::Serialize() const { return IsOwned() ? "L" + Level.ToString() : std::string(); }

// Level is assigned only after the text has parsed, so a rejected entry leaves the record as it
// was.
bool ClientFighter::DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) {
    const auto& def = dynamic_cast<const ClientFighter&>(defaultAsset);
    auto level = IntFindProperty("L", def.Level, Pairs(strSerial));
    if (!level) return false;
    Level = *level;
    return true;
}

// An owned entry with 20 rounds that is unlocked is written as "A20,U1".
std::string ClientAmmo::Serialize() const {
    return IsOwned() ? "A" + Ammo.ToString() + ",U" + Unlocked.ToString() : std::string();
}

// Both numbers are read before either is stored, so a bad one leaves the record whole. Properties
// are found by prefix, so their order is free, and a missing one takes its default.
bool ClientAmmo::DeSerialize(std::string_view strSerial, const GameClientAsset& defaultAsset) {
    const auto& def = dynamic_cast<const ClientAmmo&>(defaultAsset);
    const auto pairs = Pairs(strSerial);
    auto ammo = IntFindProperty("A", def.Ammo, pairs);
    auto unlocked = IntFindProperty("U", def.Unlocked, pairs);
    if (!ammo || !unlocked) return false;
    Ammo = *ammo;
    Unlocked = *unlocked;
    return true;
}

// ---- list forms --------------------------------------------------------------------------

template <typename Record>
std::string GameClient::SerializeData(const std::vector<Record>& list) {
    // An entry's position is its index, so an entry with empty text still writes its ';'. Levels
    // 2, not owned and 5 give "L2;;L5;", and without the bare ';' the third would be read back as
    // the second.
    std::string text;
    for (const Record& record : list) {
        text += record.Serialize();
        text += ';';
    }
    return text;
}

// The defaults set the length, not the text. Entries missing at the end of a shorter text take
// their defaults, and surplus pieces, such as the empty one after the last ';', are ignored.
// `badIndex` may be null and is written only on failure.
template <typename Record>
bool GameClient::DeserializeData(std::string_view text, std::vector<Record>& list, const std::vector<Record>& defaults,
                                 int* badIndex) {
    const auto pieces = Split(text, ';');
    // Records are read into a separate vector and moved over at the end, so `list` is unchanged
    // when an entry fails.
    std::vector<Record> read(defaults.size());
    for (size_t i = 0; i < defaults.size(); ++i) {
        std::string_view piece = i < pieces.size() ? pieces[i] : std::string_view();
        if (!read[i].DeSerialize(piece, defaults[i])) {
            if (badIndex) *badIndex = static_cast<int>(i);
            return false;
        }
    }
    list = std::move(read);
    return true;
}

// The template bodies live in this source file, so other files can link only against the forms
// instantiated here. A new record type needs its own pair of lines.
template std::string GameClient::SerializeData(const std::vector<ClientMission>&);
template std::string GameClient::SerializeData(const std::vector<ClientFighter>&);
template std::string GameClient::SerializeData(const std::vector<ClientAmmo>&);
template bool GameClient::DeserializeData(std::string_view, std::vector<ClientMission>&,
                                          const std::vector<ClientMission>&, int*);
template bool GameClient::DeserializeData(std::string_view, std::vector<ClientFighter>&,
                                          const std::vector<ClientFighter>&, int*);
template bool GameClient::DeserializeData(std::string_view, std::vector<ClientAmmo>&, const std::vector<ClientAmmo>&,
                                          int*);

// ---- the profile -----------------------------------------------------------------------

const std::vector<std::string>& GameClient::Keys() {
    // These are the same names that UpdateMongoClient writes and UpdateLocalClient reads. A new
    // profile field has to be added in all three places.
    static const std::vector<std::string> keys = {
        "notif_id",  "name",       "avatar_no",  "xp",          "trophy",        "wave",
        "gold",      "money",      "mm_score",   "inv_cnt",     "inv_redeem",    "gift_code",
        "fighter_id", "slot_0",    "slot_1",     "slot_2",      "reward_day",    "reward_finish",
        "energy_time", "missions_data", "fighters_data", "ammo_data"};
    return keys;
}

GameClient::GameClient(bool isDefaultClient)
    : missions_data(kMissionCount), fighters_data(kFighterCount), ammo_data(kAmmoCount) {
    // The default client has to stop here. UpdateLocalClient asks for DefaultClient, whose slot is
    // still empty while that client is being built, so going on would recurse without end.
    if (isDefaultClient) return;
    // An empty dictionary gives every field its default, which cannot fail.
    (void)UpdateLocalClient();
    // Puts the chosen defaults into the dictionary. Without this a later UpdateLocalClient would
    // find no name or avatar there and pick new ones.
    UpdateMongoClient();
}

// Later changes to CommonDB's row are not seen until RebuildDefaultClient runs. That call destroys
// the old object, so a reference obtained here must not be held across it.
const GameClient& GameClient::DefaultClient() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_unique<GameClient>(FromDefaultUserRow(CommonDB::DefaultUserRow));
    return *slot;
}

void GameClient::RebuildDefaultClient() {
    DefaultSlot() = std::make_unique<GameClient>(FromDefaultUserRow(CommonDB::DefaultUserRow));
}

// Cell 0 is the name, 1 to 4 are trophy, money, gold and xp, 5 to 7 the slots, and 8 to 11
// ammunition counts. A row starting "P,10,500,20,0,3" gives trophy 10, money 500, gold 20, xp 0
// and slot_0 3; cell 8 is then the count for ammo_data[3].
GameClient GameClient::FromDefaultUserRow(std::string_view row) {
    GameClient client(true);
    RowReader r;
    for (std::string_view cell : Split(row, ',')) r.cells.push_back(Trim(cell));
    if (!r.cells.empty()) client.name = std::string(r.cells[0]);
    if (auto v = r.Int(1)) client.trophy = *v;
    if (auto v = r.Int(2)) client.money = *v;
    if (auto v = r.Int(3)) client.gold = *v;
    if (auto v = r.Int(4)) client.xp = *v;
    // The slot values are kept as optionals because they also say which ammunition entries the
    // counts in cells 8 and 9 belong to. When a slot cell is unreadable, its count is skipped as
    // well.
    auto slot0 = r.Int(5), slot1 = r.Int(6), slot2 = r.Int(7);
    if (slot0) client.slot_0 = *slot0;
    if (slot1) client.slot_1 = *slot1;
    if (slot2) client.slot_2 = *slot2;
    SetDefaultAmmo(client, slot0, r.Int(8), 8);
    SetDefaultAmmo(client, slot1, r.Int(9), 9);
    SetDefaultAmmo(client, CommonDB::EqSupportId, r.Int(10), 10);
    SetDefaultAmmo(client, CommonDB::EqFixId, r.Int(11), 11);
    // The selected fighter and its level are fixed here and not taken from the row. Profiles with
    // no stored fighter data inherit both.
    client.fighter_id = 0;
    client.fighters_data[0].Level = 1111;
    return client;
}

// Changes to the fields do not reach the dictionary by themselves, so this has to run before the
// dictionary is turned into JSON.
void GameClient::UpdateMongoClient() {
    MongoClientDict& d = MongoClient;
    d.Set("notif_id", notif_id);
    d.Set("name", name);
    d.Set("avatar_no", int64_t{avatar_no});
    d.Set("xp", int64_t{xp.Val()});
    d.Set("trophy", int64_t{trophy.Val()});
    d.Set("wave", int64_t{wave.Val()});
    d.Set("gold", int64_t{gold.Val()});
    d.Set("money", int64_t{money.Val()});
    d.Set("mm_score", int64_t{mm_score.Val()});
    d.Set("inv_cnt", int64_t{inv_cnt.Val()});
    d.Set("inv_redeem", inv_redeem);
    d.Set("gift_code", gift_code);
    d.Set("fighter_id", int64_t{fighter_id.Val()});
    d.Set("slot_0", int64_t{slot_0.Val()});
    d.Set("slot_1", int64_t{slot_1.Val()});
    d.Set("slot_2", int64_t{slot_2.Val()});
    d.Set("reward_day", int64_t{reward_day.Val()});
    d.Set("reward_finish", int64_t{reward_finish.Val()});
    d.Set("energy_time", int64_t{energy_time.Val()});
    d.Set("missions_data", SerializeData(missions_data));
    d.Set("fighters_data", SerializeData(fighters_data));
    d.Set("ammo_data", SerializeData(ammo_data));
}

// Only a bad list entry makes this fail, and then no field has changed. Absent single values fall
// back to the default client or to a fixed value such as 0, and so do numbers and flags that do
// not parse.
ProfileResult GameClient::UpdateLocalClient() {
    const GameClient& def = DefaultClient();
    const MongoClientDict& d = MongoClient;
    ProfileResult result;

    // The lists first: a bad entry stops the read before any field changes.
    std::vector<ClientMission> missions;
    std::vector<ClientFighter> fighters;
    std::vector<ClientAmmo> ammo;
    if (!ReadList(d, "missions_data", missions, def.missions_data, result) ||
        !ReadList(d, "fighters_data", fighters, def.fighters_data, result) ||
        !ReadList(d, "ammo_data", ammo, def.ammo_data, result))
        return result;

    notif_id = TextOr(d, "notif_id", "");
    // Name and avatar have no fixed default: each is picked at random when the dictionary has
    // none, so two calls can differ until UpdateMongoClient has stored the pick.
    if (auto text = TextOf(d, "name")) name = *text;
    else name = DefaultName();
    if (auto avatar = IntOf(d, "avatar_no")) avatar_no = *avatar;
    else avatar_no = engine::Random::Menu().Range(0, 4);
    xp = IntOr(d, "xp", def.xp);
    trophy = IntOr(d, "trophy", def.trophy);
    wave = IntOr(d, "wave", 0);
    gold = IntOr(d, "gold", def.gold);
    money = IntOr(d, "money", def.money);
    mm_score = IntOr(d, "mm_score", 0);
    inv_cnt = IntOr(d, "inv_cnt", 0);
    inv_redeem = BoolOr(d, "inv_redeem", false);
    gift_code = TextOr(d, "gift_code", "");
    fighter_id = IntOr(d, "fighter_id", def.fighter_id);
    slot_0 = IntOr(d, "slot_0", def.slot_0);
    slot_1 = IntOr(d, "slot_1", def.slot_1);
    slot_2 = IntOr(d, "slot_2", def.slot_2);
    reward_day = IntOr(d, "reward_day", 0);
    reward_finish = IntOr(d, "reward_finish", 0);
    energy_time = IntOr(d, "energy_time", 0);
    missions_data = std::move(missions);
    fighters_data = std::move(fighters);
    ammo_data = std::move(ammo);
    return result;
}

// Lays the incoming values over the dictionary, then rebuilds every field from the result. Field
// changes not yet written by UpdateMongoClient are replaced by what the dictionary holds.
ProfileResult GameClient::MergeJson(std::string_view json) {
    std::string error;
    auto incoming = MongoClientDict::FromJson(json, &error);
    if (!incoming)
        return {error == "not JSON" ? ProfileError::NotJson : ProfileError::NotAnObject, "profile: " + error};
    // The copy is for undoing. A failed UpdateLocalClient leaves the fields alone, so restoring
    // the dictionary keeps the two forms in step.
    MongoClientDict before = MongoClient;
    MongoClient.CopyKnownFrom(*incoming);
    ProfileResult result = UpdateLocalClient();
    if (!result) MongoClient = std::move(before);
    return result;
}

bool GameClient::SaveToPrefs() {
    // Saving now would replace the unreadable stored text with the current fields, and the
    // player's old data would be gone.
    if (m_storedDataDamaged) {
        engine::Log::Error("Profile not saved: the stored profile is unreadable and waits for a decision");
        return false;
    }
    UpdateMongoClient();
    const std::string json = ToJson();
    engine::Prefs::SetString(kClientDataKey, Cipher::Encrypt(json));
    // The readable copy is kept only in debug mode. Otherwise one left by an earlier debug run is
    // removed, so that it does not linger beside the enciphered profile.
    if (VeltraDebug::InDebugMode()) engine::Prefs::SetString(kClientDataPlainKey, json);
    else if (engine::Prefs::HasKey(kClientDataPlainKey)) engine::Prefs::DeleteKey(kClientDataPlainKey);
    return engine::Prefs::Save();
}

ProfileResult GameClient::LoadFromPrefs() {
    // With nothing stored yet, the current fields become the first stored profile. SaveToPrefs
    // also fills the dictionary, so the read that follows gets the same values back.
    if (!engine::Prefs::HasKey(kClientDataKey)) {
        SaveToPrefs();
        return UpdateLocalClient();
    }
    ProfileResult result;
    Deciphered plain = Cipher::Decrypt(engine::Prefs::GetString(kClientDataKey));
    if (!plain) result = {ProfileError::Undecipherable, "stored profile: " + plain.error};
    else result = MergeJson(*plain.text);
    if (!result) {
        // Covers both text that cannot be deciphered and JSON that cannot be merged. The fields
        // keep their earlier values, and SaveToPrefs refuses from here on until
        // SetAsideDamagedStoredData is called.
        m_storedDataDamaged = true;
        engine::Log::Error("Unable to load the stored profile: " + result.message);
    }
    return result;
}

// Lifts the block that a failed load put on saving; without such a failure it does nothing.
void GameClient::SetAsideDamagedStoredData() {
    if (!m_storedDataDamaged) return;
    if (!engine::Prefs::SetAside(kClientDataKey).empty()) engine::Prefs::Save();
    m_storedDataDamaged = false;
}

// ---- identity -------------------------------------------------------------------------

namespace {
// "-" stands for no value, whether the key is absent or its text cannot be deciphered; only the
// second case is logged. Callers have to test for "-" before using the result.
std::string ReadEnciphered(const char* key) {
    if (!engine::Prefs::HasKey(key)) return "-";
    Deciphered plain = Cipher::Decrypt(engine::Prefs::GetString(key));
    if (!plain) {
        engine::Log::Error(std::string("Unable to read the stored ") + key + ": " + plain.error);
        return "-";
    }
    return *plain.text;
}

void WriteEnciphered(const char* key, std::string_view value) {
    engine::Prefs::SetString(key, Cipher::Encrypt(value));
    engine::Prefs::Save();
}
} // namespace

std::string GameClient::MainId() {
    if (CachedMainId) return *CachedMainId;
    std::string id = ReadEnciphered(kClientIdKey);
    // Only a real id is cached. After "-" the next call looks in the prefs again, so an id stored
    // later is still found.
    if (engine::Prefs::HasKey(kClientIdKey) && id != "-") CachedMainId = id;
    return id;
}

void GameClient::SetMainId(std::string_view id) {
    WriteEnciphered(kClientIdKey, id);
    CachedMainId = std::string(id);
}

// The id and its key go together, while the stored user name and number stay. Without the reset,
// MainId would go on returning the deleted id from the cache.
void GameClient::DeleteMainId() {
    engine::Prefs::DeleteKey(kClientIdKey);
    engine::Prefs::DeleteKey(kClientKeyKey);
    engine::Prefs::Save();
    CachedMainId.reset();
}

std::string GameClient::MainUsername() { return ReadEnciphered(kClientUNKey); }

void GameClient::SetMainUsername(std::string_view userName) { WriteEnciphered(kClientUNKey, userName); }

// Unlike the other identity values, the number is stored as a plain integer, and -1 means none is
// stored.
int GameClient::MainNo() { return engine::Prefs::GetInt(kClientNoKey, -1); }

void GameClient::SetMainNo(int no) {
    engine::Prefs::SetInt(kClientNoKey, no);
    engine::Prefs::Save();
}

// Turns the "-" marker into an empty string, so callers test for empty here, but for "-" with
// MainId and MainUsername.
std::string GameClient::MainKey() {
    if (!engine::Prefs::HasKey(kClientKeyKey)) return {};
    std::string key = ReadEnciphered(kClientKeyKey);
    return key == "-" ? std::string() : key;
}

void GameClient::SetMainKey(std::string_view key) { WriteEnciphered(kClientKeyKey, key); }

// Drops only the copy in memory; the stored id stays, and the next MainId reads it afresh.
void GameClient::ForgetCachedIdentity() { CachedMainId.reset(); }

// ---- invite codes ------------------------------------------------------------------------

std::string GameClient::ClientNoToInvID(int64_t id) { return invite::ClientNoToInvID(id); }
int64_t GameClient::InvID2ClientNo(std::string_view invCode) { return invite::InvID2ClientNo(invCode); }
int64_t GameClient::PowerInt(int64_t a, int p) { return invite::PowerInt(a, p); }
std::string GameClient::CodeToChar(int code) { return std::string(1, invite::CodeToChar(code)); }
int GameClient::CharToCode(char ch) { return invite::CharToCode(ch); }
