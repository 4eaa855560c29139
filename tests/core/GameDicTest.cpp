// The choice of store and language, the lookups, the dictionary file and the
// application of a language to the interface.
#include "core/Cipher.h"
#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/GameDicKeys.h"
#include "core/GameLangFonts.h"
#include "core/GameLangWidgets.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Collects log and "lang" trace lines, with a clean persistent folder and settings per test.
class DicFixture : public ::testing::Test {
protected:
    // The stores, settings and hooks used here are process-wide, so each test starts by resetting
    // them; a value left by one test would otherwise steer the next one's choice of store or
    // language.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized tests have names such as "TracesTheChosenLanguage/0". Left in, the slash
        // would make a nested folder, and removing m_root would leave its parent behind.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test processes running side by side apart, and the test name
        // separates the tests within one process.
        m_root = fs::temp_directory_path() / ("airfight-dic-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are reused, so a folder left by an earlier run that ended early is removed
        // before the new one is made.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        engine::Files::SetPersistentDataPath(m_root.string());
        engine::Prefs::Reset();
        engine::Overrides::Clear();
        // This has to follow Clear, which would wipe the password again. Without it the copies
        // written by WriteDevice could not be deciphered.
        engine::Overrides::Set(Cipher::kPasswordSetting, kPassword);
        engine::Log::SetPrint(false);
        // The sink captures this, so it must be removed before the fixture goes away. The line
        // arrives as a view and is copied into a string, because the checks run long after the
        // call.
        m_logSink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { m_log.emplace_back(line); });
        engine::Trace::Enable("lang");
        engine::Trace::SetPrint(false);
        m_traceSink = engine::Trace::AddSink([this](std::string_view line) { m_trace.emplace_back(line); });
        // These static pointers and the decoder hook are reset here as well as in TearDown, so a
        // test can rely on "no language, no toolkit, no decoder" whatever ran before it.
        GameDic::Lang = nullptr;
        GameDic::Widgets = nullptr;
        GameLang::DecodeFile = nullptr;
    }
    // The sinks go first, since they write into this fixture's vectors. Printing is switched back
    // on for tests that don't use the fixture.
    void TearDown() override {
        engine::Log::RemoveSink(m_logSink);
        engine::Trace::RemoveSink(m_traceSink);
        engine::Trace::DisableAll();
        engine::Trace::SetPrint(true);
        engine::Log::SetPrint(true);
        engine::Overrides::Clear();
        engine::Prefs::Reset();
        GameDic::Lang = nullptr;
        GameDic::Widgets = nullptr;
        GameLang::DecodeFile = nullptr;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown and
        // failing a test that passed.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Matches the start of a line, so a test can give only the fixed part of a message. The log is
    // not emptied during a test: a hit means the line came at some point so far, not in the last
    // step.
    bool Logged(std::string_view start) const {
        for (const std::string& line : m_log)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
    // Matches the end of a line, so whatever the trace puts in front of "[lang]" doesn't matter.
    // The size check comes first because the subtraction is unsigned: a 5-character line against
    // an 8-character text would wrap to a huge position and compare would throw.
    bool Traced(std::string_view text) const {
        for (const std::string& line : m_trace)
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }
    // The device copy as the transport stores it: enciphered.
    void WriteDevice(EnumLangs lang, const std::string& text) {
        // Uses the same password that SetUp stored in the settings, so LoadDicFile can read the
        // copy back unless a test changes one of the two.
        WriteDeviceRaw(lang, Cipher::Encrypt(text, kPassword));
    }
    // Writes the bytes untouched, which lets a test store plain text, a copy under another
    // password or a format of its own. ASSERT_TRUE needs a void function and leaves only this
    // helper, so the calling test goes on after a failed write.
    void WriteDeviceRaw(EnumLangs lang, const std::string& bytes) {
        ASSERT_TRUE(engine::Files::WriteAtomic(GameLang::DicFileName(lang), bytes));
    }

    static constexpr const char* kPassword = "dictionary-test-password";

    fs::path m_root;
    std::vector<std::string> m_log;
    std::vector<std::string> m_trace;
    // The ids returned by AddSink, kept because TearDown needs them to remove exactly these two
    // sinks.
    int m_logSink = 0;
    int m_traceSink = 0;
};

// Sets just the three fields that decide the store and language; a test that needs a project name
// or object list fills it in afterwards.
AppStore Store(EnumStores store, MarketRegion region, EnumLangs lang) {
    AppStore s;
    s.EnumStore = store;
    s.Region = region;
    s.DefaultEnumLang = lang;
    return s;
}

// Keeps the order and any repeats of the codes, which the tests on "last entry wins" depend on.
// The text lists of each entry stay empty.
std::vector<GameLang> Langs(std::initializer_list<EnumLangs> codes) {
    std::vector<GameLang> langs;
    for (EnumLangs code : codes) {
        GameLang lang;
        lang.EnumLang = code;
        langs.push_back(std::move(lang));
    }
    return langs;
}

// ---- choosing the language ------------------------------------------------------------

struct ChoiceCase {
    const char* what;
    MarketRegion region;
    EnumLangs storeDefault;
    // The stored preference, passed straight to ChooseLang; an empty string stands for nothing
    // stored. The same goes for systemLang.
    const char* overrideLang;
    const char* systemLang;
    EnumLangs expected;
};

class LangChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LangChoiceTable, PicksTheStartLanguage) {
    const ChoiceCase& c = GetParam();
    const std::vector<GameLang> langs = Langs({EnumLangs::fa, EnumLangs::ar, EnumLangs::en, EnumLangs::fr,
                                               EnumLangs::es, EnumLangs::gr, EnumLangs::jp, EnumLangs::ch,
                                               EnumLangs::ru}); // no "it" in this scene
    // The store is GooglePlay in each case, even those with region Iran. The Iranian rows
    // therefore show that the region decides whether a player may choose, not the store's name.
    AppStore store = Store(EnumStores::GooglePlay, c.region, c.storeDefault);
    EXPECT_EQ(LangName(GameDic::ChooseLang(store, c.overrideLang, c.systemLang, langs)), LangName(c.expected))
        << c.what;
}

