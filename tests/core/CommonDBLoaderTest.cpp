// The start-up loader: download, else cache, else built-in; one bad file never stops a start.
#include "core/CommonDB.h"

#include "core/Cipher.h"
#include "engine/Files.h"
#include "engine/Overrides.h"
#include "tests/core/CommonDBTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using dbtest::BuiltIn;
using dbtest::LogRecorder;
using Source = CommonDB::DBSource;

namespace {

/// The lines of one load of the built-in copy, in order (country code empty: tier 0).
std::vector<std::string> LoadLines() {
    // The expected log follows the section order, with the tier line straight after its section,
    // so tests can compare the whole log and not just search it.
    std::vector<std::string> lines;
    for (const auto& name : dbtest::SectionOrder()) {
        lines.push_back("Loading Section: " + name);
        if (name == "AD Country Tier") lines.push_back("AD Tier Founded : 0");
    }
    return lines;
}

template <typename... T>
std::vector<std::string> Lines(const std::string& first, const std::vector<std::string>& middle, T... last) {
    // Puts one line before the load's own lines and any number after them.
    std::vector<std::string> out{first};
    out.insert(out.end(), middle.begin(), middle.end());
    (out.push_back(last), ...);
    return out;
}

// Gives each test its own persistent folder and password, and counts the loaded and fatal
// callbacks. The tests then set up the three sources, download, cache and built-in copy, and check
// which one was used and what the cache holds afterwards.
struct Loader : ::testing::Test {
    std::filesystem::path root;
    std::string dataPath;
    std::string builtIn;
    int loaded = 0;
    int fatal = 0;
    int fatalState = -1;

    void SetUp() override {
        if (!Cipher::Available()) GTEST_SKIP() << "no platform cipher in this build";
        builtIn = BuiltIn();
        std::string dir = (std::filesystem::temp_directory_path() / "airfight-commondb-XXXXXX").string();
        // mkdtemp writes the real name over the X's in `dir`; `root` is set only after it
        // succeeds.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        root = dir;
        // Kept because BuiltInIs points the data path at the test's own folder.
        dataPath = engine::Files::DataPath();
        engine::Files::SetPersistentDataPath(root.string());
        engine::Overrides::Clear();
        engine::Overrides::Set(Cipher::kPasswordSetting, "commondb-password");
        CommonDB::CountryCode = "";
        CommonDB::OnDBLoaded = [this] { ++loaded; };
        CommonDB::OnDBFatal = [this](int state) {
            ++fatal;
            fatalState = state;
        };
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped the test; an empty root means that nothing was set
        // up.
        if (root.empty()) return;
        // Both callbacks capture this fixture and must not outlive it.
        CommonDB::OnDBLoaded = nullptr;
        CommonDB::OnDBFatal = nullptr;
        engine::Files::SetDataPath(dataPath);
        engine::Overrides::Clear();
        std::filesystem::remove_all(root);
    }

    // Gives no value both when there is no cache file and when its content cannot be deciphered.
    std::optional<std::string> Cached() const {
        auto raw = engine::Files::ReadText(CommonDB::LocalPath());
        if (!raw) return std::nullopt;
        return Cipher::Decrypt(*raw).text;
    }
    void Cache(const std::string& plain) const { ASSERT_TRUE(engine::Files::WriteAtomic(CommonDB::LocalPath(), Cipher::Encrypt(plain))); }
    // Writes the bytes as they are, without enciphering, for caches that must fail to decipher.
    void CacheRaw(const std::string& bytes) const { ASSERT_TRUE(engine::Files::WriteAtomic(CommonDB::LocalPath(), bytes)); }
    /// A built-in copy of our own in a data folder of the test's.
    void BuiltInIs(const std::optional<std::string>& text) const {
        // The folder is made even without a text, so passing nullopt leaves a data folder in which
        // the built-in copy is missing.
        std::filesystem::create_directories(root / "data");
        if (text) {
            ASSERT_TRUE(engine::Files::WriteAtomic((root / "data" / CommonDB::BuiltInFile).string(), *text));
        }
        engine::Files::SetDataPath((root / "data").string());
    }
    std::string Variant(const std::string& giftCode) const {
        std::string t = builtIn;
        // 13 is the length of ",firstflight," with both commas. Only the gift code changes, so the
        // copy still parses and the code tells which source was loaded. If the built-in copy lost
        // that code, replace would throw.
        t.replace(t.find(",firstflight,"), 13, "," + giftCode + ",");
        return t;
    }
};

} // namespace

