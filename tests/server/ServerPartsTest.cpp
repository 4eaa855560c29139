// The server's parts on their own: profile checks, the store, served names,
// rate limits and save codes.
#include "tests/server/ServerFixture.h"

#include "server/FileStore.h"
#include "server/Profile.h"
#include "server/RateLimiter.h"
#include "server/RestoreGuard.h"
#include "server/SaveCode.h"
#include "server/SqliteStorage.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

using nlohmann::json;
using namespace server;

// Keys are compared by position, so inserting, removing or reordering one in ProfileKeys() needs
// the same change in this list.
TEST(ProfileTest, TheKeysOfTheProfileInOrder) {
    const char* expected[] = {"notif_id", "name", "avatar_no", "xp", "trophy", "wave", "gold", "money",
                              "mm_score", "inv_cnt", "inv_redeem", "gift_code", "fighter_id", "slot_0", "slot_1",
                              "slot_2", "reward_day", "reward_finish", "energy_time", "missions_data",
                              "fighters_data", "ammo_data"};
    auto keys = ProfileKeys();
    // This must stop the test on a mismatch, because the loop below indexes expected by the size
    // of keys.
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_STREQ(keys[i].Name, expected[i]);
    EXPECT_TRUE(FindProfileKey("inv_cnt")->ServerOwned);
    EXPECT_FALSE(FindProfileKey("notif_id")->Public);
    EXPECT_TRUE(FindProfileKey("trophy")->Public);
}

// ParseProfile brings a number outside its range to the nearest limit instead of refusing the
// profile: gold -5000000 becomes -1000000 and mm_score 101 becomes 100. Both names are then
// reported in Capped.
TEST(ProfileTest, AcceptsTheGameTypesAndClampsRanges) {
    ProfileParse p = ParseProfile(json::parse(R"({"gold": -5000000, "mm_score": 101, "inv_redeem": true,
        "name": "Ace", "inv_cnt": 9, "energy_time": -10})"));
    ASSERT_TRUE(p.Error.empty()) << p.Error;
    // Values pairs a key pointer with a variant. Indexing by name keeps the checks below
    // independent of the order in which the parser returns them.
    std::map<std::string, ProfileValue> v;
    for (auto& [k, val] : p.Values) v[k->Name] = val;
    EXPECT_EQ(std::get<int64_t>(v["gold"]), -1000000);
    EXPECT_EQ(std::get<int64_t>(v["mm_score"]), 100);
    EXPECT_EQ(std::get<bool>(v["inv_redeem"]), true);
    EXPECT_EQ(std::get<std::string>(v["name"]), "Ace");
    // A negative time is within this key's range, so it comes back unchanged and is missing from
    // the capped set below.
    EXPECT_EQ(std::get<int64_t>(v["energy_time"]), -10);
    // The check uses count because operator[] would insert an empty entry and make the key look
    // present.
    EXPECT_EQ(v.count("inv_cnt"), 0u) << "server-owned keys are dropped";
    std::set<std::string> capped(p.Capped.begin(), p.Capped.end());
    EXPECT_EQ(capped, (std::set<std::string>{"gold", "mm_score"}));
}

