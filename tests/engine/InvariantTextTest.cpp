/*
 * Pins the exact text and values of the engine's number formatting and parsing, which use a
 * decimal point and comma groups. Writing, reading, rounding and placeholder replacement each have
 * their own test, and they share no state. A failed parse gives an empty result, not a default
 * number.
 */
#include "engine/InvariantText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

TEST(InvariantTextTest, NumberForms) {
    struct Case {
        std::string got, want;
    };
    // FormatN without a second argument shows no decimals. The width given to FormatD counts
    // digits without the sign, so -5 at width 2 becomes "-05". Floats keep at most seven
    // significant digits, which turns 123456789 into 1.234568E+08.
    const Case cases[] = {
        {InvariantText::FormatN(1234567), "1,234,567"},
        {InvariantText::FormatN(-1234.5, 1), "-1,234.5"},
        {InvariantText::FormatN(999), "999"},
        {InvariantText::FormatN(0.5), "0"},   // half to even
        {InvariantText::FormatN(1.5), "2"},
        {InvariantText::FormatN(2.5), "2"},
        {InvariantText::FormatN(-0.4), "0"},  // no "-0"
        {InvariantText::FormatD(5, 2), "05"},
        {InvariantText::FormatD(-5, 2), "-05"},
        {InvariantText::FormatD(123, 2), "123"},
        {InvariantText::FormatF(3.14159, 1), "3.1"},
        {InvariantText::FormatF(2, 1), "2.0"},
        {InvariantText::FloatToString(2.5f), "2.5"},
        {InvariantText::FloatToString(3.0f), "3"},
        {InvariantText::FloatToString(-1.5f), "-1.5"},
        {InvariantText::FloatToString(0.1f), "0.1"},
        {InvariantText::FloatToString(1.0f / 3.0f), "0.3333333"},
        {InvariantText::FloatToString(123456789.0f), "1.234568E+08"},
        {InvariantText::FloatToString(0.00001f), "1E-05"},
        {InvariantText::FloatToString(NAN), "NaN"},
        {InvariantText::FloatToString(-INFINITY), "-Infinity"},
        {InvariantText::BoolToString(true), "True"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(InvariantTextTest, Parsing) {
    EXPECT_EQ(InvariantText::ParseInt(" 42 "), 42);
    EXPECT_EQ(InvariantText::ParseInt("+7"), 7);
    EXPECT_EQ(InvariantText::ParseInt("-2147483648"), INT32_MIN);
    // One past INT32_MAX is refused, not wrapped, and trailing letters spoil the whole text
    // instead of yielding 12.
    EXPECT_FALSE(InvariantText::ParseInt("2147483648"));
    EXPECT_FALSE(InvariantText::ParseInt("12abc"));
    EXPECT_FALSE(InvariantText::ParseInt(""));
    EXPECT_FALSE(InvariantText::ParseUint("-1"));
    EXPECT_FLOAT_EQ(*InvariantText::ParseFloat("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(*InvariantText::ParseFloat("-2e3"), -2000.0f);
    EXPECT_FALSE(InvariantText::ParseFloat("1,5")); // never a decimal comma
    EXPECT_FALSE(InvariantText::ParseFloat("inf"));
    EXPECT_FALSE(InvariantText::ParseFloat("0x10"));
    EXPECT_EQ(InvariantText::ParseBool("TRUE"), true);
    EXPECT_EQ(InvariantText::ParseBool("false"), false);
    EXPECT_EQ(InvariantText::ParseBool("fAlSe "), false);
    EXPECT_FALSE(InvariantText::ParseBool("yes"));
}

TEST(InvariantTextTest, RoundHalfToEven) {
    const double in[] = {0.5, 1.5, 2.5, -0.5, -1.5, 2.4999, 2.5001};
    const int want[] = {0, 2, 2, 0, -2, 2, 3};
    for (size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(RoundToIntHalfEven(in[i]), want[i]) << in[i];
    // Too large a value saturates and NaN gives 0; a plain cast of either to int would be
    // undefined behaviour.
    EXPECT_EQ(RoundToIntHalfEven(1e20), INT32_MAX);
    EXPECT_EQ(RoundToIntHalfEven(NAN), 0);
}

TEST(InvariantTextTest, CompositeFormat) {
    EXPECT_EQ(Format("{0:D2}:{1:D2}", {Arg(5), Arg(7)}), "05:07");
    EXPECT_EQ(Format("{0:N0} gold", {Arg(12500)}), "12,500 gold");
    EXPECT_EQ(Format("Server Time : {0},{1}", {Arg("a"), Arg(std::string("b"))}), "Server Time : a,b");
    // 12.25 is exact in binary, so this is a true tie and goes to the even digit: 12.2, not 12.3.
    EXPECT_EQ(Format("{0:F1}%", {Arg(12.25)}), "12.2%");
    // Doubled braces stand for single literal ones and take no argument.
    EXPECT_EQ(Format("{{literal}} {0}", {Arg(2.5)}), "{literal} 2.5");
    EXPECT_EQ(Format("{1} {5}", {Arg(1), Arg(2)}), "2 {5}"); // missing argument stays as written
    EXPECT_EQ(Format("unclosed {0", {Arg(1)}), "unclosed {0");
}