TEST_F(Loader, NoCacheWritesTheBuiltInCopyFirst) {
    LogRecorder log;
    // No download is passed. The result is Cached even on a first start, because the built-in copy
    // is written to the cache and then loaded from there.
    EXPECT_EQ(CommonDB::LoadCommonDB(std::nullopt), Source::Cached);
    EXPECT_EQ(Cached(), builtIn);
    EXPECT_EQ(log.Lines, Lines("Writing CommonDB for the first time", LoadLines(), std::string("DB Load Info Done")));
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(CommonDB::DBFatal);
    // The cache is enciphered, not the plain text.
    EXPECT_EQ(engine::Files::ReadText(CommonDB::LocalPath())->find("#Constants"), std::string::npos);

    // The next start finds the cache and writes nothing.
    log.Clear();
    EXPECT_EQ(CommonDB::LoadCommonDB(std::nullopt), Source::Cached);
    EXPECT_FALSE(log.Has("Writing CommonDB for the first time"));
}

TEST_F(Loader, GarbageCacheFallsBackToTheBuiltInCopyAndIsRewritten) {
    const std::string garbage[] = {"garbage", "", std::string(5000, 'A'), "\x01\x02\xff\xfe"};
    // Each pass overwrites the cache that the pass before had mended. The 5000 A's are well-formed
    // base64, so they get past decoding and must fail in deciphering.
    for (const auto& bytes : garbage) {
        CacheRaw(bytes);
        LogRecorder log;
        EXPECT_EQ(CommonDB::LoadCommonDB(std::nullopt), Source::BuiltIn);
        EXPECT_FALSE(CommonDB::DBFatal);
        EXPECT_EQ(fatal, 0);
        EXPECT_EQ(Cached(), builtIn) << "cache rewritten";
        ASSERT_FALSE(log.Lines.empty());
        // The reason in the middle depends on the bytes, so only the start and end are checked;
        // the line itself then serves in the comparison of the whole log.
        const std::string failsafe = log.Lines.front();
        EXPECT_EQ(failsafe.rfind("Unable To load Failsafe Database: cached CommonDB cannot be deciphered: ", 0), 0u) << failsafe;
        EXPECT_NE(failsafe.find("; Default database will be used instead"), std::string::npos);
        EXPECT_EQ(log.Lines, Lines(failsafe, LoadLines(), std::string("DB Load Info Done")));
    }
    // One successful load for each of the four inputs.
    EXPECT_EQ(loaded, 4);
}

TEST_F(Loader, CacheThatDoesNotParseFallsBackToTheBuiltInCopy) {
    // Enciphered with the right password, so it is the parser that refuses it and not the cipher.
    Cache("#NotADatabase\nTitle\n");
    LogRecorder log;
    EXPECT_EQ(CommonDB::LoadCommonDB(std::nullopt), Source::BuiltIn);
    EXPECT_EQ(Cached(), builtIn);
    // The one bad cache is reported under both messages, although no download was given.
    EXPECT_TRUE(log.Has("Unable To load New Database: Section: Constants Not Founded!; Old database will be used instead"));
    EXPECT_TRUE(log.Has("Unable To load Failsafe Database: Section: Constants Not Founded!; Default database will be used instead"));
    EXPECT_EQ(log.Lines.back(), "DB Load Info Done");
}

