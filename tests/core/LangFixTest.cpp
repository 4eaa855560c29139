// Persian and Arabic shaping for a left-to-right glyph renderer, and the two
// small text helpers of the navigator. Expected code points follow the Unicode
// joining rules: a dual-joining letter takes its initial, medial or final form
// by its neighbours, a right-joining letter (alef, dal, reh, waw, ...) never
// joins the letter after it, and a line reads right to left, so the visual
// string starts with the last letter.
#include "core/GameDic.h"
#include "core/TextShaper.h"

#include <gtest/gtest.h>

namespace {

std::string U(std::u32string_view text) { return TextShaper::Encode(text); }

struct ShapeCase {
    const char* what;
    EnumLangs lang;
    std::u32string input;
    std::u32string expected;
};

class LangFixTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LangFixTable, GivesTheVisualPresentationForms) {
    const ShapeCase& c = GetParam();
    std::string got = TextShaper::LangFix(U(c.input), c.lang);
    EXPECT_EQ(TextShaper::CodePoints(got), TextShaper::CodePoints(U(c.expected))) << c.what;
}

const ShapeCase kShapeCases[] = {
    // KEHEH joins like any dual-joining letter; the one that ends a word takes its final form.
    {"yek: initial farsi yeh, final keheh", EnumLangs::fa, U"\u06CC\u06A9", U"\uFB8F\uFBFE"},
    {"komak: keheh initial, meem medial, keheh final", EnumLangs::fa, U"\u06A9\u0645\u06A9", U"\uFB8F\uFEE4\uFB90"},
    {"makan: medial keheh keeps both joins", EnumLangs::fa, U"\u0645\u06A9\u0627\u0646",
     U"\uFEE5\uFE8E\uFB91\uFEE3"},
    {"lone keheh is isolated", EnumLangs::fa, U"\u06A9", U"\uFB8E"},
    // The yeh variants keep their own letters and forms.
    {"kashti: farsi yeh final, without dots", EnumLangs::fa, U"\u06A9\u0634\u062A\u06CC",
     U"\uFBFD\uFE98\uFEB8\uFB90"},
    {"ruy: farsi yeh after a right-joining letter is isolated", EnumLangs::fa, U"\u0631\u0648\u06CC",
     U"\uFBFC\uFEED\uFEAD"},
    {"ala: alef maksura final", EnumLangs::ar, U"\u0639\u0644\u0649", U"\uFEF0\uFEE0\uFECB"},
    {"fi: arabic yeh final", EnumLangs::ar, U"\u0641\u064A", U"\uFEF2\uFED3"},
    {"typed isolated yeh form U+FEF1 joins as yeh", EnumLangs::ar, U"\u0639\uFEF1", U"\uFEF2\uFECB"},
    {"typed isolated alef maksura U+FEEF joins as alef maksura", EnumLangs::ar, U"\u0639\uFEEF",
     U"\uFEF0\uFECB"},
    {"typed isolated farsi yeh U+FBFC joins as farsi yeh", EnumLangs::fa, U"\u0645\uFBFC", U"\uFBFD\uFEE3"},
    // ALEF WITH HAMZA ABOVE keeps its hamza.
    {"ana: alef with hamza isolated at the start", EnumLangs::ar, U"\u0623\u0646\u0627",
     U"\uFE8E\uFEE7\uFE83"},
    {"saala: alef with hamza final", EnumLangs::ar, U"\u0633\u0623\u0644", U"\uFEDD\uFE84\uFEB3"},
    {"lianna: lam with alef-hamza ligature", EnumLangs::ar, U"\u0644\u0623\u0646", U"\uFEE5\uFEF7"},
    // Lam-alef ligature with nothing left in the alef's place.
    {"salam: final lam-alef ligature", EnumLangs::fa, U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
    {"la: isolated lam-alef ligature", EnumLangs::ar, U"\u0644\u0627", U"\uFEFB"},
    // Latin and digits keep their own order inside the right-to-left line.
    {"level 12 ABC", EnumLangs::fa, U"\u0633\u0637\u062D 12 ABC", U"ABC 12 \uFEA2\uFEC4\uFEB3"},
    {"score 1500", EnumLangs::fa, U"\u0627\u0645\u062A\u06CC\u0627\u0632 1500",
     U"1500 \uFEAF\uFE8E\uFBFF\uFE98\uFEE3\uFE8D"},
    {"a Latin name stays as typed", EnumLangs::fa, U"Ali 99", U"Ali 99"},
    {"persian digits stay persian digits", EnumLangs::fa, U"\u06F1\u06F2 \u0645\u0646",
     U"\uFEE6\uFEE3 \u06F1\u06F2"},
    // Diacritics stay, after the letter they sit on.
    {"bismi with kasra and sukun", EnumLangs::ar, U"\u0628\u0650\u0633\u0652\u0645\u0650",
     U"\uFEE2\u0650\uFEB4\u0652\uFE91\u0650"},
    // ZWNJ breaks the join and then goes.
    {"mikhaham with ZWNJ", EnumLangs::fa, U"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
     U"\uFEE2\uFEEB\uFE8D\uFEEE\uFEA7\uFBFD\uFEE3"},
    {"direction marks go", EnumLangs::fa, U"\u200F\u0645\u0646\u200E", U"\uFEE6\uFEE3"},
    {"brackets are mirrored", EnumLangs::fa, U"(\u0633\u0644\u0627\u0645)", U"(\uFEE1\uFEFC\uFEB3)"},
    {"each line on its own", EnumLangs::fa, U"\u0633\u0644\u0627\u0645\n\u062F\u0646\u06CC\u0627",
     U"\uFEE1\uFEFC\uFEB3\n\uFE8E\uFBFF\uFEE7\uFEA9"},
    {"crlf stays a line break", EnumLangs::fa, U"\u0645\u0646\r\n\u0645\u0646", U"\uFEE6\uFEE3\r\n\uFEE6\uFEE3"},
    {"empty", EnumLangs::fa, U"", U""},
    // Every other language is left alone.
    {"english a b", EnumLangs::en, U"a b", U"a b"},
    {"arabic letters under english", EnumLangs::en, U"\u0633\u0644\u0627\u0645", U"\u0633\u0644\u0627\u0645"},
    {"russian", EnumLangs::ru, U"\u041F\u0440\u0438\u0432\u0435\u0442", U"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"japanese", EnumLangs::jp, U"\u30D1\u30A4\u30ED\u30C3\u30C8", U"\u30D1\u30A4\u30ED\u30C3\u30C8"},
    {"greek keeps its marks", EnumLangs::gr, U"\u03C0\u03C4\u03AE\u03C3\u03B7", U"\u03C0\u03C4\u03AE\u03C3\u03B7"},
};

INSTANTIATE_TEST_SUITE_P(Samples, LangFixTable, ::testing::ValuesIn(kShapeCases));

TEST(LangFix, NoFillerIsLeftInAnyShapedText) {
    const std::u32string sentence =
        U"\u0644\u0627\u0644\u0647 \u0644\u0622\u0644\u0625\u0644\u0623 \u0645\u06CC\u200C\u0631\u0648\u0645 \u200D";
    for (char32_t c : TextShaper::Decode(TextShaper::LangFix(U(sentence), EnumLangs::fa))) {
        EXPECT_NE(c, U'\uFEFF');
        EXPECT_NE(c, U'\u200C');
        EXPECT_NE(c, U'\u200D');
    }
}

TEST(LangFix, MalformedBytesBecomeReplacementCharacters) {
    std::string text = std::string("\xD9") + "\xff" + U(U"\u0645\u0646");
    EXPECT_EQ(TextShaper::CodePoints(TextShaper::LangFix(text, EnumLangs::fa)), "U+FEE6 U+FEE3 U+FFFD U+FFFD");
    EXPECT_EQ(TextShaper::LangFix("\xff", EnumLangs::en), "\xff") << "other languages get the bytes back untouched";
}

TEST(LangFix, FollowsTheChosenLanguage) {
    GameLang fa;
    fa.EnumLang = EnumLangs::fa;
    const std::string salam = U(U"\u0633\u0644\u0627\u0645");
    GameDic::Lang = nullptr;
    EXPECT_EQ(TextShaper::LangFix(salam), salam);
    GameDic::Lang = &fa;
    EXPECT_EQ(TextShaper::LangFix(salam), U(U"\uFEE1\uFEFC\uFEB3"));
    GameDic::Lang = nullptr;
}

TEST(Unmark, RemovesExactlyTheFormatCharacters) {
    EXPECT_EQ(TextShaper::Unmark("A#l;i"), "Ali");
    EXPECT_EQ(TextShaper::Unmark("a\nb:c,d;e\"f'g#h"), "abcdefgh");
    const std::string kept = "\r\t |{}[]-_.!?@$%&*/\\<>=+~`()0123456789";
    EXPECT_EQ(TextShaper::Unmark(kept), kept);
    const std::string persian = U(U"\u0639\u0644\u06CC \u0631\u0636\u0627");
    EXPECT_EQ(TextShaper::Unmark(persian + "#;"), persian);
    EXPECT_EQ(TextShaper::Unmark(""), "");
}

TEST(ReplaceAt, ReplacesOneCharacterByIndex) {
    EXPECT_EQ(TextShaper::ReplaceAt("abc", 1, U'x'), "axc");
    EXPECT_EQ(TextShaper::ReplaceAt(U(U"\u06A9\u0645\u06A9"), 0, U'\uFB90'), U(U"\uFB90\u0645\u06A9"))
        << "the index counts characters, not bytes";
    EXPECT_EQ(TextShaper::ReplaceAt("abc", 3, U'x'), "abc");
    EXPECT_EQ(TextShaper::ReplaceAt("abc", -1, U'x'), "abc");
    EXPECT_EQ(TextShaper::ReplaceAt("", 0, U'x'), "");
}

TEST(Utf8, RoundTripsAndRejectsMalformedSequences) {
    const std::u32string all = U"a\u00E9\u0633\u4E2D\U0001F600";
    EXPECT_EQ(TextShaper::Decode(TextShaper::Encode(all)), all);
    EXPECT_EQ(TextShaper::Decode("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD")) << "overlong";
    EXPECT_EQ(TextShaper::Decode("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD")) << "surrogate";
    EXPECT_EQ(TextShaper::Decode("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD")) << "cut short";
    EXPECT_EQ(TextShaper::Decode("\xF4\x90\x80\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD\uFFFD"));
    EXPECT_EQ(TextShaper::Encode(U"\xD800"), "\xEF\xBF\xBD");
}

} // namespace