// The rows follow one order of decisions. Region Iran ends with the store default. Otherwise
// override_lang is taken if it isn't empty, else system_lang, and that one name must match exactly
// and exist in the scene, or the default is used. There is no second try: "FR" with system_lang
// "ru" gives en, not ru.
const ChoiceCase kChoiceCases[] = {
    {"Iran keeps its default whatever override_lang says", MarketRegion::Iran, EnumLangs::fa, "en", "", EnumLangs::fa},
    {"Iran keeps its default whatever system_lang says", MarketRegion::Iran, EnumLangs::fa, "", "ru", EnumLangs::fa},
    {"Iran keeps its default even for a valid language", MarketRegion::Iran, EnumLangs::fa, "ar", "ar", EnumLangs::fa},
    {"wrong case is not a language name", MarketRegion::World, EnumLangs::en, "EN", "", EnumLangs::en},
    {"wrong case is ignored, not replaced by system_lang", MarketRegion::World, EnumLangs::en, "FR", "ru",
     EnumLangs::en},
    {"override_lang before system_lang", MarketRegion::World, EnumLangs::en, "ru", "fr", EnumLangs::ru},
    {"system_lang when override_lang is empty", MarketRegion::World, EnumLangs::en, "", "fr", EnumLangs::fr},
    {"unknown language falls back to the default", MarketRegion::World, EnumLangs::en, "de", "", EnumLangs::en},
    {"a language the scene lacks falls back to the default", MarketRegion::World, EnumLangs::en, "it", "",
     EnumLangs::en},
    {"nothing stored keeps the default", MarketRegion::World, EnumLangs::en, "", "", EnumLangs::en},
    {"World may choose Persian", MarketRegion::World, EnumLangs::en, "fa", "", EnumLangs::fa},
    {"surrounding spaces make it no name", MarketRegion::World, EnumLangs::en, " ru", "", EnumLangs::en},
};

INSTANTIATE_TEST_SUITE_P(Table, LangChoiceTable, ::testing::ValuesIn(kChoiceCases));

// ---- GameDic.Init ---------------------------------------------------------------------------

// Records what the language asks of the toolkit, over a small fake scene.
class FakeWidgets : public LangWidgets {
public:
    // The lists are public because a test fills them as the scene and reads the changed entries
    // back afterwards.
    std::vector<LabelInfo> labels;
    std::vector<SpriteInfo> sprites;
    std::vector<TextureInfo> textures;
    // Holds the last state set for each object name. An object switched off and then on shows as
    // true, so the map tells the outcome and not the sequence of calls.
    std::map<std::string, bool> active;

    // Returns a copy, so a caller can loop over the result while the setters change the labels
    // kept here.
    std::vector<LabelInfo> Labels() override { return labels; }
    // Goes through Label, so a handle that isn't in the scene throws. The sprite and texture
    // setters differ: an unknown handle there changes nothing.
    void SetLabelFont(WidgetHandle h, const std::string& font) override { Label(h).Font = font; }
    void SetLabelText(WidgetHandle h, const std::string& text) override { Label(h).Text = text; }
    std::vector<SpriteInfo> Sprites() override { return sprites; }
    void SetSpriteName(WidgetHandle h, const std::string& name) override {
        for (SpriteInfo& s : sprites)
            if (s.Handle == h) s.SpriteName = name;
    }
    std::vector<TextureInfo> Textures() override { return textures; }
    void SetTexture(WidgetHandle h, const std::string& tex) override {
        for (TextureInfo& t : textures)
            if (t.Handle == h) t.Texture = tex;
    }
    void SetObjectActive(const std::string& name, bool on) override { active[name] = on; }

    // Shared by the setters and the checks. It returns a reference into labels, which is how a
    // setter's change reaches the scene; the exception turns a wrong handle into a failed test
    // instead of a silent miss.
    LabelInfo& Label(WidgetHandle h) {
        for (LabelInfo& l : labels)
            if (l.Handle == h) return l;
        throw std::runtime_error("no label");
    }
};