TEST(ProfileTest, ListsAreCheckedRecordByRecord) {
    const ProfileKey& ammo = *FindProfileKey("ammo_data");
    const ProfileKey& missions = *FindProfileKey("missions_data");
    bool capped = false;
    std::string error;
    // The empty record between the two semicolons is kept, so later records stay at their
    // positions.
    EXPECT_EQ(NormalizeList(ammo, "A100,U1;;A0,U1;", &capped, &error), "A100,U1;;A0,U1;");
    EXPECT_FALSE(capped);
    // Both fields are out of range and are clamped separately: A-5 rises to A0 and U3 drops to U1.
    EXPECT_EQ(NormalizeList(ammo, "A-5,U3;", &capped, &error), "A0,U1;");
    EXPECT_TRUE(capped);
    // An empty list is a valid result equal to "", which differs from a refused list, where the
    // result converts to false.
    EXPECT_EQ(NormalizeList(missions, "", &capped, &error), "");
    EXPECT_EQ(NormalizeList(missions, ";;;", &capped, &error), ";;;");
    EXPECT_FALSE(NormalizeList(missions, "A1;", &capped, &error)) << "missions have levels only";
    EXPECT_FALSE(NormalizeList(missions, "L;", &capped, &error));
    EXPECT_FALSE(NormalizeList(missions, "L1,;", &capped, &error));
    // The number has eleven digits, more than a 32-bit integer can hold. The list is refused here,
    // not clamped as A-5 was above.
    EXPECT_FALSE(NormalizeList(missions, "L99999999999;", &capped, &error));
    // The string is 2000 empty records, so empty ones count towards the limit too. The message
    // starts with the key's name.
    EXPECT_FALSE(NormalizeList(missions, std::string(2000, ';'), &capped, &error));
    EXPECT_EQ(error, "missions_data: too many records");
}

TEST(FileStoreTest, OnlyTheServedKindsByBareName) {
    EXPECT_TRUE(FileStore::IsServedName("CommonDB.info"));
    EXPECT_TRUE(FileStore::IsServedName("CommonDB_v2.info"));
    EXPECT_TRUE(FileStore::IsServedName("Dicfa.txt"));
    EXPECT_TRUE(FileStore::IsServedName("Textures/Lv2-0.jpg"));
    // A .txt extension is not enough: the name must be Dic plus a language code. Dicfa.txt passes,
    // while the capitals in DicEN.txt and the third letter in Dicfaa.txt do not.
    EXPECT_FALSE(FileStore::IsServedName("settings.txt"));
    EXPECT_FALSE(FileStore::IsServedName("DicEN.txt"));
    EXPECT_FALSE(FileStore::IsServedName("Dicfaa.txt"));
    EXPECT_FALSE(FileStore::IsServedName("../CommonDB.info"));
    EXPECT_FALSE(FileStore::IsServedName("a/CommonDB.info"));
    EXPECT_FALSE(FileStore::IsServedName(".info"));
    EXPECT_FALSE(FileStore::IsServedName("-x.info"));
    // One folder level, Textures, is accepted with a bare .jpg name after it; a parent step, a
    // deeper folder or another extension is refused.
    EXPECT_FALSE(FileStore::IsServedName("Textures/../x.jpg"));
    EXPECT_FALSE(FileStore::IsServedName("Textures/a/b.jpg"));
    EXPECT_FALSE(FileStore::IsServedName("Textures/x.png"));
    EXPECT_FALSE(FileStore::IsServedName("/etc/passwd"));
    // The explicit length 7 covers x, the zero byte and the five characters of .info. Without it
    // the string would end at the zero byte and the test would only check "x".
    EXPECT_FALSE(FileStore::IsServedName(std::string("x\0.info", 7)));
}

TEST(FileStoreTest, ServesTheGameDataFolderAsItIsLaidOut) {
    // Without the variable the data folder is looked for below the working directory, and the test
    // skips when commondb.txt is not there.
    const char* source = std::getenv("AIRFIGHT_SOURCE_DIR");
    std::string data = std::string(source ? source : ".") + "/data";
    if (!std::filesystem::exists(data + "/commondb.txt")) GTEST_SKIP() << "no data folder at " << data;
    FileStore files(data);
    auto db = files.Read("CommonDB.info");
    ASSERT_TRUE(db);
    // Binary mode keeps line endings as they are on disk, so the comparison is byte for byte.
    std::ifstream in(data + "/commondb.txt", std::ios::binary);
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(db->Bytes, expected);
    EXPECT_TRUE(files.Stamp("CommonDB.info"));
    for (const char* lang : {"fa", "ar", "en", "fr", "it", "es", "gr", "jp", "ch", "ru"})
        EXPECT_TRUE(files.Read(std::string("Dic") + lang + ".txt")) << lang;
    EXPECT_FALSE(files.Read("settings.txt"));
    EXPECT_FALSE(files.Read("stores.info"));
    EXPECT_FALSE(files.Read("Textures/Lv2-0.jpg")) << "no textures ship with the game";
}

