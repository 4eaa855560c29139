/*
 * Checks how a player profile moves between its fields, its list texts, a JSON dictionary and an
 * enciphered setting. The tests without a fixture cover record texts, the list parser and the
 * invite codes, which need no stored data; the Profile fixture gives the others a fresh folder, a
 * cipher password and a fixed default row. Values go from the fields into the dictionary and out
 * as JSON, and come back through MergeJson or LoadFromPrefs. Settings and identity are shared
 * static state, so the fixture resets them before and after each test.
 */
#include "core/GameClient.h"

#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/VeltraDebug.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The cells are read by position. After the name, cell 2 is the money and cell 3 the gold, cells 5
// to 7 fill the three slots, and the last four are the Ammo values of items 0, 5, 15 and 16.
constexpr const char* kExampleRow = "Pilot, 0, 500, 10, 0, 0, 5, -1, 100, 8, 2, 1";

size_t Semicolons(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), ';')); }

std::string ListText(const GameClient& c, const char* key) {
    const MongoValue* v = c.MongoClient.Find(key);
    // The marker contains no semicolon, so a missing key cannot pass for a list when entries are
    // counted.
    return v ? MongoClientDict::ToText(*v) : std::string("<missing>");
}

// The list records, without a stored profile.
template <typename Record>
Record Read(std::string_view text, const Record& def, bool* ok = nullptr) {
    // The record is returned even when reading failed, so its values mean something only if ok is
    // true.
    Record r;
    bool done = r.DeSerialize(text, def);
    if (ok) *ok = done;
    return r;
}

// A fresh persistent folder, the cipher password and the example default row.
struct Profile : ::testing::Test {
    std::filesystem::path root;
    void SetUp() override {
        // gtest runs TearDown even after a skip here. root is still empty then, and TearDown uses
        // that to tell that nothing was set up.
        if (!Cipher::Available()) GTEST_SKIP() << "no platform cipher in this build";
        std::string dir = (std::filesystem::temp_directory_path() / "airfight-profile-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own writable buffer. root is set only once the folder exists.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        root = dir;
        // The folder comes before the settings are reset, so that what follows is read from and
        // written to the new one.
        engine::Files::SetPersistentDataPath(root.string());
        engine::Prefs::Reset();
        engine::Overrides::Clear();
        // Set after Clear, which would remove it again, and before anything is enciphered.
        engine::Overrides::Set(Cipher::kPasswordSetting, "profile-password");
        engine::Log::SetPrint(false);
        VeltraDebug::DebugMode = DebugMODE::NoDebug;
        CommonDB::TextLookup = nullptr;
        CommonDB::DefaultUserRow = kExampleRow;
        // The default client is built from DefaultUserRow, so a rebuild before the assignment
        // above would still use the previous row.
        GameClient::RebuildDefaultClient();
        GameClient::ForgetCachedIdentity();
    }
    void TearDown() override {
        if (root.empty()) return;
        GameClient::ForgetCachedIdentity();
        CommonDB::TextLookup = nullptr;
        VeltraDebug::DebugMode = DebugMODE::NoDebug;
        engine::Prefs::Reset();
        engine::Overrides::Clear();
        engine::Log::SetPrint(true);
        std::filesystem::remove_all(root);
    }
    // Stored settings as the next start of the game finds them.
    static void Restart() {
        // Both memory copies have to go: with either left in place, a test could read back what it
        // had just set without touching the stored data.
        engine::Prefs::Reset();
        GameClient::ForgetCachedIdentity();
    }
};

} // namespace

TEST(ProfileLists, RecordTextForms) {
    ClientMission m;
    ClientFighter f;
    ClientAmmo a;
    // A fresh record is all zero and writes as an empty text, which is how a list stores something
    // that is not owned.
    EXPECT_EQ(m.Serialize(), "");
    m.Level = 1;
    EXPECT_EQ(m.Serialize(), "L1");
    f.Level = 1111;
    EXPECT_EQ(f.Serialize(), "L1111");
    struct AmmoCase {
        int ammo, unlocked;
        const char* text;
    };
    // Only a record with both values at 0 is empty. Once one of them is set, both are written, so
    // an unlocked item without ammo is A0,U1. Owned and non-empty text must agree.
    for (const AmmoCase& c : {AmmoCase{0, 0, ""}, AmmoCase{0, 1, "A0,U1"}, AmmoCase{100, 1, "A100,U1"},
                              AmmoCase{5, 0, "A5,U0"}, AmmoCase{-3, 0, "A-3,U0"}}) {
        a.Ammo = c.ammo;
        a.Unlocked = c.unlocked;
        EXPECT_EQ(a.Serialize(), c.text);
        EXPECT_EQ(a.IsOwned(), *c.text != '\0');
    }
}

