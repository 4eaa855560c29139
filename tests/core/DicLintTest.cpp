// The dictionary lint: every key the code, the screens, the database and the
// tutorial use has a text in every language, the texts agree with the English
// ones on their format items, and the fonts of each language can draw them.
#include "core/GameDic.h"
#include "core/GameDicKeys.h"
#include "core/GameLangFonts.h"
#include "core/TextShaper.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// The built-in dictionaries, loaded once as the game loads them.
class DicLint : public ::testing::Test {
protected:
    // s_langs points into s_dic->Langs, so that list must not grow or move while the tests of this
    // suite run.
    static void SetUpTestSuite() {
        s_dic = new GameDic;
        s_dic->LoadBuiltIn();
        for (GameLang& lang : s_dic->Langs) s_langs[lang.EnumLang] = &lang;
    }
    static void TearDownTestSuite() {
        delete s_dic;
        s_dic = nullptr;
        s_langs.clear();
    }
    // Throws std::out_of_range for a language the dictionary lacks, which gtest reports as a
    // failure of the test that asked.
    static const GameLang& Lang(EnumLangs code) { return *s_langs.at(code); }

    static inline GameDic* s_dic = nullptr;
    static inline std::map<EnumLangs, GameLang*> s_langs;
};

TEST_F(DicLint, EveryLanguageHasACompleteFiveLineFile) {
    for (EnumLangs code : kAllLangs) {
        std::optional<std::string> text = engine::Files::ReadData(GameLang::BuiltInDicPath(code));
        ASSERT_TRUE(text) << GameLang::BuiltInDicPath(code);
        GameLang lang;
        EXPECT_EQ(lang.LoadDicText(*text), GameLang::kDicLines) << LangName(code);
        // This must come before Lang(code), whose at() would throw without this message.
        ASSERT_TRUE(s_langs.count(code)) << LangName(code) << " is missing from data/langs.json";
        EXPECT_EQ(Lang(code).LangAlign, IsRightToLeft(code) ? Alignment::RightToLeft : Alignment::LeftToRight);
    }
}

TEST_F(DicLint, EveryKeyHasATextInEveryLanguage) {
    for (int list = 0; list < GameLang::kDicLines; ++list) {
        const std::vector<DicKeyText> keys = GameDicKeys::ForList(list);
        for (EnumLangs code : kAllLangs) {
            // kDicLists holds pointers to members, so the list number picks the same member list
            // in whichever language stands on the left.
            const std::vector<LangText>& texts = Lang(code).*GameLang::kDicLists[static_cast<size_t>(list)];
            for (const DicKeyText& key : keys) {
                const LangText* entry = GameLang::Find(texts, key.Key);
                // A key fails both when its entry is missing and when its text is empty.
                EXPECT_TRUE(entry && !entry->Value.empty())
                    << LangName(code) << " " << GameLang::kDicListNames[static_cast<size_t>(list)] << " has no text for "
                    << key.Key;
            }
        }
    }
}

// The other tests loop over the key lists, and a loop over an empty list passes without checking
// anything. The sizes asked for here turn such a silent pass into a failure.
TEST_F(DicLint, TheKeyListsAreThere) {
    std::string error;
    EXPECT_TRUE(GameDicKeys::LoadKeyList(GameDicKeys::kUiKeysFile, &error)) << error;
    EXPECT_GE(GameDicKeys::ForList(0).size(), 50u);
    EXPECT_EQ(GameDicKeys::ForList(1).size(), static_cast<size_t>(kDicCount));
    EXPECT_EQ(GameDicKeys::ForList(3).size(), GameDicKeys::kTutorialKeys.size());
    // A missing database key file is only noted, not failed. NoKeyIsListedTwiceOrUnknown leaves
    // list 2 out of its unknown-key check in the same case.
    if (!GameDicKeys::LoadKeyList(GameDicKeys::kDbKeysFile))
        std::printf("note: %s is not in data/ yet, so database texts are not checked\n", GameDicKeys::kDbKeysFile);
}