TEST_F(DicFixture, InitChoosesTheLastStoreRecordAndItsLanguage) {
    GameDic dic;
    dic.EnumStoreSet = EnumStores::Myket;
    // Two records carry Myket and differ in region and default. If the first were taken, the
    // region would be World and the stored "en" would win, so the language check below also guards
    // the choice of record.
    dic.Stores = {Store(EnumStores::Myket, MarketRegion::World, EnumLangs::en),
                  Store(EnumStores::GooglePlay, MarketRegion::World, EnumLangs::en),
                  Store(EnumStores::Myket, MarketRegion::Iran, EnumLangs::fa)};
    dic.Stores[2].ProjectName = "last";
    // Persian stands at positions 0 and 2, so the address check below can tell the two entries
    // apart.
    dic.Langs = Langs({EnumLangs::fa, EnumLangs::en, EnumLangs::fa});
    engine::Prefs::SetString("override_lang", "en");
    dic.Init();
    EXPECT_EQ(GameDic::Store.ProjectName, "last");
    EXPECT_EQ(GameDic::Store.Region, MarketRegion::Iran);
    ASSERT_NE(GameDic::Lang, nullptr);
    // Lang points at the element inside dic.Langs and is no copy. Adding to or replacing that
    // vector after Init can leave the pointer dangling.
    EXPECT_EQ(GameDic::Lang, &dic.Langs[2]) << "the last entry of the chosen language";
    EXPECT_TRUE(Traced("[lang] language fa"));
}

TEST_F(DicFixture, InitWithoutAnEntryForTheLanguageChoosesNone) {
    GameDic dic;
    dic.EnumStoreSet = EnumStores::CafeBazaar;
    dic.Stores = {Store(EnumStores::CafeBazaar, MarketRegion::Iran, EnumLangs::fa)};
    // The Iranian store insists on fa, and the scene has only en. Init doesn't fall back to some
    // other entry; it leaves Lang null, and lookups then give an empty string.
    dic.Langs = Langs({EnumLangs::en});
    dic.Init();
    EXPECT_EQ(GameDic::Lang, nullptr);
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "");
    EXPECT_TRUE(Traced("[lang] language none"));
}

TEST_F(DicFixture, InitShowsOnlyTheChosenStoresAndLanguagesObjects) {
    FakeWidgets widgets;
    GameDic::Widgets = &widgets;
    GameDic dic;
    dic.EnumStoreSet = EnumStores::GooglePlay;
    dic.Stores = {Store(EnumStores::CafeBazaar, MarketRegion::Iran, EnumLangs::fa),
                  Store(EnumStores::GooglePlay, MarketRegion::World, EnumLangs::en)};
    // "Shared" is listed by both stores and "LatinHint" by two languages. They check that a name
    // listed by the chosen record ends up shown even though a record that wasn't chosen lists it
    // too.
    dic.Stores[0].ShowOnlyObjects = {"BazaarBadge", "Shared"};
    dic.Stores[1].ShowOnlyObjects = {"PlayBadge", "Shared"};
    dic.Langs = Langs({EnumLangs::fa, EnumLangs::en, EnumLangs::ru});
    dic.Langs[0].ShowOnlyObjects = {"PersianLogo"};
    dic.Langs[1].ShowOnlyObjects = {"EnglishLogo", "LatinHint"};
    dic.Langs[2].ShowOnlyObjects = {"RussianLogo", "LatinHint"};
    // The store's region is World and no override_lang is stored, so this setting makes Russian
    // the language instead of the store's default English.
    engine::Prefs::SetString("system_lang", "ru");
    dic.Init();
    // The whole map is compared, so an object that is never switched, or one switched without
    // being listed, fails the test as well.
    EXPECT_EQ(widgets.active, (std::map<std::string, bool>{{"BazaarBadge", false},
                                                           {"Shared", true},
                                                           {"PlayBadge", true},
                                                           {"PersianLogo", false},
                                                           {"EnglishLogo", false},
                                                           {"LatinHint", true},
                                                           {"RussianLogo", true}}));
}

// The inner block destroys the dictionary. Lang points into its Langs, so it has to be null
// afterwards or later lookups would read freed memory.
TEST_F(DicFixture, LangIsForgottenWithItsDictionary) {
    {
        GameDic dic;
        dic.Stores = {Store(EnumStores::GooglePlay, MarketRegion::World, EnumLangs::en)};
        dic.Langs = Langs({EnumLangs::en});
        dic.Init();
        EXPECT_NE(GameDic::Lang, nullptr);
    }
    EXPECT_EQ(GameDic::Lang, nullptr);
}

// The boot of the game: built-in data, the store of `--set GameDic.EnumStoreSet`
// and the stored language settings; the choice is traced under "lang".
struct BootCase {
    const char* storeSet; // nullptr: the desktop default
    // Empty means the preference isn't written at all, not that an empty value is stored.
    const char* overrideLang;
    // Compared with the end of a trace line by Traced, so it has to run to the line's last
    // character.
    const char* traced;
};

class BootChoice : public DicFixture, public ::testing::WithParamInterface<BootCase> {};

TEST_P(BootChoice, TracesTheChosenLanguage) {
    const BootCase& c = GetParam();
    // The store override is set before the dictionary is built and loaded, so it is in place
    // whenever the boot steps read it.
    if (c.storeSet) engine::Overrides::Set("GameDic.EnumStoreSet", c.storeSet);
    if (*c.overrideLang) engine::Prefs::SetString("override_lang", c.overrideLang);
    GameDic dic;
    dic.LoadBuiltIn();
    dic.Init();
    // On failure the last traced line is printed, which usually shows the language that was chosen
    // instead.
    EXPECT_TRUE(Traced(c.traced)) << (m_trace.empty() ? "(nothing traced)" : m_trace.back());
}