// CommonDB.info exists under both its served name and its layout name, so the content shows which
// one won. Dicen.txt exists only below dic/, which shows the fallback is reached.
TEST(FileStoreTest, FlatFilesComeBeforeTheDataLayout) {
    servertest::TempDir dir;
    dir.Write("CommonDB.info", "flat");
    dir.Write("commondb.txt", "layout");
    dir.Write("dic/Dicen.txt", "layout dic");
    FileStore files(dir.Path());
    EXPECT_EQ(files.Read("CommonDB.info")->Bytes, "flat");
    EXPECT_EQ(files.Read("Dicen.txt")->Bytes, "layout dic");
    // The order of the candidates is the order of preference: the served name first, then the
    // lower-case .txt name of the data layout.
    EXPECT_EQ(FileStore::Candidates("CommonDB2.info"), (std::vector<std::string>{"CommonDB2.info", "commondb2.txt"}));
}

TEST(RateLimiterTest, CountsPerKeyInASlidingWindow) {
    // Two calls are allowed per key in ten seconds. The time is passed to Allow, so the test needs
    // no sleeping.
    RateLimiter limiter(2, std::chrono::seconds(10));
    auto t = RateLimiter::Clock::now();
    EXPECT_TRUE(limiter.Allow("a", t));
    EXPECT_TRUE(limiter.Allow("a", t));
    EXPECT_FALSE(limiter.Allow("a", t));
    EXPECT_TRUE(limiter.Allow("b", t));
    // After 9 seconds both calls made at t still lie in the window; after 11 seconds they have
    // left it.
    EXPECT_FALSE(limiter.Allow("a", t + std::chrono::seconds(9)));
    EXPECT_TRUE(limiter.Allow("a", t + std::chrono::seconds(11)));
}

TEST(RestoreGuardTest, ANumberBacksOffForItsGuessersOnly) {
    RestoreLimits limits;
    // The two address limits are set far above the number of tries made here, so any wait comes
    // from the back-off on the player number alone.
    limits.TriesPerAddress = 100;
    limits.WrongPerAddress = 100;
    limits.FreeWrongPerPlayer = 2;
    limits.FirstBackOff = std::chrono::seconds(2);
    limits.LongestBackOff = std::chrono::seconds(16);
    RestoreGuard g(limits);
    // Times are handed to the guard, so the test moves t forward itself and waits for nothing.
    auto t = RestoreGuard::Clock::time_point{} + std::chrono::hours(10);
    g.Record("A", 7, false, t);
    EXPECT_EQ(g.SecondsToWait("A", 7, t), 0) << "one wrong code is free";
    g.Record("A", 7, false, t);
    // Each further wrong code doubles the wait, up to the longest.
    const int waits[] = {2, 4, 8, 16, 16};
    // The second wrong code starts a wait of 2 seconds, and the next ones give 4, 8 and 16.
    // Another doubling would give 32, which LongestBackOff holds at 16.
    for (int expected : waits) {
        EXPECT_EQ(g.SecondsToWait("A", 7, t), expected);
        EXPECT_EQ(g.SecondsToWait("B", 7, t), 0) << "an address that has not guessed is let through";
        EXPECT_EQ(g.SecondsToWait("A", 8, t), 0) << "other numbers are not held up";
        // The wait is over at exactly the stated second, so the check after this step already
        // expects 0. The next wrong code is then recorded at that moment.
        t += std::chrono::seconds(expected);
        EXPECT_EQ(g.SecondsToWait("A", 7, t), 0);
        g.Record("A", 7, false, t);
    }
    // The last Record in the loop left A with a new wait, so the 0 below comes from B's right code
    // for number 7, not from time passing.
    g.Record("B", 7, true, t);
    EXPECT_EQ(g.SecondsToWait("A", 7, t), 0) << "the owner's right code ends the back-off";
}