TEST_F(DicLint, NoKeyIsListedTwiceOrUnknown) {
    const bool haveDbKeys = GameDicKeys::LoadKeyList(GameDicKeys::kDbKeysFile).has_value();
    for (int list = 0; list < GameLang::kDicLines; ++list) {
        std::set<std::string> known;
        for (const DicKeyText& key : GameDicKeys::ForList(list)) {
            EXPECT_TRUE(known.insert(key.Key).second)
                << key.Key << " twice in the key source of " << GameLang::kDicListNames[static_cast<size_t>(list)];
        }
        // List 4 is not compared with its key source, and list 2 only when the database key file
        // could be read. The search for duplicates runs for every list either way.
        const bool checkUnknown = list != 4 && (list != 2 || haveDbKeys);
        for (EnumLangs code : kAllLangs) {
            std::set<std::string> seen;
            for (const LangText& text : Lang(code).*GameLang::kDicLists[static_cast<size_t>(list)]) {
                EXPECT_TRUE(seen.insert(text.Name).second) << LangName(code) << " lists " << text.Name << " twice";
                if (checkUnknown) {
                    EXPECT_TRUE(known.count(text.Name))
                        << LangName(code) << " " << GameLang::kDicListNames[static_cast<size_t>(list)] << " has "
                        << text.Name << ", which no key source knows";
                }
            }
        }
    }
}

// "{0}", "{1:N0}": the format items a text is filled with.
std::set<std::string> FormatItems(const std::string& text) {
    // Matches digits in braces with an optional format after a colon, so {0} and {1:N0} count but
    // {name} does not. The results go into a set, so neither order nor repetition matters.
    static const std::regex item(R"(\{[0-9]+(:[^{}]*)?\})");
    std::set<std::string> items;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it)
        items.insert(it->str());
    return items;
}

// A translation may move or repeat an item but not drop, add or reformat one: {0} and {0:N0} are
// different strings here.
TEST_F(DicLint, TranslationsKeepTheFormatItemsOfTheEnglishText) {
    const GameLang& en = Lang(EnumLangs::en);
    for (int list = 0; list < GameLang::kDicLines; ++list) {
        for (const LangText& source : en.*GameLang::kDicLists[static_cast<size_t>(list)]) {
            const std::set<std::string> expected = FormatItems(source.Value);
            for (EnumLangs code : kAllLangs) {
                const LangText* entry = GameLang::Find(Lang(code).*GameLang::kDicLists[static_cast<size_t>(list)], source.Name);
                // For the keys in the key lists, EveryKeyHasATextInEveryLanguage reports such a
                // gap.
                if (!entry) continue;
                EXPECT_EQ(FormatItems(entry->Value), expected) << LangName(code) << " " << source.Name;
            }
        }
    }
}

TEST_F(DicLint, TextsFitTheFormatsTheyTravelIn) {
    for (EnumLangs code : kAllLangs) {
        const GameLang& lang = Lang(code);
        for (const LangText& text : lang.DyTexts) {
            // Popup data is "#"-joined, and some dynamic texts travel in it.
            EXPECT_EQ(text.Value.find('#'), std::string::npos) << LangName(code) << " " << text.Name;
        }
        // Bytes are compared unsigned because UTF-8 bytes from 0x80 up are negative where char is
        // signed, and would then count as below 0x20. A real line break, 0x0A, fails; a backslash
        // followed by n passes.
        for (int list = 0; list < GameLang::kDicLines; ++list)
            for (const LangText& text : lang.*GameLang::kDicLists[static_cast<size_t>(list)])
                for (char c : text.Value)
                    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20)
                        << LangName(code) << " " << text.Name << ": write line breaks as \\n";
        // These two name sprites, which every language shares.
        for (Dic key : {Dic::rank_icon, Dic::pilot_av})
            EXPECT_EQ(GameLang::Lookup(lang.DyTexts, DicKey(key)),
                      GameLang::Lookup(Lang(EnumLangs::en).DyTexts, DicKey(key)))
                << LangName(code);
    }
}

TEST_F(DicLint, PersianAndArabicUseTheirOwnLetters) {
    // Persian writes KEHEH and FARSI YEH; Arabic writes KAF and YEH. A slip
    // between the two keyboards looks almost right but reads wrong.
    const std::map<EnumLangs, std::vector<char32_t>> foreign = {
        {EnumLangs::fa, {U'\u0643', U'\u064A', U'\u0649'}},
        {EnumLangs::ar, {U'\u06A9', U'\u06CC', U'\u06AF', U'\u067E', U'\u0686', U'\u0698'}},
    };
    // Texts are decoded to code points first, since each of these letters takes two bytes in
    // UTF-8. A wrong letter is reported each time it occurs.
    for (const auto& [code, letters] : foreign) {
        for (int list = 0; list < GameLang::kDicLines; ++list)
            for (const LangText& text : Lang(code).*GameLang::kDicLists[static_cast<size_t>(list)])
                for (char32_t c : TextShaper::Decode(text.Value))
                    for (char32_t bad : letters)
                        EXPECT_NE(c, bad) << LangName(code) << " " << text.Name << " has U+" << std::hex
                                          << static_cast<unsigned>(c);
    }
}