// The first two rows store a language the Iranian region ignores, so both end in fa. The last two
// look at the store line: with no override and with an unknown store name, the result is
// GooglePlay in region World.
INSTANTIATE_TEST_SUITE_P(Runs, BootChoice,
                         ::testing::Values(BootCase{"CafeBazaar", "en", "[lang] language fa"},
                                           BootCase{"Myket", "ru", "[lang] language fa"},
                                           BootCase{"GooglePlay", "", "[lang] language en"},
                                           BootCase{"GooglePlay", "ru", "[lang] language ru"},
                                           BootCase{"AppleStore", "jp", "[lang] language jp"},
                                           BootCase{nullptr, "", "[lang] store GooglePlay region World"},
                                           BootCase{"NoSuchStore", "", "[lang] store GooglePlay region World"}));

TEST_F(DicFixture, DatabaseCellsReadTheChosenLanguage) {
    engine::Overrides::Set("GameDic.EnumStoreSet", "CafeBazaar");
    {
        GameDic dic;
        dic.LoadBuiltIn();
        dic.Init();
        ASSERT_NE(GameDic::Lang, nullptr);
        EXPECT_EQ(CommonDB::LookUp("league_name_0"), GameLang::Lookup(GameDic::Lang->DBTexts, "league_name_0"));
        // Guards the check above it: if the key had no text, both sides would give the key back
        // and the comparison would pass without proving a translation.
        EXPECT_NE(CommonDB::LookUp("league_name_0"), "league_name_0");
        EXPECT_EQ(CommonDB::LookUp("Not A Key"), "Not A Key");
    }
    // With the dictionary gone the lookup returns its argument again, so database cells stay
    // readable and nothing reaches into the destroyed language.
    EXPECT_EQ(CommonDB::LookUp("league_name_0"), "league_name_0") << "the lookup goes with its dictionary";
}

// ---- store records --------------------------------------------------------------------------

TEST_F(DicFixture, BuiltInStoresServeTheLocalServer) {
    std::vector<AppStore> stores = AppStore::LoadBuiltIn();
    ASSERT_EQ(stores.size(), 4u);
    // Keyed by store, so repeats would collapse into one entry. Four records and four keys
    // together prove that each store appears exactly once. The pointers refer into stores, which
    // must not change while the map is used.
    std::map<EnumStores, const AppStore*> byStore;
    for (const AppStore& s : stores) byStore[s.EnumStore] = &s;
    ASSERT_EQ(byStore.size(), 4u);
    for (EnumStores iran : {EnumStores::CafeBazaar, EnumStores::Myket}) {
        EXPECT_EQ(byStore[iran]->Region, MarketRegion::Iran);
        EXPECT_EQ(byStore[iran]->DefaultEnumLang, EnumLangs::fa);
    }
    for (EnumStores world : {EnumStores::GooglePlay, EnumStores::AppleStore}) {
        EXPECT_EQ(byStore[world]->Region, MarketRegion::World);
        EXPECT_EQ(byStore[world]->DefaultEnumLang, EnumLangs::en);
    }
    for (const AppStore& s : stores) {
        EXPECT_EQ(s.IpAddress, "127.0.0.1") << s.Name();
        EXPECT_FALSE(s.ProjectName.empty()) << s.Name();
        // Refuses only the letters A to Z; digits and punctuation pass.
        for (char c : s.ProjectName) EXPECT_FALSE(c >= 'A' && c <= 'Z') << "project names are lower case";
        EXPECT_FALSE(s.PortNo.empty()) << s.Name();
    }
}

TEST_F(DicFixture, TheServerPortIsASetting) {
    engine::Overrides::Set("GameDic.EnumStoreSet", "CafeBazaar");
    // The one setting has to reach three places: ServerPort itself, the Website as host and port,
    // and the privacy address built from them. It is set before LoadBuiltIn and Init so that the
    // records can pick it up.
    engine::Overrides::Set("AppStore.ServerPort", "18437");
    GameDic dic;
    dic.LoadBuiltIn();
    dic.Init();
    EXPECT_EQ(GameDic::Store.EnumStore, EnumStores::CafeBazaar);
    EXPECT_EQ(GameDic::Store.ServerPort, "18437");
    EXPECT_EQ(GameDic::Store.Website, "127.0.0.1:18437");
    EXPECT_EQ(GameDic::Store.PrivacyPolicyURL, "http://127.0.0.1:18437/privacy.html");
    EXPECT_EQ(std::string(GameDic::Store.Name()), "CafeBazaar");
}

TEST(AppStoreList, RefusesRecordsItCannotRead) {
    // In order: no text, an array at the top, Stores that isn't an array, an unknown store, a
    // language in the wrong case, a missing Region, a number where PortNo needs a string, and a
    // string where ShowOnlyObjects needs an array.
    const char* bad[] = {
        "", "[]", R"({"Stores": 1})", R"({"Stores": [{"EnumStore": "Bazaar", "DefaultEnumLang": "fa", "Region": "Iran"}]})",
        R"({"Stores": [{"EnumStore": "Myket", "DefaultEnumLang": "FA", "Region": "Iran"}]})",
        R"({"Stores": [{"EnumStore": "Myket", "DefaultEnumLang": "fa"}]})",
        R"({"Stores": [{"EnumStore": "Myket", "DefaultEnumLang": "fa", "Region": "Iran", "PortNo": 5}]})",
        R"({"Stores": [{"EnumStore": "Myket", "DefaultEnumLang": "fa", "Region": "Iran", "ShowOnlyObjects": "x"}]})",
    };
    for (const char* json : bad) {
        std::string error;
        EXPECT_FALSE(AppStore::ParseList(json, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
    // The accepted record shows the other side of the rule: an unknown member such as Extra is
    // ignored, PortNo may be left out, and the error argument is optional.
    auto ok = AppStore::ParseList(R"({"Stores": [{"EnumStore": "Myket", "DefaultEnumLang": "fa", "Region": "Iran",
                                     "ShowOnlyObjects": ["a"], "Extra": true}]})");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)[0].ShowOnlyObjects, std::vector<std::string>{"a"});
}