TEST(RestoreGuardTest, AnAddressIsLimitedInWrongAndInAllTries) {
    RestoreLimits limits;
    limits.TriesPerAddress = 5;
    limits.WrongPerAddress = 2;
    RestoreGuard g(limits);
    auto t = RestoreGuard::Clock::time_point{} + std::chrono::hours(10);
    // The two wrong codes go to different numbers, and the wait is asked for a third one. It
    // therefore comes from the address limit, not from a number's back-off, and lasts the full
    // hour of 3600 seconds.
    g.Record("A", 1, false, t);
    g.Record("A", 2, false, t);
    EXPECT_EQ(g.SecondsToWait("A", 3, t), 3600);
    // All five codes are right, which shows that successes use up TriesPerAddress as well.
    for (int i = 0; i < 5; ++i) g.Record("B", 10 + i, true, t);
    // The tries were made at t, so after 600 seconds 3600 - 600 = 3000 remain.
    EXPECT_EQ(g.SecondsToWait("B", 20, t + std::chrono::seconds(600)), 3000);
    EXPECT_EQ(g.SecondsToWait("B", 20, t + std::chrono::hours(1)), 0) << "the window slides";
}

TEST(SaveCodeTest, FormAndComparison) {
    std::string code = MakeSaveCode(12345);
    EXPECT_TRUE(IsSaveCodeForm(code)) << code;
    // A save code is the seven-character invite code of the player number, a separator at index 7,
    // and the PIN from index 8.
    EXPECT_EQ(code.substr(0, 7), InviteCodeOf(12345));
    EXPECT_NE(code[8], '0');
    std::set<std::string> pins;
    // The number is the same each time, so only the PIN can differ. Two equal PINs may turn up by
    // chance, which is why the check below does not demand 50.
    for (int i = 0; i < 50; ++i) pins.insert(MakeSaveCode(1).substr(8));
    EXPECT_GT(pins.size(), 45u) << "PINs are random";
    // Letter case is ignored in the comparison, but a differing digit or length is not.
    EXPECT_TRUE(SameSaveCode("abc1234-567890", "ABC1234-567890"));
    EXPECT_FALSE(SameSaveCode("abc1234-567890", "abc1234-567891"));
    EXPECT_FALSE(SameSaveCode("abc1234-56789", "abc1234-567890"));
    // A PIN that starts with 0 is not a valid form, in line with the check on code[8] above.
    EXPECT_FALSE(IsSaveCodeForm("abc1234-012345"));
    EXPECT_FALSE(IsSaveCodeForm("abc1234"));
    EXPECT_FALSE(IsSaveCodeForm("abc-234-123456"));
    EXPECT_EQ(InviteCodeOf(-1), "-");
}

// GoogleTest builds a new fixture object for each test, so each one gets its own empty folder. A
// store declared inside a test is closed before the folder is removed.
class StorageTest : public ::testing::Test {
protected:
    servertest::TempDir m_dir;
};

TEST_F(StorageTest, FilesUseWriteAheadLogging) {
    SqliteStorage s(m_dir.Path() + "/s.db");
    EXPECT_EQ(s.JournalMode(), "wal");
}