TEST_F(Loader, DownloadLoadsAndBecomesTheCache) {
    Cache(builtIn);
    const std::string fresh = Variant("newcode");
    LogRecorder log;
    EXPECT_EQ(CommonDB::LoadCommonDB(fresh), Source::Downloaded);
    EXPECT_EQ(CommonDB::GiftCode, "newcode");
    EXPECT_EQ(Cached(), fresh);
    EXPECT_EQ(log.Lines.back(), "DB Load Info Done");
}

TEST_F(Loader, BadDownloadFallsBackToTheCache) {
    // Its code differs from the built-in one, so "oldcode" below proves that the cache was used.
    const std::string old = Variant("oldcode");
    Cache(old);
    LogRecorder log;
    EXPECT_EQ(CommonDB::LoadCommonDB(std::string("#Constants\nTitle\n")), Source::Cached);
    EXPECT_EQ(CommonDB::GiftCode, "oldcode");
    // A refused download must not overwrite a cache that works.
    EXPECT_EQ(Cached(), old);
    ASSERT_EQ(log.Starting("Unable To load New Database: ").size(), 1u);
    EXPECT_EQ(log.Starting("Unable To load New Database: ")[0],
              "Unable To load New Database: Section: Constants has no row; Old database will be used instead");
    EXPECT_TRUE(log.Starting("Unable To load Failsafe Database: ").empty());
}

TEST_F(Loader, BadDownloadAndGarbageCacheGiveTheBuiltInCopy) {
    CacheRaw("not base64 at all");
    LogRecorder log;
    EXPECT_EQ(CommonDB::LoadCommonDB(std::string("nonsense")), Source::BuiltIn);
    EXPECT_EQ(Cached(), builtIn);
    EXPECT_EQ(log.Starting("Unable To load New Database: ").size(), 1u);
    EXPECT_EQ(log.Starting("Unable To load Failsafe Database: cached CommonDB cannot be deciphered").size(), 1u);
}

TEST_F(Loader, BadBuiltInCopyIsFatal) {
    // With the cache spoilt as well, no source is left to load.
    BuiltInIs(std::string("#Constants\n"));
    CacheRaw("garbage");
    LogRecorder log;
    // The state is static and other tests may have advanced it, so only the difference is checked.
    const int before = CommonDB::LoadDBState;
    EXPECT_EQ(CommonDB::LoadCommonDB(std::nullopt), Source::None);
    EXPECT_TRUE(CommonDB::DBFatal);
    EXPECT_EQ(fatal, 1);
    EXPECT_EQ(fatalState, CommonDB::LoadDBState);
    EXPECT_EQ(CommonDB::LoadDBState - before, 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(log.Lines.back(), "Unable To load Default Database: Section: Constants has no row");
    EXPECT_FALSE(log.Has("DB Load Info Done"));
    EXPECT_FALSE(Cached().has_value()) << "the garbage stays for the next start to mend";
}

TEST_F(Loader, MissingBuiltInCopyWithoutCacheIsFatal) {
    BuiltInIs(std::nullopt);
    LogRecorder log;
    EXPECT_EQ(CommonDB::LoadCommonDB(std::nullopt), Source::None);
    EXPECT_TRUE(CommonDB::DBFatal);
    EXPECT_EQ(fatal, 1);
    EXPECT_TRUE(log.Has(std::string("Unable To read the built-in CommonDB ") + CommonDB::BuiltInFile));
    // A failed load does not leave a cache file behind.
    EXPECT_FALSE(engine::Files::Exists(CommonDB::LocalPath()));
}

TEST_F(Loader, FatalFlagClearsOnTheNextGoodLoad) {
    BuiltInIs(std::nullopt);
    dbtest::LogRecorder log;
    EXPECT_EQ(CommonDB::LoadCommonDB(std::nullopt), Source::None);
    EXPECT_TRUE(CommonDB::DBFatal);
    // `builtIn` was read in SetUp, before the data folder was switched, so it can serve as a
    // download while the built-in file is still missing.
    EXPECT_EQ(CommonDB::LoadCommonDB(builtIn), Source::Downloaded);
    EXPECT_FALSE(CommonDB::DBFatal);
}