// ---- lookups ----------------------------------------------------------------------------------

TEST_F(DicFixture, LookupsFollowOneRule) {
    GameLang lang;
    // Dynamic keys are stored with percent signs while the enumeration has bare names, so
    // tr(Dic::sys_ok) looks for "%sys_ok%". Database keys have no signs. The doubled backslash
    // puts a backslash and an n into the value, not a line feed.
    lang.DyTexts = {{"%sys_ok%", "OK"}, {"%sys_ok%", "second"}, {"%victory%", ""},
                    {"%account_locked%", "Your account is locked.\\nContact support."}};
    lang.DBTexts = {{"league_name_0", "Recruit"}, {"tip_0", "Line one\\nLine two"}};
    lang.MissionScripts = {{"%tut_1%", "Welcome!"}};

    GameDic::Lang = nullptr;
    // Without a language the result is empty, while a key missing from a chosen language comes
    // back as the key itself. Callers can tell the two situations apart.
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "") << "no language chosen";
    EXPECT_EQ(GameDic::db("league_name_0"), "");
    EXPECT_EQ(GameDic::missionScript("%tut_1%"), "");

    // Set by hand, with no GameDic behind it; TearDown puts the pointer back to null.
    GameDic::Lang = &lang;
    EXPECT_EQ(GameDic::tr(Dic::sys_ok), "OK") << "the first entry wins";
    EXPECT_EQ(GameDic::tr(Dic::price), "%price%") << "missing dynamic key";
    // An entry with an empty value counts as missing, so an untranslated text shows its key on
    // screen instead of a blank.
    EXPECT_EQ(GameDic::tr(Dic::victory), "%victory%") << "empty value";
    EXPECT_EQ(GameDic::tr(Dic::account_locked), "Your account is locked.\nContact support.");
    EXPECT_EQ(GameDic::db("league_name_0"), "Recruit");
    EXPECT_EQ(GameDic::db("Sky Hawk"), "Sky Hawk") << "missing database key shows the raw cell";
    EXPECT_EQ(GameDic::db("tip_0"), "Line one\nLine two");
    EXPECT_EQ(GameDic::missionScript("%tut_1%"), "Welcome!");
    EXPECT_EQ(GameDic::missionScript("%tut_9%"), "%tut_9%");
}

TEST(LineBreaks, OnlyBackslashNBecomesALineBreak) {
    EXPECT_EQ(GameLang::ResolveLineBreaks("a\\nb\\n"), "a\nb\n");
    // The "\t" pair stays two characters, and a backslash at the very end stays too; the scan may
    // not look past the end for an n.
    EXPECT_EQ(GameLang::ResolveLineBreaks("a\\tb\\"), "a\\tb\\");
    // The input is two backslashes and an n. The first backslash is followed by another backslash
    // and is kept; the second pairs with the n. The result is one backslash and a line feed.
    EXPECT_EQ(GameLang::ResolveLineBreaks("\\\\n"), "\\\n");
}

TEST(DicKeys, NamesFollowTheEnumeration) {
    EXPECT_EQ(kDicCount, 48);
    EXPECT_STREQ(DicName(Dic::price), "price");
    EXPECT_STREQ(DicName(Dic::sys_ok), "sys_ok");
    // Pins the numeric value. Inserting a key before sys_ok shifts it and fails here, as does a
    // changed count above; add the new number only if nothing depends on the old ones.
    EXPECT_EQ(static_cast<int>(Dic::sys_ok), 34);
    EXPECT_STREQ(DicName(Dic::target_air_ground), "target_air_ground");
    EXPECT_EQ(DicKey(Dic::rank_icon), "%rank_icon%");
    EXPECT_EQ(ParseDic("sys_continue"), Dic::sys_continue);
    // ParseDic takes the bare name; the percent signs belong to DicKey's form only.
    EXPECT_FALSE(ParseDic("%sys_ok%"));
    // The round trip over the whole enumeration also catches a name used twice, since ParseDic
    // could return just one of the two values.
    for (int i = 0; i < kDicCount; ++i) EXPECT_EQ(ParseDic(DicName(static_cast<Dic>(i))), static_cast<Dic>(i));
    EXPECT_EQ(static_cast<int>(EnumLangs::ru), 9);
    EXPECT_STREQ(LangName(EnumLangs::gr), "gr");
    EXPECT_EQ(ParseLang("jp"), EnumLangs::jp);
    EXPECT_FALSE(ParseLang("JP"));
    EXPECT_EQ(GameLang::DicFileName(EnumLangs::fa), "Dicfa.txt");
}

// ---- the dictionary file --------------------------------------------------------------------