// Keys written in the game's code as "%key%" literals must be known keys.
TEST_F(DicLint, EveryKeyInTheCodeIsKnown) {
    // Lists 0, 1 and 3 are pooled, so a literal passes whichever of them holds it, while a key
    // found only in list 2 or 4 fails.
    std::set<std::string> known;
    for (int list : {0, 1, 3})
        for (const DicKeyText& key : GameDicKeys::ForList(list)) known.insert(key.Key);
    const fs::path root = fs::path(engine::Files::DataPath()).parent_path();
    ASSERT_TRUE(fs::exists(root / "core")) << root;
    // Both quotes must touch the percent signs, so a key inside a longer string is not found.
    // Group 1 is the key without the quotes. The raw string needs its own delimiter because the
    // pattern contains a closing parenthesis followed by a quote.
    static const std::regex literal(R"re("(%[a-z][a-z0-9_]*%)")re");
    int files = 0;
    for (const char* folder : {"core", "flow", "combat", "net", "ui", "services", "audio", "app", "engine", "platform"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            ++files;
            std::ifstream in(entry.path());
            // The extra parentheses keep this from being parsed as a function declaration. The
            // text needs a name because the regex iterators point into it.
            std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it)
                EXPECT_TRUE(known.count((*it)[1].str()))
                    << entry.path().lexically_relative(root).string() << " uses " << (*it)[1].str()
                    << ", which has no key in data/ui-text-keys.txt";
        }
    }
    // Folders that do not exist are passed over, so this catches a scan that found no source at
    // all.
    EXPECT_GT(files, 0);
}

// ---- font coverage ------------------------------------------------------------------------------

// The character map of a TrueType file (formats 4 and 12, the ones these fonts use).
class CharMap {
public:
    // Looks for the Unicode subtables and leaves their offsets at 0 when the file is too short,
    // has no cmap or has no subtable of a handled format. The table directory follows a 12-byte
    // header in 16-byte records, with the tag at 0 and the table offset at 8.
    explicit CharMap(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (m_data.size() < 12) return;
        const uint32_t tables = U16(4);
        for (uint32_t i = 0; i < tables; ++i) {
            const size_t rec = 12 + 16 * i;
            if (rec + 16 > m_data.size()) return;
            if (m_data.compare(rec, 4, "cmap") == 0) m_cmap = U32(rec + 8);
        }
        if (!m_cmap) return;
        const uint32_t count = U16(m_cmap + 2);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t rec = m_cmap + 4 + 8 * i;
            const uint32_t platform = U16(rec), encoding = U16(rec + 2);
            const size_t sub = m_cmap + U32(rec + 4);
            const uint32_t format = U16(sub);
            // Platform 0 is Unicode. Platform 3 is Windows, where encoding 1 covers the first
            // 65536 characters and 10 the full range. Other maps are passed over, since their
            // codes need not be Unicode.
            const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
            if (!unicode) continue;
            if (format == 12) m_format12 = sub;
            if (format == 4) m_format4 = sub;
        }
    }
    bool Loaded() const { return m_format12 || m_format4; }

    bool Has(char32_t c) const {
        // Format 12 goes first because it reaches characters above 0xFFFF. A group holds first
        // code, last code and first glyph: with 0x41, 0x5A and 36, the letter C at 0x43 gives 36 +
        // 2 = 38. Glyph 0 stands for a missing character, so it counts as not drawn.
        if (m_format12) {
            const uint32_t groups = U32(m_format12 + 12);
            for (uint32_t g = 0; g < groups; ++g) {
                const size_t at = m_format12 + 16 + 12 * g;
                if (c >= U32(at) && c <= U32(at + 4)) return U32(at + 8) + (c - U32(at)) != 0;
            }
            return false;
        }
        if (!m_format4 || c > 0xFFFF) return false;
        // The file stores twice the segment count, hence the division.
        const uint32_t segs = U16(m_format4 + 6) / 2;
        // Four parallel arrays, with two padding bytes after the end codes. For two segments they
        // start 14, 20, 24 and 28 bytes into the subtable.
        const size_t ends = m_format4 + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                     offsets = deltas + 2 * segs;
        for (uint32_t s = 0; s < segs; ++s) {
            // Segments are sorted by end code, so the first one ending at or after c is the only
            // one that can hold it. A start above c then means a gap.
            if (c > U16(ends + 2 * s)) continue;
            const uint32_t start = U16(starts + 2 * s);
            if (c < start) return false;
            const uint32_t offset = U16(offsets + 2 * s);
            // Without an offset the glyph is the code plus the delta modulo 65536: 65 + 65508 =
            // 65573, which wraps to 37.
            if (!offset) return ((c + U16(deltas + 2 * s)) & 0xFFFF) != 0;
            // The offset counts in bytes from its own entry in the offsets array, so the position
            // of that entry is part of the sum. A stored 0 means no glyph and takes no delta.
            const size_t glyphAt = offsets + 2 * s + offset + 2 * (c - start);
            const uint32_t glyph = U16(glyphAt);
            return glyph != 0 && ((glyph + U16(deltas + 2 * s)) & 0xFFFF) != 0;
        }
        return false;
    }

