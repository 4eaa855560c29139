/*
 * Pins down how engine::Color blends, does arithmetic, converts to the byte-sized Color32 and
 * reads and prints hex text. Channels that may carry rounding error go through ExpectColorNear;
 * the other comparisons use operator== directly. The tests share no mutable state, so their order
 * does not matter.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Color32;

namespace {

// Failures are reported at these lines rather than the caller's, which is why the parsing test
// adds a SCOPED_TRACE naming its case.
void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(MathColor, LerpIsClamped) {
    ExpectColorNear(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    ExpectColorNear(Color::Lerp(Color::clear, Color::red, 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, -1.0f), Color::black);
    ExpectColorNear(Color::LerpUnclamped(Color::black, Color::gray, 2.0f), Color(1, 1, 1, 1));
}

TEST(MathColor, Operators) {
    // Sums are not clamped: the two opaque alphas add up to 2.
    EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
    EXPECT_EQ(Color::gray * 2.0f, Color(1, 1, 1, 2));
    EXPECT_EQ(2.0f * Color::gray, Color::gray * 2.0f);
    EXPECT_EQ(Color::white - Color::red, Color(0, 1, 1, 0));
    EXPECT_EQ(Color(), Color::clear);
    EXPECT_EQ(Color(1, 0, 1), Color::magenta); // alpha defaults to opaque
}

TEST(MathColor, Color32RoundsAndClamps) {
    // Out-of-range channels saturate: -0.2 becomes 0 and 1.7 becomes 255.
    Color32 c(Color(1.0f, 0.5f, -0.2f, 1.7f));
    EXPECT_EQ(c, Color32(255, 128, 0, 255)); // 127.5 rounds to the even 128
    EXPECT_EQ(Color32(Color(0.2f, 0.4f, 0.6f, 0.8f)), Color32(51, 102, 153, 204));
    ExpectColorNear(Color32(51, 102, 153, 204).ToColor(), Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST(MathColor, HexParsing) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Case good[] = {
        {"#FF8000", Color(1, 128 / 255.0f, 0, 1)},
        {"ff8000", Color(1, 128 / 255.0f, 0, 1)},
        {"#00000080", Color(0, 0, 0, 128 / 255.0f)},
        {"#F80", Color(1, 0x88 / 255.0f, 0, 1)},
        {"#F808", Color(1, 0x88 / 255.0f, 0, 0x88 / 255.0f)},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        Color out;
        // Short forms double their digits, so 8 reads as 0x88, and a missing alpha means opaque.
        // ASSERT leaves the test before an unparsed color is compared.
        ASSERT_TRUE(engine::HexToColor(c.text, out));
        ExpectColorNear(out, c.expected);
    }
    for (const char* bad : {"", "#", "GG0000", "#12345", "#FF80001", "12 456"}) {
        SCOPED_TRACE(bad);
        // Starting from cyan shows that a failed parse leaves the output untouched.
        Color out = Color::cyan;
        EXPECT_FALSE(engine::HexToColor(bad, out));
        EXPECT_EQ(out, Color::cyan);
    }
}

TEST(MathColor, HexFormatting) {
    EXPECT_EQ(engine::ColorToHex(Color::red), "FF0000FF");
    EXPECT_EQ(engine::ColorToHex(Color::clear), "00000000");
    EXPECT_EQ(engine::ColorToHex(Color(2, -1, 0.5f, 1)), "FF0080FF");
    Color back;
    ASSERT_TRUE(engine::HexToColor(engine::ColorToHex(Color::yellow), back));
    // Compared as bytes, because the text holds just 8 bits per channel.
    EXPECT_EQ(Color32(back), Color32(Color::yellow));
}

} // namespace