TEST_F(StorageTest, ApplyOnceRollsBackWhenTheWorkFails) {
    SqliteStorage s(m_dir.Path() + "/s.db");
    // The callback receives the new record's number and returns its save code; a fixed code is
    // enough here.
    StoredClient c = s.CreateClient({}, [](int64_t) { return std::string("aaaaaaa-123456"); });
    const ProfileKey* gold = FindProfileKey("gold");
    // The update is made inside the work passed to ApplyOnce, so it belongs to the same unit as
    // the recorded reply. An exception must undo both and still reach the caller.
    EXPECT_THROW(s.ApplyOnce("request-0001", "f", [&]() -> Reply {
        s.UpdateClient(c.Id, {{gold, int64_t{5}}});
        throw std::runtime_error("failed half way");
    }),
                 std::runtime_error);
    EXPECT_TRUE(s.LoadClient(c.Id)->Values.empty()) << "nothing of the failed unit stays";
    // The id was not recorded, so the re-send runs.
    Reply r = s.ApplyOnce("request-0001", "f", [&] {
        // The value is 6, not the 5 of the failed run, so the check below can tell which write is
        // stored.
        s.UpdateClient(c.Id, {{gold, int64_t{6}}});
        return Reply{200, "text/plain", "ok"};
    });
    EXPECT_EQ(r.Body, "ok");
    EXPECT_EQ(std::get<int64_t>(s.LoadClient(c.Id)->Values.at(0).second), 6);
    int runs = 0;
    // This call has the same id and fingerprint as the one that succeeded, so the stored reply
    // comes back and the work is not run.
    Reply again = s.ApplyOnce("request-0001", "f", [&] {
        ++runs;
        return Reply{};
    });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(again.Body, "ok");
}

TEST_F(StorageTest, RecordsSurviveAReopen) {
    std::string id;
    {
        SqliteStorage s(m_dir.Path() + "/s.db");
        id = s.CreateClient({{FindProfileKey("name"), std::string("Ace")}}, [](int64_t) { return std::string("x"); }).Id;
        // The reply is recorded before the block ends and closes this store, so the second store
        // can only know it from the file.
        s.ApplyOnce("request-0002", "f", [] { return Reply{200, "text/plain", "first"}; });
    }
    SqliteStorage s(m_dir.Path() + "/s.db");
    auto c = s.LoadClient(id);
    ASSERT_TRUE(c);
    EXPECT_EQ(std::get<std::string>(c->Values.at(0).second), "Ace");
    // The work passed here returns an empty reply, so "first" must be the recorded one.
    EXPECT_EQ(s.ApplyOnce("request-0002", "f", [] { return Reply{}; }).Body, "first");
}

TEST_F(StorageTest, AnOlderDatabaseGetsNewProfileColumns) {
    std::string path = m_dir.Path() + "/old.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // This layout has only name and mm_score as profile columns, no column for a key hash or a
        // reply's key record, and no schema_version table. Opening it through SqliteStorage has to
        // add what is lacking without losing the row.
        const char* sql = "CREATE TABLE clients (no INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, "
                          "un TEXT NOT NULL, locked INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL, "
                          "updated INTEGER NOT NULL, later_set TEXT NOT NULL DEFAULT '', later_add TEXT NOT NULL "
                          "DEFAULT '', later_support TEXT NOT NULL DEFAULT '', name TEXT, mm_score INTEGER);"
                          "INSERT INTO clients (id, un, created, updated, name) VALUES ('old1', 'u', 0, 0, 'Old');"
                          "CREATE TABLE request_ids (id TEXT PRIMARY KEY, fingerprint TEXT NOT NULL, status INTEGER "
                          "NOT NULL, content_type TEXT NOT NULL, body BLOB NOT NULL, created INTEGER NOT NULL);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    SqliteStorage s(path);
    ASSERT_TRUE(s.UpdateClient("old1", {{FindProfileKey("ammo_data"), std::string("A1;")}}));
    auto c = s.LoadClient("old1");
    ASSERT_TRUE(c);
    // The two values are the old name and the new ammo_data. mm_score is NULL in the row and is
    // left out of Values.
    EXPECT_EQ(c->Values.size(), 2u);
    EXPECT_TRUE(c->KeyHash.empty()) << "a record from before keys has none";
    ASSERT_TRUE(s.SetKeyHash("old1", "feed"));
    EXPECT_EQ(s.LoadClientByKeyHash("feed")->Id, "old1");
    Reply keyed{200, "application/json", "{}"};
    // KeyRecord has to be stored with the reply: the second ApplyOnce passes work that returns an
    // empty Reply, yet "old1" must come back.
    keyed.KeyRecord = "old1";
    s.ApplyOnce("request-0003", "f", [&] { return keyed; });
    EXPECT_EQ(s.ApplyOnce("request-0003", "f", [] { return Reply{}; }).KeyRecord, "old1");
}