std::string Line(const char* name, const char* value) {
    // Builds one dictionary line: a JSON array with a single entry. The name and value go in
    // without escaping, so they must not contain quotes or backslashes.
    return std::string(R"([{"Name":")") + name + R"(","Value":")" + value + R"("}])";
}

// Puts one "old" entry into each of the five lists, so a test can see list by list whether the
// file replaced it.
GameLang BuiltInLike() {
    GameLang lang;
    // The language code selects the file LoadDicFile reads, so it has to match the code given to
    // WriteDevice.
    lang.EnumLang = EnumLangs::en;
    lang.StTexts = {{"%a%", "old"}};
    lang.DyTexts = {{"%b%", "old"}};
    lang.DBTexts = {{"c", "old"}};
    lang.MissionScripts = {{"%d%", "old"}};
    lang.CareerScripts = {{"%e%", "old"}};
    return lang;
}

struct FileCase {
    const char* what;
    std::vector<std::string> lines;
    bool trailingLineFeed;
    // Used twice: as the expected return value and as the number of lists, counted from the front,
    // that must read "new". With 3, lists 0 to 2 are new and 3 and 4 stay old.
    int replaced;
    bool problemLogged;
};

class DicFileTable : public DicFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DicFileTable, ReplacesListsInOrder) {
    const FileCase& c = GetParam();
    std::string text;
    // The line feed goes before every line but the first, so the text has none at its end unless
    // the case asks for one.
    for (size_t i = 0; i < c.lines.size(); ++i) text += (i ? "\n" : "") + c.lines[i];
    if (c.trailingLineFeed) text += "\n";
    WriteDevice(EnumLangs::en, text);

    GameLang lang = BuiltInLike();
    EXPECT_EQ(lang.LoadDicFile(), c.replaced) << c.what;
    for (int i = 0; i < GameLang::kDicLines; ++i) {
        // kDicLists holds pointers to members in the order of the file's lines, so line i belongs
        // to list i. Reordering it would change what an existing dictionary file means.
        const std::vector<LangText>& list = lang.*GameLang::kDicLists[static_cast<size_t>(i)];
        // ASSERT and not EXPECT, because the next check reads element 0.
        ASSERT_EQ(list.size(), 1u) << c.what << " list " << i;
        EXPECT_EQ(list[0].Value, i < c.replaced ? "new" : "old") << c.what << " list " << i;
    }
    EXPECT_EQ(Logged("Dic Init Problem! "), c.problemLogged) << c.what;
    EXPECT_TRUE(Logged("Loading Dictionary File..."));
}

const std::vector<std::string> kFive = {Line("%a%", "new"), Line("%b%", "new"), Line("c", "new"),
                                        Line("%d%", "new"), Line("%e%", "new")};

// Three lines change nothing and aren't logged as a problem, and a final line feed doesn't count
// as a fourth. From four lines on, lists are replaced one by one until a line is missing or
// unreadable. What was replaced before stays replaced, so a bad second line leaves list 0 new and
// the others old.
INSTANTIATE_TEST_SUITE_P(
    Files, DicFileTable,
    ::testing::Values(
        FileCase{"three lines replace none", {kFive[0], kFive[1], kFive[2]}, false, 0, false},
        FileCase{"three lines and a final line feed replace none", {kFive[0], kFive[1], kFive[2]}, true, 0, false},
        FileCase{"four lines replace four and log the fifth", {kFive[0], kFive[1], kFive[2], kFive[3]}, false, 4,
                 true},
        FileCase{"five lines replace all", kFive, false, 5, false},
        FileCase{"five lines and a final line feed replace all", kFive, true, 5, false},
        FileCase{"further lines are ignored", {kFive[0], kFive[1], kFive[2], kFive[3], kFive[4], "junk"}, false, 5,
                 false},
        FileCase{"a broken second line keeps the first replaced",
                 {kFive[0], "[{\"Name\":1}]", kFive[2], kFive[3], kFive[4]}, false, 1, true},
        FileCase{"a line that is not an array stops there", {kFive[0], kFive[1], "{}", kFive[3], kFive[4]}, false,
                 2, true},
        FileCase{"an empty fourth line stops there", {kFive[0], kFive[1], kFive[2], "", kFive[4]}, false, 3,
                 true}));

TEST_F(DicFixture, MissingFileKeepsTheBuiltInLists) {
    // No file is written first, and SetUp made the folder empty, so this is the state of a fresh
    // install: a return of 0 and a notice in the log.
    GameLang lang = BuiltInLike();
    EXPECT_EQ(lang.LoadDicFile(), 0);
    EXPECT_TRUE(Logged("Dic file not founded. Local Dic will be used instead"));
    EXPECT_EQ(lang.DyTexts[0].Value, "old");
}

TEST_F(DicFixture, ACopyThatDoesNotDecipherKeepsTheBuiltInLists) {
    std::string plain;
    for (size_t i = 0; i < kFive.size(); ++i) plain += (i ? "\n" : "") + kFive[i];
    // Readable dictionary text, but not enciphered. It must not be accepted as it is, even though
    // its lines would parse.
    WriteDeviceRaw(EnumLangs::en, plain);
    GameLang lang = BuiltInLike();
    EXPECT_EQ(lang.LoadDicFile(), 0) << "a plain copy is not what the transport stores";
    EXPECT_TRUE(Logged("Dic Init Problem! cannot decipher the dictionary"));

    WriteDeviceRaw(EnumLangs::en, Cipher::Encrypt(plain, "another password"));
    EXPECT_EQ(lang.LoadDicFile(), 0);

    WriteDevice(EnumLangs::en, plain);
    // The file is now good and only the password is missing. The message differs from the one
    // above, which matters because the earlier lines are still in the log.
    engine::Overrides::Set(Cipher::kPasswordSetting, "");
    EXPECT_EQ(lang.LoadDicFile(), 0);
    EXPECT_TRUE(Logged("Dic Init Problem! no cipher password"));
    EXPECT_EQ(lang.DyTexts[0].Value, "old");

    engine::Overrides::Set(Cipher::kPasswordSetting, kPassword);
    // The same object loads at last, which shows that the failed attempts left nothing behind. A
    // line feed after the enciphered text is tolerated.
    WriteDeviceRaw(EnumLangs::en, Cipher::Encrypt(plain, kPassword) + "\n");
    EXPECT_EQ(lang.LoadDicFile(), 5);
}