private:
    uint32_t U16(size_t at) const {
        // A read past the end gives 0 and does not touch memory outside the buffer. Font files are
        // big-endian, and the casts to uint8_t keep bytes from 0x80 up from turning negative.
        if (at + 2 > m_data.size()) return 0;
        return (static_cast<uint8_t>(m_data[at]) << 8) | static_cast<uint8_t>(m_data[at + 1]);
    }
    uint32_t U32(size_t at) const { return (U16(at) << 16) | U16(at + 2); }

    std::string m_data;
    size_t m_cmap = 0, m_format4 = 0, m_format12 = 0;
};

TEST_F(DicLint, TheFontsOfEachLanguageDrawEveryCharacterOfItsTexts) {
    std::map<std::string, std::vector<CharMap>> faces;
    // Loads a face at its first use and keeps it for the languages that share it. The returned
    // reference stays valid because std::map does not move its elements on insertion.
    auto face = [&](const std::string& name) -> const std::vector<CharMap>& {
        auto it = faces.find(name);
        if (it != faces.end()) return it->second;
        std::vector<CharMap>& maps = faces[name];
        for (const std::string& file : LangFontFiles::Resolve(name)) {
            maps.emplace_back(file);
            EXPECT_TRUE(maps.back().Loaded()) << file;
        }
        return maps;
    };
    for (EnumLangs code : kAllLangs) {
        const GameLang& lang = Lang(code);
        for (const char* base : {"Default", "DefaultBold"}) {
            // The base name stands unless the language's Fonts list replaces it, and the first
            // matching entry counts.
            std::string faceName = base;
            for (const LangFont& font : lang.Fonts)
                if (font.SrcFont == base) {
                    faceName = font.DesFont;
                    break;
                }
            const std::vector<CharMap>& maps = face(faceName);
            ASSERT_FALSE(maps.empty()) << faceName << " has no font files (tools/setup.sh installs them)";
            std::set<char32_t> missing;
            for (int list = 0; list < GameLang::kDicLines; ++list) {
                for (const LangText& text : lang.*GameLang::kDicLists[static_cast<size_t>(list)]) {
                    // What the renderer gets: right-to-left texts shaped, line breaks resolved.
                    const std::string shown = TextShaper::LangFix(GameLang::ResolveLineBreaks(text.Value), code);
                    for (char32_t c : TextShaper::Decode(shown)) {
                        if (c == U'\n') continue;
                        bool drawn = false;
                        // One file of the face that has the character is enough.
                        for (const CharMap& map : maps) drawn = drawn || map.Has(c);
                        if (!drawn) missing.insert(c);
                    }
                }
            }
            std::string list;
            for (char32_t c : missing) list += " " + TextShaper::CodePoints(TextShaper::Encode(std::u32string(1, c)));
            EXPECT_TRUE(missing.empty()) << LangName(code) << " with " << faceName << " lacks" << list;
        }
    }
}

} // namespace