// Sustained writes as the game makes them: one record updated again and again,
// each with its own request id. The size of the log file once they are done.
uintmax_t LogSizeAfterWrites(const std::string& path, int writes) {
    SqliteStorage s(path);
    StoredClient c = s.CreateClient({}, [](int64_t) { return std::string("aaaaaaa-123456"); });
    const ProfileKey* gold = FindProfileKey("gold");
    // Each pass needs its own request id, because a repeated one would return the recorded reply
    // and write nothing.
    for (int i = 0; i < writes; ++i)
        s.ApplyOnce("write-" + std::to_string(i) + "-aaaaaaaa", "f", [&] {
            s.UpdateClient(c.Id, {{gold, int64_t{i}}});
            return Reply{200, "text/plain", "ok"};
        });
    std::error_code ec;
    // The size is read while the store is still open, since SQLite normally removes the -wal file
    // when the last connection closes. The error code form returns instead of throwing when the
    // file is missing, and the function then gives 0.
    uintmax_t size = std::filesystem::file_size(path + "-wal", ec);
    return ec ? 0 : size;
}

TEST_F(StorageTest, TheLogStaysSmallUnderSustainedWrites) {
    uintmax_t size = LogSizeAfterWrites(m_dir.Path() + "/s.db", 5000);
    // 6u << 20 is 6 MiB, or 6291456 bytes.
    EXPECT_LT(size, 6u << 20) << "the log is checkpointed and cut back while the server runs";
}

// The figure for the notes: tests_server --gtest_also_run_disabled_tests --gtest_filter='*LogSizeAfter100000*'
TEST_F(StorageTest, DISABLED_LogSizeAfter100000Writes) {
    uintmax_t size = LogSizeAfterWrites(m_dir.Path() + "/s.db", 100000);
    std::printf("log after 100000 writes: %.2f MB\n", static_cast<double>(size) / 1e6);
}

TEST_F(StorageTest, ANewerSchemaIsRefused) {
    const std::string path = m_dir.Path() + "/s.db";
    { SqliteStorage s(path); }
    // The store opened and closed above has created the schema, so a plain SQLite connection can
    // now change its version number.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The exception is caught by hand, not with EXPECT_THROW, so that its message can be checked
    // for the version found.
    try {
        SqliteStorage s(path);
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("version 99, newer than this server knows"), std::string::npos) << e.what();
    }
}

TEST_F(StorageTest, UnopenableFileThrows) {
    // SQLite creates a missing database file but not missing folders, so opening this path fails.
    EXPECT_THROW(SqliteStorage(m_dir.Path() + "/no/such/folder/s.db"), std::runtime_error);
}

TEST(FileStoreTest, SecondFolderServesWhatTheFirstLacks) {
    servertest::TempDir first, second;
    second.Write("Textures/Lv2-0.jpg", "jpeg bytes");
    first.Write("CommonDB.info", "db");
    second.Write("CommonDB.info", "other db");
    // The folders are searched in the order given. CommonDB.info is in both with different bytes,
    // while the texture is only in the second.
    FileStore files(first.Path(), second.Path());
    ASSERT_TRUE(files.Read("Textures/Lv2-0.jpg"));
    EXPECT_EQ(files.Read("Textures/Lv2-0.jpg")->Bytes, "jpeg bytes");
    EXPECT_EQ(files.Read("CommonDB.info")->Bytes, "db") << "the first folder wins";
    EXPECT_FALSE(files.Read("Textures/Lv3-0.jpg"));
}