TEST_F(DicFixture, AnInstalledDecoderReplacesTheCipher) {
    std::string plain;
    for (size_t i = 0; i < kFive.size(); ++i) plain += (i ? "\n" : "") + kFive[i];
    WriteDeviceRaw(EnumLangs::en, "sealed:" + plain);
    // The hook receives the stored bytes and returns the plain text, or nullopt with a reason in
    // error. The reason is logged after "Dic Init Problem! ", as checked below. The hook is static
    // and stays installed until TearDown.
    GameLang::DecodeFile = [](std::string_view stored, std::string& error) -> std::optional<std::string> {
        if (stored.rfind("sealed:", 0) != 0) {
            error = "cannot decipher";
            return std::nullopt;
        }
        // Drops the marker "sealed:", which is 7 characters long.
        return std::string(stored.substr(7));
    };
    GameLang lang = BuiltInLike();
    EXPECT_EQ(lang.LoadDicFile(), 5);

    // Without the marker the decoder refuses the text, and the refusal is final: the lists stay as
    // they were, with no attempt to read the bytes as plain text.
    WriteDeviceRaw(EnumLangs::en, plain);
    GameLang other = BuiltInLike();
    EXPECT_EQ(other.LoadDicFile(), 0);
    EXPECT_TRUE(Logged("Dic Init Problem! cannot decipher"));
    EXPECT_EQ(other.DyTexts[0].Value, "old");
}

TEST_F(DicFixture, LocalDicSkipsTheDownloadedCopy) {
    std::string plain;
    for (size_t i = 0; i < kFive.size(); ++i) plain += (i ? "\n" : "") + kFive[i];
    WriteDevice(EnumLangs::en, plain);
    GameLang lang = BuiltInLike();
    // A good copy is on the device, so "old" proves that the flag skipped it. The second Init on
    // the same object then loads that copy, which shows the file was readable all along.
    lang.Init(/*useLocalDic=*/true);
    EXPECT_EQ(lang.DyTexts[0].Value, "old");
    lang.Init(false);
    EXPECT_EQ(lang.DyTexts[0].Value, "new");
}

TEST(DicFile, WriterAndReaderAgree) {
    GameLang lang;
    lang.StTexts = {{"%home_start%", "\u0634\u0631\u0648\u0639"}, {"%empty%", ""}};
    // Holds quotes and a backslash followed by n, both of which JSON must escape. A real line feed
    // written into the file would split the line and break the count below.
    lang.DyTexts = {{"%sys_ok%", "OK \"quoted\" \\n next"}};
    lang.DBTexts = {};
    lang.MissionScripts = {{"%tut_1%", "Bienvenue, pilote\u00A0!"}};
    lang.CareerScripts = {{"%c%", "\u4F60\u597D"}};
    const std::string file = lang.SerialieDicFile();

    // Line feeds stand between the lists and not after the last one, so five lists give four.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4) << "five lines";
    EXPECT_EQ(file.substr(0, file.find('\n')),
              "[{\"Name\":\"%home_start%\",\"Value\":\"\u0634\u0631\u0648\u0639\"},{\"Name\":\"%empty%\",\"Value\":\"\"}]")
        << "Name before Value, letters as they are";
    // DBTexts is the third list, so its empty array sits between two line feeds. The line has to
    // be there, or the lists after it would move up by one.
    EXPECT_NE(file.find("\n[]\n"), std::string::npos) << "an empty list is an empty array";

    GameLang back;
    // Reads plain text directly, without a file or cipher, so this test needs neither the fixture
    // nor a password.
    EXPECT_EQ(back.LoadDicText(file), 5);
    EXPECT_EQ(back.StTexts, lang.StTexts);
    EXPECT_EQ(back.DyTexts, lang.DyTexts);
    EXPECT_EQ(back.DBTexts, lang.DBTexts);
    EXPECT_EQ(back.MissionScripts, lang.MissionScripts);
    EXPECT_EQ(back.CareerScripts, lang.CareerScripts);
}

// ---- applying the language ------------------------------------------------------------------