TEST(ProfileLists, ReadingByPrefix) {
    ClientAmmo def{};
    def.Ammo = 7;
    def.Unlocked = 1;
    struct Case {
        const char* text;
        bool ok;
        int ammo, unlocked;
    };
    // Values are found by their first letter, so the order is free. A missing one comes from the
    // default record, an unknown letter is ignored, and of two entries with the same letter the
    // first counts. A number that is empty, malformed or too large for an int fails the whole
    // record.
    for (const Case& c : {Case{"", true, 7, 1}, Case{"A3,U0", true, 3, 0}, Case{"U0,A3", true, 3, 0},
                          Case{"A9", true, 9, 1}, Case{"X5", true, 7, 1}, Case{"A2,A8", true, 2, 1},
                          Case{"A", false, 0, 0}, Case{"Ax,U1", false, 0, 0}, Case{"A1,U1.5", false, 0, 0},
                          Case{"A99999999999", false, 0, 0}}) {
        bool ok = false;
        ClientAmmo r = Read(c.text, def, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // After a failure the record's values are not specified by this test.
        if (!c.ok) continue;
        EXPECT_EQ(r.Ammo.Val(), c.ammo) << c.text;
        EXPECT_EQ(r.Unlocked.Val(), c.unlocked) << c.text;
    }
    ClientFighter fdef{};
    fdef.Level = 1111;
    EXPECT_EQ(Read("", fdef).Level.Val(), 1111);
    EXPECT_EQ(Read("L2131", fdef).Level.Val(), 2131);
    EXPECT_EQ(GameClientAsset::StrFindProperty("N", "none", {"L1", "Nabc"}), "abc");
    EXPECT_EQ(GameClientAsset::FloatFindProperty("F", 0.5f, {"F2.25"}), 2.25f);
    EXPECT_EQ(GameClientAsset::BoolFindProperty("B", false, {"Btrue"}), true);
    // A value that is present but unreadable gives no value at all, not the default, so a caller
    // can tell damage from absence.
    EXPECT_EQ(GameClientAsset::BoolFindProperty("B", false, {"Byes"}), std::nullopt);
}

TEST(ProfileLists, WholeLists) {
    std::vector<ClientFighter> defaults(GameClient::kFighterCount);
    // Only fighter 0 has a non-zero default, so the checks can tell a filled-in default from a
    // plain zero.
    defaults[0].Level = 1111;
    std::vector<ClientFighter> list(GameClient::kFighterCount);

    // Empty, short and long texts: missing entries are the default records.
    for (const char* text : {"", "L1111;", ";;;", "L1111;L1211;"}) {
        // The same list is reused for all four texts, so each read must also replace what the one
        // before left behind.
        ASSERT_TRUE(GameClient::DeserializeData(text, list, defaults)) << text;
        EXPECT_EQ(list[0].Level.Val(), 1111) << text;
        EXPECT_EQ(list[59].Level.Val(), 0) << text;
    }
    EXPECT_EQ(list[1].Level.Val(), 1211);
    std::string full = GameClient::SerializeData(list);
    // Each record ends with a semicolon, the empty ones too, so the count equals the number of
    // fighters and positions are kept.
    EXPECT_EQ(Semicolons(full), 60u);
    EXPECT_EQ(full.rfind("L1111;L1211;", 0), 0u);
    ASSERT_TRUE(GameClient::DeserializeData(full + "L5;L6;", list, defaults)) << "extra entries are ignored";

    // A bad number anywhere is an error and changes nothing.
    int bad = -1;
    // The first entry is valid and comes before the bad one, yet level 1111 stays in place below:
    // nothing is taken over until the whole text has been read. The last argument receives the
    // index of the bad entry.
    EXPECT_FALSE(GameClient::DeserializeData("L2222;Lx;", list, defaults, &bad));
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(list[0].Level.Val(), 1111);
    EXPECT_EQ(list[1].Level.Val(), 1211);
}

TEST_F(Profile, NewProfileFromTheExampleRow) {
    CommonDB::TextLookup = [](const std::string& key) { return key == "Pilot" ? std::string("Pilote") : key; };
    GameClient client;
    EXPECT_EQ(client.money.Val(), 500);
    EXPECT_EQ(client.gold.Val(), 10);
    EXPECT_EQ(client.xp.Val(), 0);
    EXPECT_EQ(client.trophy.Val(), 0);
    EXPECT_EQ(client.slot_0.Val(), 0);
    EXPECT_EQ(client.slot_1.Val(), 5);
    EXPECT_EQ(client.slot_2.Val(), -1);
    // Each ammo cell of the row also unlocks its item, as the value 1 next to the amounts shows.
    EXPECT_EQ(client.ammo_data[0].Ammo.Val(), 100);
    EXPECT_EQ(client.ammo_data[0].Unlocked.Val(), 1);
    EXPECT_EQ(client.ammo_data[5].Ammo.Val(), 8);
    EXPECT_EQ(client.ammo_data[5].Unlocked.Val(), 1);
    EXPECT_EQ(client.ammo_data[15].Ammo.Val(), 2);
    EXPECT_EQ(client.ammo_data[16].Ammo.Val(), 1);
    EXPECT_EQ(client.fighter_id.Val(), 0);
    // Fighter 0 starts at 1111 although no cell of the row says so.
    EXPECT_EQ(client.fighters_data[0].Level.Val(), 1111);
    EXPECT_EQ(client.fighters_data[1].Level.Val(), 0);
    ASSERT_EQ(client.name.rfind("Pilote ", 0), 0u) << client.name;
    // 7 is the length of the translated name and the space behind it. The rest is the random
    // number, which lies between 1000 and 9998.
    int number = std::stoi(client.name.substr(7));
    EXPECT_GE(number, 1000);
    EXPECT_LE(number, 9998);
    EXPECT_GE(client.avatar_no, 0);
    EXPECT_LE(client.avatar_no, 4);
    EXPECT_EQ(client.wave.Val(), 0);
    EXPECT_FALSE(client.inv_redeem);

    const GameClient& def = GameClient::DefaultClient();
    // The default client keeps the name of the row without a number.
    EXPECT_EQ(def.name, "Pilot");
    EXPECT_TRUE(def.MongoClient.Empty()) << "the default client is never filled or saved";
}

TEST_F(Profile, DefaultRowWithBadCells) {
    // The row stops after the second ammo cell, so items 15 and 16 have no cell, and x stands
    // where the money belongs. The cells behind a bad one keep their positions.
    GameClient def = GameClient::FromDefaultUserRow("Ace, 1, x, 3, 4, 60, 5, -1, 9, 8");
    EXPECT_EQ(def.money.Val(), 0) << "an unparsable cell stays at 0";
    EXPECT_EQ(def.gold.Val(), 3);
    EXPECT_EQ(def.slot_0.Val(), 60);
    EXPECT_EQ(def.ammo_data[5].Ammo.Val(), 8);
    EXPECT_EQ(def.ammo_data[15].Ammo.Val(), 0) << "missing cells stay at 0";
    EXPECT_EQ(def.fighters_data[0].Level.Val(), 1111);
}

TEST_F(Profile, DictionaryKeepsTheFieldOrder) {
    GameClient client;
    EXPECT_EQ(client.MongoClient.Keys(), GameClient::Keys());
    ASSERT_EQ(GameClient::Keys().size(), 22u);
    const std::string json = client.ToJson();
    // The first key follows the opening brace at position 1, so starting from 0 works for it too.
    // Each later key must stand further back than the one before, which pins the order.
    size_t last = 0;
    for (const std::string& key : GameClient::Keys()) {
        size_t at = json.find("\"" + key + "\":");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_NE(json.find("\"inv_redeem\":false"), std::string::npos);
    EXPECT_NE(json.find("\"money\":500,"), std::string::npos);
    EXPECT_EQ(Semicolons(ListText(client, "missions_data")), 150u);
    EXPECT_EQ(Semicolons(ListText(client, "fighters_data")), 60u);
    EXPECT_EQ(Semicolons(ListText(client, "ammo_data")), 50u);

    GameClient other;
    // The round trip must give back the same text and an equal dictionary, so neither values nor
    // order may change on the way.
    ASSERT_TRUE(other.MergeJson(json));
    EXPECT_EQ(other.ToJson(), json);
    EXPECT_EQ(*MongoClientDict::FromJson(json), client.MongoClient);
}

TEST_F(Profile, FieldsAndDictionaryAgree) {
    GameClient client;
    client.notif_id = "push-1";
    // The two bytes are one Arabic letter in UTF-8, so the name also checks text outside ASCII.
    client.name = "Maverick \xD8\xAE";
    client.avatar_no = 3;
    client.xp = 1234;
    client.trophy = 56;
    client.wave = 7;
    client.gold = 89;
    client.money = -5;
    client.mm_score = 100;
    client.inv_cnt = 2;
    client.inv_redeem = true;
    client.gift_code = "spring";
    client.fighter_id = 4;
    client.slot_0 = 1;
    client.slot_1 = 6;
    client.slot_2 = 12;
    client.reward_day = 4;
    client.reward_finish = 1700000000;
    client.energy_time = 1699999000;
    // 149 is the last of 150 missions, so the end of the list is covered as well.
    client.missions_data[149].Level = 1;
    client.fighters_data[4].Level = 2314;
    client.ammo_data[12].Ammo = 40;
    // The assignments above change only the fields; this call carries them into the dictionary,
    // which is then copied on its own.
    client.UpdateMongoClient();

    GameClient other;
    other.MongoClient = client.MongoClient;
    // The opposite direction, from the dictionary into the fields. Writing them back must give the
    // same dictionary again.
    ASSERT_TRUE(other.UpdateLocalClient());
    other.UpdateMongoClient();
    EXPECT_EQ(other.MongoClient, client.MongoClient);
    EXPECT_EQ(other.name, client.name);
    EXPECT_EQ(other.energy_time.Val(), 1699999000);
    EXPECT_EQ(other.missions_data[149].Level.Val(), 1);
    EXPECT_EQ(other.fighters_data[4].Level.Val(), 2314);
    EXPECT_EQ(other.ammo_data[12].Ammo.Val(), 40);
    EXPECT_EQ(other.ammo_data[0].Ammo.Val(), 100) << "the rest keeps the profile's own values";
}

TEST_F(Profile, ServerValuesAsNumbersOrTexts) {
    GameClient client;
    struct Case {
        const char* json;
        int gold;
        bool redeemed;
    };
    // Gold is taken as a whole number or as a text holding one. A word, a fraction, null or a
    // number beyond 32 bits leaves the 10 of the default row in place. The flag accepts a text in
    // either spelling, but not the number 1.
    for (const Case& c : {Case{R"({"gold":25})", 25, false}, Case{R"({"gold":"26"})", 26, false},
                          Case{R"({"gold":"many"})", 10, false}, Case{R"({"gold":5.5})", 10, false},
                          Case{R"({"gold":null})", 10, false}, Case{R"({"gold":5000000000})", 10, false},
                          Case{R"({"inv_redeem":"true"})", 10, true}, Case{R"({"inv_redeem":"True"})", 10, true},
                          Case{R"({"inv_redeem":1})", 10, false}, Case{R"({"unknown":1,"gold":3})", 3, false}}) {
        GameClient fresh;
        // The merge succeeds even with an unusable value: the one field keeps what it had and the
        // others are still read.
        ASSERT_TRUE(fresh.MergeJson(c.json)) << c.json;
        EXPECT_EQ(fresh.gold.Val(), c.gold) << c.json;
        EXPECT_EQ(fresh.inv_redeem, c.redeemed) << c.json;
        EXPECT_FALSE(fresh.MongoClient.Has("unknown")) << "keys the profile lacks are dropped";
    }
    // A shorter fighters list from the server: the missing fighters are the default records.
    ASSERT_TRUE(client.MergeJson(R"({"fighters_data":";L1211;"})"));
    EXPECT_EQ(client.fighters_data[0].Level.Val(), 1111);
    EXPECT_EQ(client.fighters_data[1].Level.Val(), 1211);
    EXPECT_EQ(client.fighters_data[2].Level.Val(), 0);
}

// A record that is not owned has an empty text form, and an empty entry reads
// as the default record: disowning fighter 0 does not survive a save.
TEST_F(Profile, EmptyEntriesReadAsTheDefaultRecord) {
    GameClient client;
    // L0 is an explicit level 0 and is read as such. Only an empty entry falls back to the
    // default, and the next write turns L0 into exactly that.
    ASSERT_TRUE(client.MergeJson(R"({"fighters_data":"L0;L1111;"})"));
    EXPECT_EQ(client.fighters_data[0].Level.Val(), 0);
    client.UpdateMongoClient();
    EXPECT_EQ(ListText(client, "fighters_data").substr(0, 7), ";L1111;");
    GameClient again;
    ASSERT_TRUE(again.MergeJson(client.ToJson()));
    EXPECT_EQ(again.fighters_data[0].Level.Val(), 1111);
}

TEST_F(Profile, SaveAndLoadAcrossARestart) {
    {
        GameClient client;
        // Loading without a stored profile succeeds and writes one at once, which the key check
        // below shows.
        ASSERT_TRUE(client.LoadFromPrefs()) << "no stored profile: the defaults are saved";
        EXPECT_TRUE(engine::Prefs::HasKey(GameClient::kClientDataKey));
        client.gold = 77;
        client.ammo_data[3].Unlocked = 1;
        ASSERT_TRUE(client.SaveToPrefs());
    }
    Restart();
    GameClient loaded;
    ASSERT_TRUE(loaded.LoadFromPrefs());
    EXPECT_EQ(loaded.gold.Val(), 77);
    // Ammo stays 0 but the item is unlocked, so the record is no longer empty and survives the
    // restart.
    EXPECT_EQ(loaded.ammo_data[3].Serialize(), "A0,U1");
    EXPECT_EQ(loaded.money.Val(), 500);

    const std::string stored = engine::Prefs::GetString(GameClient::kClientDataKey);
    EXPECT_EQ(stored.find("gold"), std::string::npos) << "stored enciphered";
    EXPECT_FALSE(engine::Prefs::HasKey(GameClient::kClientDataPlainKey));
    Deciphered plain = Cipher::Decrypt(stored);
    ASSERT_TRUE(plain.Ok());
    // The deciphered text must equal the JSON of the loaded profile, which shows that the setting
    // holds this JSON and nothing else.
    EXPECT_EQ(*plain.text, loaded.ToJson());
}

TEST_F(Profile, PlainCopyInDebugMode) {
    VeltraDebug::DebugMode = DebugMODE::ExtendedDebug;
    GameClient client;
    ASSERT_TRUE(client.SaveToPrefs());
    EXPECT_EQ(engine::Prefs::GetString(GameClient::kClientDataPlainKey), client.ToJson());
    VeltraDebug::DebugMode = DebugMODE::NoDebug;
    // Saving outside debug mode also removes the plain copy, so no outdated one stays behind.
    ASSERT_TRUE(client.SaveToPrefs());
    EXPECT_FALSE(engine::Prefs::HasKey(GameClient::kClientDataPlainKey));
}

TEST_F(Profile, UnreadableStoredProfileIsAnErrorAndKept) {
    struct Case {
        std::string stored;
        ProfileError error;
    };
    const std::string badList = R"({"gold":1,"ammo_data":"A1,U1;Ax;"})";
    // The cases fail one stage later each time: deciphering, also with a wrong password, then
    // parsing the JSON, then its outermost type, then a list inside it.
    for (const Case& c : {Case{"garbage!", ProfileError::Undecipherable},
                          Case{Cipher::Encrypt("{\"gold\":", "other password"), ProfileError::Undecipherable},
                          Case{Cipher::Encrypt("gold=5"), ProfileError::NotJson},
                          Case{Cipher::Encrypt("[1,2]"), ProfileError::NotAnObject},
                          Case{Cipher::Encrypt(badList), ProfileError::BadListEntry}}) {
        engine::Prefs::SetString(GameClient::kClientDataKey, c.stored);
        GameClient client;
        const std::string before = client.ToJson();
        ProfileResult result = client.LoadFromPrefs();
        EXPECT_EQ(result.error, c.error) << result.message;
        EXPECT_FALSE(result.message.empty());
        EXPECT_TRUE(client.StoredDataDamaged());
        EXPECT_EQ(client.ToJson(), before) << "nothing repaired or changed";
        // The last case holds a readable gold value of 1, but one bad list entry rejects the whole
        // profile, so the 10 of the default row remains.
        EXPECT_EQ(client.gold.Val(), 10);

        client.gold = 999;
        // While the stored copy is marked as damaged, saving is refused, so the player's data is
        // not replaced by defaults.
        EXPECT_FALSE(client.SaveToPrefs());
        EXPECT_EQ(engine::Prefs::GetString(GameClient::kClientDataKey), c.stored) << "never overwritten";

        // The boot decides to go on: the damaged copy is set aside, then saving works.
        client.SetAsideDamagedStoredData();
        EXPECT_EQ(engine::Prefs::GetString(GameClient::kClientDataDamagedKey), c.stored);
        EXPECT_TRUE(client.SaveToPrefs());
        // Removed so that the next case cannot pass on the copy left by this one.
        engine::Prefs::DeleteKey(GameClient::kClientDataDamagedKey);
    }
}

TEST_F(Profile, IdentityValues) {
    // Nothing is stored yet: the two texts read as a dash and the number as −1.
    EXPECT_EQ(GameClient::MainId(), "-");
    EXPECT_EQ(GameClient::MainUsername(), "-");
    EXPECT_EQ(GameClient::MainNo(), -1);
    GameClient::SetMainId("65a1f0c2e4b0");
    GameClient::SetMainUsername("bt4hx8c-1234");
    GameClient::SetMainNo(4242);
    Restart();
    EXPECT_EQ(GameClient::MainId(), "65a1f0c2e4b0");
    EXPECT_EQ(GameClient::MainUsername(), "bt4hx8c-1234");
    EXPECT_EQ(GameClient::MainNo(), 4242);
    // Neither value may be readable in the settings, so even a part of it must not be found.
    EXPECT_EQ(engine::Prefs::GetString(GameClient::kClientIdKey).find("65a1"), std::string::npos);
    EXPECT_EQ(engine::Prefs::GetString(GameClient::kClientUNKey).find("1234"), std::string::npos);

    engine::Prefs::SetString(GameClient::kClientIdKey, "damaged");
    EXPECT_EQ(GameClient::MainId(), "65a1f0c2e4b0") << "cached after the first read";
    GameClient::ForgetCachedIdentity();
    // With the cache gone the damaged setting is read, and an unreadable id counts as none.
    EXPECT_EQ(GameClient::MainId(), "-");
    GameClient::DeleteMainId();
    Restart();
    EXPECT_FALSE(engine::Prefs::HasKey(GameClient::kClientIdKey));
    EXPECT_EQ(GameClient::MainUsername(), "bt4hx8c-1234") << "only the id goes";
}

TEST(ProfileInvite, Wrappers) {
    // Turning a number into an invite id and back must give the same number. Texts that are no
    // valid id give −1, and −1 itself becomes a dash.
    EXPECT_EQ(GameClient::InvID2ClientNo(GameClient::ClientNoToInvID(4242)), 4242);
    EXPECT_EQ(GameClient::InvID2ClientNo("ABCDEF"), -1);
    EXPECT_EQ(GameClient::InvID2ClientNo("ABCDEFGH"), -1);
    EXPECT_EQ(GameClient::ClientNoToInvID(-1), "-");
    // Digits count in base 36, with 0 to 9 before the letters, so 35 is z.
    EXPECT_EQ(GameClient::CodeToChar(35), "z");
    EXPECT_EQ(GameClient::CharToCode('9'), 9);
    // 36^6 is 2176782336, which is above the 32-bit limit of 2147483647, so the power must be
    // computed in a wider type. One less is the largest number that six such digits can hold.
    EXPECT_EQ(GameClient::PowerInt(36, 6) - 1, 2176782335);
}
