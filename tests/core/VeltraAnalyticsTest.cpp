/*
 * Exercises the tag store and the debug log that goes with it. A tag set by a test is kept in a
 * table, enciphered into the stored settings and passed to an optional forwarder; reads convert it
 * to the type of the default they are given. Settings, overrides, debug mode and forwarder are all
 * global, so the TagStore fixture resets them around each test. The password override has to be in
 * place before a tag is stored or a stored table is read back.
 */
#include "core/VeltraAnalytics.h"

#include "core/Cipher.h"
#include "core/VeltraDebug.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A fresh persistent folder and cipher password per test; the log stays quiet.
struct TagStore : ::testing::Test {
    // Stays empty when SetUp skips or cannot make the folder, which is how TearDown knows there is
    // nothing to undo.
    std::filesystem::path root;
    void SetUp() override {
        if (!Cipher::Available()) GTEST_SKIP() << "no platform cipher in this build";
        std::string dir = (std::filesystem::temp_directory_path() / "airfight-tags-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and dir holds the
        // real name only after this call.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        root = dir;
        engine::Files::SetPersistentDataPath(root.string());
        engine::Prefs::Reset();
        engine::Overrides::Clear();
        // Must follow Clear, which would drop the password again.
        engine::Overrides::Set(Cipher::kPasswordSetting, "tags-password");
        engine::Log::SetPrint(false);
        VeltraDebug::DebugMode = DebugMODE::NoDebug;
        VeltraAnalytics::Reset();
        VeltraAnalytics::SetForwarder(nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skipped or failed SetUp; without this return,
        // remove_all would be called with an empty path.
        if (root.empty()) return;
        VeltraAnalytics::Reset();
        VeltraAnalytics::SetForwarder(nullptr);
        VeltraDebug::DebugMode = DebugMODE::NoDebug;
        engine::Prefs::Reset();
        engine::Overrides::Clear();
        engine::Log::SetPrint(true);
        std::filesystem::remove_all(root);
    }
    // Reads the store back as the next start of the game would.
    static void Restart() {
        // Both resets come before Initialize, so a tag found afterwards was read from the stored
        // settings and not left over in memory. A failed ASSERT here leaves only this helper; the
        // calling test is marked failed but runs on.
        engine::Prefs::Reset();
        VeltraAnalytics::Reset();
        ASSERT_TRUE(VeltraAnalytics::Initialize());
    }
};

// Collects the engine log lines of one test.
struct LogLines {
    std::vector<std::string> lines;
    int id;
    // The sink keeps a pointer to this object, so the destructor has to remove it before lines is
    // destroyed. lines is declared before id and therefore exists by the time the sink can be
    // called.
    LogLines() : id(engine::Log::AddSink([this](engine::LogLevel, std::string_view l) { lines.emplace_back(l); })) {}
    ~LogLines() { engine::Log::RemoveSink(id); }
    bool Has(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace

TEST_F(TagStore, RoundTripThroughStoredSettings) {
    VeltraAnalytics::SetTag("sessions", 3);
    VeltraAnalytics::SetTag("ratio", 2.5f);
    VeltraAnalytics::SetTag("name", "Pilot 1234");
    VeltraAnalytics::SetTag("tut_finished", true);
    VeltraAnalytics::SetTag("gold", SafeInt(70));
    VeltraAnalytics::SetTag("speed", SafeFloat(-1.5f));
    Restart();
    EXPECT_EQ(VeltraAnalytics::GetTag("sessions", 0), 3);
    EXPECT_EQ(VeltraAnalytics::GetTag("ratio", 0.0f), 2.5f);
    EXPECT_EQ(VeltraAnalytics::GetTag("name", ""), "Pilot 1234");
    // A bool is kept as 1, so the same tag reads as the int 1 and as true.
    EXPECT_EQ(VeltraAnalytics::GetTag("tut_finished", 0), 1);
    EXPECT_TRUE(VeltraAnalytics::GetTag("tut_finished", false));
    EXPECT_EQ(VeltraAnalytics::GetTag("gold", 0), 70);
    EXPECT_EQ(VeltraAnalytics::GetTag("speed", 0.0f), -1.5f);
    // std::get throws if the variant holds another type, so this also proves that an int is still
    // an int after the restart.
    EXPECT_EQ(std::get<int>(VeltraAnalytics::GetTag("sessions", TagValue{0})), 3);
}

TEST_F(TagStore, StoredEnciphered) {
    VeltraAnalytics::SetTag("rate_us", 1);
    const std::string stored = engine::Prefs::GetString(VeltraAnalytics::kStoreKey);
    EXPECT_EQ(stored.find("rate_us"), std::string::npos);
    Deciphered plain = Cipher::Decrypt(stored);
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(*plain.text, "{\"rate_us\":1}");
    EXPECT_FALSE(engine::Prefs::HasKey(VeltraAnalytics::kPlainKey)) << "never written with NoDebug";
}

TEST_F(TagStore, PlainCopyOnlyInDebugMode) {
    VeltraDebug::DebugMode = DebugMODE::DefaultDebug;
    VeltraAnalytics::SetTag("CamView", 2);
    EXPECT_EQ(engine::Prefs::GetString(VeltraAnalytics::kPlainKey), "{\"CamView\":2}");
    VeltraDebug::DebugMode = DebugMODE::NoDebug;
    VeltraAnalytics::SetTag("CamView", 1);
    EXPECT_FALSE(engine::Prefs::HasKey(VeltraAnalytics::kPlainKey)) << "a stale plain copy is removed";
}

TEST_F(TagStore, AddTag) {
    struct Case {
        TagValue before;
        int add;
        int after;
    };
    // TagValue equality compares the held type as well as the value, so the text "7" plus 1 must
    // end up as the int 8. The last case wraps from 2147483647 to the smallest int, spelled as a
    // subtraction because 2147483648 does not fit an int literal.
    for (const Case& c : {Case{std::string("7"), 1, 8}, Case{5, -2, 3}, Case{2147483647, 1, -2147483647 - 1}}) {
        VeltraAnalytics::Reset();
        if (const int* i = std::get_if<int>(&c.before)) VeltraAnalytics::SetTag("t", *i);
        else VeltraAnalytics::SetTag("t", std::get<std::string>(c.before));
        VeltraAnalytics::AddTag("t", c.add);
        EXPECT_EQ(VeltraAnalytics::GetTag("t", TagValue{0}), TagValue{c.after});
    }
    // A tag that does not exist yet counts as zero, so adding 4 gives 4.
    VeltraAnalytics::AddTag("fresh", SafeInt(4));
    EXPECT_EQ(VeltraAnalytics::GetTag("fresh", 0), 4);
    VeltraAnalytics::AddTag("sum", 1.5f);
    VeltraAnalytics::AddTag("sum", SafeFloat(0.25f));
    // 1.5, 0.25 and 1.75 are exact in binary, so the float sum can be compared for equality.
    EXPECT_EQ(VeltraAnalytics::GetTag("sum", TagValue{0}), TagValue{1.75f});
    VeltraAnalytics::SetTag("word", "abc");
    VeltraAnalytics::AddTag("word", 1);
    EXPECT_EQ(VeltraAnalytics::GetTag("word", ""), "abc") << "not a number: left unchanged";
}

TEST_F(TagStore, TypedReadsAndDefaults) {
    EXPECT_EQ(VeltraAnalytics::GetTag("gdpr_consent", -1), -1);
    EXPECT_FALSE(VeltraAnalytics::HasTag("gdpr_consent"));
    VeltraAnalytics::SetTag("f", 3.0f);
    VeltraAnalytics::SetTag("s", "True");
    VeltraAnalytics::SetTag("x", "x1");
    EXPECT_EQ(VeltraAnalytics::GetTag("f", 0), 3) << "the text of 3.0f is 3";
    EXPECT_EQ(VeltraAnalytics::GetTag<std::string>("f", ""), "3");
    // The capital T shows that stored text need not be lower case to read as true.
    EXPECT_TRUE(VeltraAnalytics::GetTag("s", false));
    // "x1" is not a number, so each read falls back to its own default, 9 and then 0.5.
    EXPECT_EQ(VeltraAnalytics::GetTag("x", 9), 9);
    EXPECT_EQ(VeltraAnalytics::GetTag("x", 0.5f), 0.5f);
}

TEST_F(TagStore, ForwarderGetsEveryTagAndMayFail) {
    std::vector<std::string> sent;
    VeltraAnalytics::SetForwarder([&](std::string_view tag, const TagValue& v) {
        // Recorded before the throw, so the list also shows the tag whose send fails.
        sent.push_back(std::string(tag) + "=" + VeltraAnalytics::ToText(v));
        if (tag == "boom") throw std::runtime_error("offline");
    });
    LogLines log;
    VeltraAnalytics::SetTag("a", true);
    VeltraAnalytics::SetTag("boom", 2);
    EXPECT_EQ(sent, (std::vector<std::string>{"a=1", "boom=2"}));
    EXPECT_EQ(VeltraAnalytics::GetTag("boom", 0), 2) << "stored although the send failed";
    EXPECT_TRUE(log.Has("KTV## Unable to Send Tag boom : offline"));
}

TEST_F(TagStore, UnreadableStoredTableIsKeptAside) {
    engine::Prefs::SetString(VeltraAnalytics::kStoreKey, "garbage");
    LogLines log;
    EXPECT_FALSE(VeltraAnalytics::Initialize());
    EXPECT_TRUE(VeltraAnalytics::Tags().empty());
    EXPECT_EQ(engine::Prefs::GetString(VeltraAnalytics::kDamagedKey), "garbage");
    EXPECT_TRUE(log.Has("unreadable"));
    // This text deciphers correctly but holds a JSON array; the table must be an object, so
    // loading still fails.
    engine::Prefs::SetString(VeltraAnalytics::kStoreKey, Cipher::Encrypt("[1,2]"));
    EXPECT_FALSE(VeltraAnalytics::Initialize());
}

TEST_F(TagStore, WithoutAPasswordTheStoredTableIsLeftAlone) {
    VeltraAnalytics::SetTag("sessions", 4);
    const std::string stored = engine::Prefs::GetString(VeltraAnalytics::kStoreKey);
    // Clearing the overrides takes the password away. The table cannot be read now but is not
    // damaged, so it must stay in place with no copy under kDamagedKey.
    engine::Overrides::Clear();
    EXPECT_FALSE(VeltraAnalytics::Initialize());
    EXPECT_EQ(engine::Prefs::GetString(VeltraAnalytics::kStoreKey), stored);
    EXPECT_FALSE(engine::Prefs::HasKey(VeltraAnalytics::kDamagedKey));
}

// Runs without the fixture, so it has to restore the mode, toast hook and log printing itself.
TEST(VeltraDebugLog, WritesOnlyAtOrBelowTheMode) {
    engine::Log::SetPrint(false);
    std::vector<std::string> toasts;
    VeltraDebug::SetToastHook([&](engine::LogLevel, std::string_view m) { toasts.emplace_back(m); });
    struct Case {
        DebugMODE mode;
        DebugMODE level;
        bool written;
    };
    // NoDebug as a message level is not written even when the mode is NoDebug too; otherwise a
    // message appears when its level does not exceed the mode.
    for (const Case& c : {Case{DebugMODE::NoDebug, DebugMODE::NoDebug, false},
                          Case{DebugMODE::NoDebug, DebugMODE::DefaultDebug, false},
                          Case{DebugMODE::DefaultDebug, DebugMODE::DefaultDebug, true},
                          Case{DebugMODE::DefaultDebug, DebugMODE::ExtendedDebug, false},
                          Case{DebugMODE::ExtendedDebug, DebugMODE::ExtendedDebug, true},
                          Case{DebugMODE::ExtendedDebug, DebugMODE::DefaultDebug, true}}) {
        VeltraDebug::DebugMode = c.mode;
        // A new collector for each case keeps an earlier "hello" from satisfying a later check.
        LogLines log;
        toasts.clear();
        VeltraDebug::LogWarning("hello", c.level);
        EXPECT_EQ(log.Has("hello"), c.written) << static_cast<int>(c.mode) << "/" << static_cast<int>(c.level);
        EXPECT_EQ(toasts.size(), c.written ? 1u : 0u);
    }
    VeltraDebug::DebugMode = DebugMODE::NoDebug;
    LogLines log;
    VeltraDebug::UnableTo("Fetch", "timeout");
    EXPECT_TRUE(log.Has("KTV## Unable to Fetch : timeout")) << "outside failures bypass the mode";
    // The hook refers to the local toasts vector, so it must be gone before the test returns.
    VeltraDebug::SetToastHook(nullptr);
    engine::Log::SetPrint(true);
}