TEST_F(DicFixture, ApplySwapsFontsTextsSpritesAndPictures) {
    GameLang lang;
    // Each pair gives the font in the scene and its replacement. "Default" appears twice, and the
    // first pair wins.
    lang.Fonts = {{"Default", "CJK"}, {"Default", "Other"}, {"Title", "CJKBold"}};
    lang.StTexts = {{"%home_start%", "\u958B\u59CB"}, {"%two_lines%", "a\\nb"}, {"%blank%", ""}};
    lang.SpNames = {{"logo_en", "logo_jp"}};
    lang.Textures = {{"splash_en", "splash_jp"}};

    FakeWidgets widgets;
    // The fields are handle, name, font and text. Label 5 has a font with no replacement, label 6
    // a key with no text, and label 7 a lone percent sign; all three must keep what they have.
    widgets.labels = {{1, "lblStart", "Default", "%home_start%"},
                      {2, "lblTwo", "Title", "%two_lines%"},
                      {3, "lblName", "Default", "Pilot 7"},
                      {4, "lblBare", "", "%home_start%"},
                      {5, "lblBlank", "Other", "%blank%"},
                      {6, "lblUnknown", "Default", "%not_there%"},
                      {7, "lblPercent", "Default", "%"}};
    widgets.sprites = {{10, "logo_en"}, {11, "icon gold"}};
    widgets.textures = {{20, "splash_en"}, {21, "sky"}};
    lang.Apply(widgets);

    EXPECT_EQ(widgets.Label(1).Font, "CJK") << "the first font entry";
    EXPECT_EQ(widgets.Label(1).Text, "\u958B\u59CB");
    EXPECT_EQ(widgets.Label(2).Font, "CJKBold");
    EXPECT_EQ(widgets.Label(2).Text, "a\nb");
    EXPECT_EQ(widgets.Label(3).Text, "Pilot 7") << "not a key";
    EXPECT_EQ(widgets.Label(4).Text, "\u958B\u59CB") << "a label without a font still gets its text";
    // The message is matched letter by letter, with its spelling as logged, and ends in the
    // label's name so the object can be found in the scene.
    EXPECT_TRUE(Logged("##Unlnown Font Object lblBare"));
    EXPECT_EQ(widgets.Label(5).Font, "Other");
    EXPECT_EQ(widgets.Label(5).Text, "%blank%") << "an empty text keeps the key";
    EXPECT_EQ(widgets.Label(6).Text, "%not_there%");
    EXPECT_EQ(widgets.Label(7).Text, "%");
    EXPECT_EQ(widgets.sprites[0].SpriteName, "logo_jp");
    EXPECT_EQ(widgets.sprites[1].SpriteName, "icon gold");
    EXPECT_EQ(widgets.textures[0].Texture, "splash_jp");
    EXPECT_EQ(widgets.textures[1].Texture, "sky");
}

TEST_F(DicFixture, InitAppliesThroughTheToolkitWhenThereIsOne) {
    GameLang lang;
    lang.StTexts = {{"%btn_ok%", "\u0628\u0627\u0634\u0647"}};
    lang.Init(true); // no toolkit: nothing to do, nothing breaks
    FakeWidgets widgets;
    widgets.labels = {{1, "lblOk", "Default", "%btn_ok%"}};
    // The toolkit is set between two calls of Init on the same language, so Init has to look at
    // the pointer each time and not remember that there was none.
    GameDic::Widgets = &widgets;
    lang.Init(true);
    EXPECT_EQ(widgets.Label(1).Text, "\u0628\u0627\u0634\u0647");
}

// ---- fonts ------------------------------------------------------------------------------------

TEST_F(DicFixture, EveryFontFaceOfTheLanguagesResolves) {
    const LangFontFiles::FaceTable faces = LangFontFiles::BuiltInFaces();
    ASSERT_TRUE(faces.count("Default"));
    GameDic dic;
    dic.LoadBuiltIn();
    // The two base faces are checked even if no language names them. Using a set means each face
    // is resolved once, however many languages share it.
    std::set<std::string> used = {"Default", "DefaultBold"};
    for (const GameLang& lang : dic.Langs)
        for (const LangFont& font : lang.Fonts) used.insert(font.DesFont);
    for (const std::string& face : used) {
        ASSERT_TRUE(faces.count(face)) << face << " is not in data/fonts/fonts.json";
        // Resolve returns the files it found, so a smaller count than the table lists means some
        // are missing. The result depends on the fonts installed on the machine running the test.
        EXPECT_EQ(LangFontFiles::Resolve(face).size(), faces.at(face).size())
            << face << ": font files missing (tools/setup.sh installs the font packages)";
    }
    EXPECT_TRUE(LangFontFiles::Resolve("NoSuchFace").empty());
}

TEST(FontFaces, ParserRefusesBadTables) {
    // Refused are a table without Faces, a face with no files, and a file entry that isn't a
    // string. The good table below must also keep its file order.
    EXPECT_FALSE(LangFontFiles::ParseFaces("{}"));
    EXPECT_FALSE(LangFontFiles::ParseFaces(R"({"Faces": {"A": []}})"));
    EXPECT_FALSE(LangFontFiles::ParseFaces(R"({"Faces": {"A": [1]}})"));
    auto ok = LangFontFiles::ParseFaces(R"({"Faces": {"A": ["a.ttf", "b.ttf"]}})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at("A"), (std::vector<std::string>{"a.ttf", "b.ttf"}));
    EXPECT_EQ(LangFontFiles::Find("x.ttf", {}), std::nullopt);
}

TEST(KeyLists, ParseKeyTabEnglishLines) {
    // One input covers the line rules: comments and empty lines are skipped, a carriage return
    // before the line feed is dropped, and "b" followed by a tab is a valid key with nothing after
    // it.
    auto keys = GameDicKeys::ParseKeyList("# comment\n\n%a%\tA text\r\nb\t\n");
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->size(), 2u);
    EXPECT_EQ((*keys)[0].Key, "%a%");
    EXPECT_EQ((*keys)[0].English, "A text");
    EXPECT_EQ((*keys)[1].Key, "b");
    std::string error;
    // A line without a tab fails the whole list instead of being skipped. The message counts lines
    // from 1.
    EXPECT_FALSE(GameDicKeys::ParseKeyList("no tab here", &error));
    EXPECT_EQ(error, "line 1: expected key<TAB>English");
}

} // namespace
