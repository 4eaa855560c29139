// Text: line breaks at spaces and between CJK characters, right-to-left
// lines filled from the right end, overflow modes, kerning, numbers.
#include "engine/ui/Label.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/Utf8.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace engine::ui;

namespace {

class LabelTest : public testing_support::UiFixture {};

std::string LineText(const TextBlock& b, const std::u32string& text, int line) {
    const TextLine& l = b.lines[static_cast<size_t>(line)];
    std::u32string out;
    for (int i = 0; i < l.glyphCount; ++i) out += b.glyphs[static_cast<size_t>(l.firstGlyph + i)].codePoint;
    (void)text;
    return utf8::Encode(out);
}

// Without faces the layout uses fixed estimates: 0.55 em a Latin character, 1 em a CJK one.
TEST_F(LabelTest, WrapsAtSpacesAndBetweenIdeographs) {
    TextStyle st;
    st.pixelSize = 20; // 11 px a letter, 20 px an ideograph
    st.maxWidth = 135;
    std::u32string text = U"Take off now pilot";
    TextBlock b = LayoutText(text, st, 135);
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(LineText(b, text, 0), "Take off now");
    EXPECT_EQ(LineText(b, text, 1), "pilot");
    EXPECT_LE(b.width, 135.0f);
    std::u32string cjk = U"飞行员准备起飞。";
    st.maxWidth = 145;
    b = LayoutText(cjk, st, 145);
    ASSERT_EQ(b.lines.size(), 2u);
    // Seven ideographs would fit, but the full stop may not start a line: it goes with the last one.
    EXPECT_EQ(LineText(b, cjk, 0), "飞行员准备起");
    EXPECT_EQ(LineText(b, cjk, 1), "飞。");
    // Line feeds always break.
    b = LayoutText(U"one\ntwo\n\nfour", st, 0);
    EXPECT_EQ(b.lines.size(), 4u);
}

TEST_F(LabelTest, RightToLeftLinesAreTakenFromTheRightEnd) {
    TextStyle st;
    st.pixelSize = 20;
    st.maxWidth = 80;
    st.rightToLeft = true;
    st.align = TextAlign::Right;
    // Visual order: the first word read ("AAAAA") is at the right end.
    std::u32string text = U"DDDDD CC BB AAAAA";
    TextBlock b = LayoutText(text, st, 100);
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(LineText(b, text, 0), "AAAAA");
    EXPECT_EQ(LineText(b, text, 1), "CC BB");
    EXPECT_EQ(LineText(b, text, 2), "DDDDD");
    // Right aligned: every line ends at the box's right edge.
    for (const TextLine& l : b.lines) EXPECT_NEAR(l.x + l.width, 100, 0.01f);
}

// A dictionary text that the fixer turns into right-to-left display order wraps from its right end,
// like a label marked right to left; a Latin text the fixer leaves alone still wraps from the left.
TEST_F(LabelTest, ATextTheFixerShapedRightToLeftWrapsFromItsRightEnd) {
    Settings::SetTextFixer([](std::string_view t) {
        std::u32string u = utf8::Decode(std::string(t));
        bool arabic = false;
        for (char32_t c : u) arabic |= c >= 0x0600 && c <= 0x06FF;
        if (arabic) std::reverse(u.begin(), u.end());
        return utf8::Encode(u);
    });
    UiRoot* root = MakeRoot();
    auto make = [&](const char* name, const std::string& text, float y) {
        Label* l = Add<Label>(root->gameObject(), name);
        l->PinTo({0, 0}, {0, y});
        l->sizeDelta = {80, 100};
        l->fontSize = 20;
        l->fixText = true;
        l->text = text;
        return l;
    };
    // Logical order: the first word read is "ببببب" (five letters), then two short words, then "ددددد".
    Label* persian = make("Persian", "ببببب سس شش ددددد", 0);
    Label* latin = make("Latin", "Take off now pilot", 200);
    Layout(1280, 720);
    ASSERT_EQ(persian->lineCount(), 3);
    const std::u32string shown = utf8::Decode(persian->shownText());
    EXPECT_EQ(LineText(persian->block(), shown, 0), "ببببب");
    EXPECT_EQ(LineText(persian->block(), shown, 2), "ددددد");
    ASSERT_GE(latin->lineCount(), 2);
    EXPECT_EQ(LineText(latin->block(), U"", 0).substr(0, 4), "Take");
    Settings::SetTextFixer(nullptr);
}

TEST_F(LabelTest, OverflowModesShrinkClampAndResize) {
    UiRoot* root = MakeRoot();
    Label* shrink = Add<Label>(root->gameObject(), "Shrink");
    shrink->PinTo({0, 0});
    shrink->sizeDelta = {100, 30};
    shrink->fontSize = 20;
    shrink->wrap = false;
    shrink->text = "a rather long line of text";
    Label* freely = Add<Label>(root->gameObject(), "Free");
    freely->PinTo({0, 0}, {0, 100});
    freely->overflow = Overflow::ResizeFreely;
    freely->fontSize = 20;
    freely->text = "abcd\nab";
    Label* height = Add<Label>(root->gameObject(), "Height");
    height->PinTo({0, 0}, {0, 300});
    height->sizeDelta = {120, 10};
    height->overflow = Overflow::ResizeHeight;
    height->fontSize = 20;
    height->text = "Take off now pilot";
    Label* clamp = Add<Label>(root->gameObject(), "Clamp");
    clamp->PinTo({0, 0}, {0, 500});
    clamp->sizeDelta = {120, 30};
    clamp->overflow = Overflow::ClampContent;
    clamp->fontSize = 20;
    clamp->text = "Take off now pilot, the wave is here";
    Layout(1280, 720);
    EXPECT_LT(shrink->pixelSize(), 20);
    EXPECT_LE(shrink->textSize().x, 100.5f);
    EXPECT_NEAR(freely->width(), 44, 0.5f); // four letters of 11 px
    EXPECT_NEAR(freely->height(), 2 * 24 - 0, 0.5f);
    EXPECT_NEAR(height->width(), 120, 0.01f);
    EXPECT_NEAR(height->height(), 48, 0.5f); // two lines of 24 px
    EXPECT_EQ(clamp->lineCount(), 1);
    // The text scale setting grows every label.
    Settings::textScale = 1.5f;
    Layout(1280, 720);
    EXPECT_EQ(freely->pixelSize(), 30);
    Settings::textScale = 1.0f;
}

TEST_F(LabelTest, NumbersUseTheInvariantFormats) {
    UiRoot* root = MakeRoot();
    Label* l = Add<Label>(root->gameObject(), "Gold");
    l->SetFormat("{0:N0}", {Arg(1234567)});
    EXPECT_EQ(l->text, "1,234,567");
    l->SetFormat("+{0:N0} km/h", {Arg(12.6)});
    EXPECT_EQ(l->text, "+13 km/h");
    l->SetFormat("{0:D2}:{1:D2}", {Arg(5), Arg(7)});
    EXPECT_EQ(l->text, "05:07");
}

TEST_F(LabelTest, RealFontsKernAndCoverEveryScript) {
    ASSERT_TRUE(LoadFonts()) << "the game's fonts (fonts-dejavu-core, fonts-droid-fallback) are missing";
    const Font* font = Fonts::Find("CJK");
    ASSERT_NE(font, nullptr);
    TextStyle st;
    st.font = Fonts::Find("Default");
    st.pixelSize = 40;
    // "AV" sits tighter than "A" and "V" apart: the font's kerning applies.
    TextBlock av = LayoutText(U"AV", st, 0);
    TextBlock a = LayoutText(U"A", st, 0), v = LayoutText(U"V", st, 0);
    EXPECT_LT(av.width, a.width + v.width - 1.0f);
    // The CJK face draws kana and Han, and falls back to DejaVu Sans for Latin letters.
    uint32_t glyph = 0;
    FontFace* jp = font->Resolve(U'戦', glyph);
    EXPECT_NE(glyph, 0u);
    FontFace* latin = font->Resolve(U'A', glyph);
    EXPECT_NE(glyph, 0u);
    EXPECT_NE(jp, latin);
    EXPECT_TRUE(Fonts::Missing("Default", "Пилот Πιλότε ﻥﺎﺒﻠﺧ ﭘﮕ").empty());
    EXPECT_TRUE(Fonts::Missing("CJK", "飞行员 パイロット Wave 12").empty());
    EXPECT_EQ(Fonts::Missing("Default", "\U0001F6E9"), std::u32string(U"\U0001F6E9"));
}

} // namespace
