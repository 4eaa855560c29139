#include "core/SafeNumbers.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <type_traits>

namespace {

// A memory editor's view of a protected value: flip bits in its raw bytes.
template <typename T>
void Poke(T& value, size_t byteOffset, uint8_t xorBits) {
    static_assert(std::is_trivially_destructible_v<T>);
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, static_cast<void*>(&value), sizeof(T));
    raw[byteOffset] ^= xorBits;
    std::memcpy(static_cast<void*>(&value), raw, sizeof(T));
}

struct QuietLog {
    QuietLog() { engine::Log::SetPrint(false); }
    ~QuietLog() { engine::Log::SetPrint(true); }
};

} // namespace

TEST(SafeNumbers, DefaultsAndText) {
    EXPECT_EQ(SafeInt().Val(), 0);
    EXPECT_EQ(SafeInt().ToString(), "0");
    EXPECT_EQ(SafeUint().Val(), 0u);
    EXPECT_EQ(SafeFloat().Val(), 0.0f);
    EXPECT_EQ(SafeFloat(-1.5f).ToString(), "-1.5");
    EXPECT_EQ(SafeFloat(2.5f).ToString(), "2.5");
    EXPECT_EQ(SafeFloat(3.0f).ToString(), "3");
    EXPECT_EQ(SafeInt(-42).ToString(), "-42");
    EXPECT_EQ(SafeUint(4000000000u).ToString(), "4000000000");
}

TEST(SafeNumbers, IntWrapsAround) {
    SafeInt max(INT_MAX);
    SafeInt min(INT_MIN);
    EXPECT_EQ(max + 1, INT_MIN);
    EXPECT_EQ(min - 1, INT_MAX);
    EXPECT_EQ(min + (-1), INT_MAX);
    // SafeUint is taken as a 32-bit signed number.
    EXPECT_EQ(SafeUint(0xFFFFFFFFu) + 0, -1);
    EXPECT_EQ(SafeUint(0u) - 1, -1);
    EXPECT_EQ(SafeUint(0x7FFFFFFFu) + 1, INT_MIN);
}

TEST(SafeNumbers, DivisionIsFloat) {
    EXPECT_FLOAT_EQ(SafeInt(7) / 2.0f, 3.5f);
    EXPECT_FLOAT_EQ(SafeInt(7) / 2, 3.5f); // an int right operand still divides as float
    EXPECT_FLOAT_EQ(SafeFloat(1.0f) / 4.0f, 0.25f);
}

TEST(SafeNumbers, ComparisonsAndValueSemantics) {
    SafeInt a(5), b(5), c(6);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a == 5);
    EXPECT_TRUE(a < 6);
    EXPECT_TRUE(a > 4);
    EXPECT_FALSE(a > 5);
    SafeFloat f(1.5f);
    EXPECT_TRUE(f < 2.0f);
    EXPECT_TRUE(f > 1.0f);
    EXPECT_FLOAT_EQ(f + 1.0f, 2.5f);
    EXPECT_FLOAT_EQ(f - 2.0f, -0.5f);

    SafeInt copy = a;
    copy = copy + 50; // gold := gold + 50
    EXPECT_EQ(a.Val(), 5);
    EXPECT_EQ(copy.Val(), 55);
    int plain = copy;
    float plainF = f;
    EXPECT_EQ(plain, 55);
    EXPECT_EQ(plainF, 1.5f);
    a.SetVal(-3);
    EXPECT_EQ(a.Val(), -3);
    SafeUint u;
    u = 7u;
    EXPECT_EQ(u.Val(), 7u);
}

TEST(SafeNumbers, BitsAreNotStoredPlainly) {
    SafeInt v(12345);
    int32_t raw[2];
    std::memcpy(raw, static_cast<void*>(&v), sizeof raw);
    // With a random 32-bit mask the chance of either copy holding the plain bits is 2^-31.
    EXPECT_NE(raw[0], 12345);
    EXPECT_NE(raw[1], 12345);
}

TEST(SafeNumbers, TamperIsDetectedAndUndone) {
    QuietLog quiet;
    int events = 0;
    SafeNumbers::SetTamperHandler([&](std::string_view) { ++events; });
    const uint64_t before = SafeNumbers::TamperCount();

    struct Case {
        size_t offset;
        uint8_t bits;
    };
    // Either copy edited, in any byte.
    const Case cases[] = {{0, 0x01}, {1, 0x80}, {3, 0x10}, {4, 0x01}, {6, 0x40}, {7, 0xFF}};
    for (const Case& c : cases) {
        SafeInt gold(1000);
        Poke(gold, c.offset, c.bits);
        // An edited first copy whose check byte happens to match (one chance in
        // 256 with this run's keys) cannot be told from the real one; only the
        // detection is certain then.
        bool ambiguous = false;
        if (c.offset < 4) {
            const uint32_t edited = 1000u ^ (uint32_t{c.bits} << (8 * c.offset));
            const uint32_t key = safe_detail::RunKeys().checkKey;
            ambiguous = safe_detail::CheckByte(edited, key) == safe_detail::CheckByte(1000u, key);
        }
        const int value = gold.Val();
        if (!ambiguous) {
            EXPECT_EQ(value, 1000) << "byte " << c.offset;
        }
        EXPECT_EQ(gold.Val(), value) << "re-sealed after recovery";
    }
    SafeFloat health(250.5f);
    Poke(health, 6, 0x04); // the second copy: the first one still matches
    EXPECT_EQ(health.Val(), 250.5f);
    SafeInt written(10);
    Poke(written, 4, 0x02);
    written = 20; // a write checks the old value first
    EXPECT_EQ(written.Val(), 20);

    EXPECT_EQ(events, 8);
    EXPECT_EQ(SafeNumbers::TamperCount() - before, 8u);
    SafeNumbers::SetTamperHandler({});
}

TEST(SafeNumbers, NoFalseAlarms) {
    const uint64_t before = SafeNumbers::TamperCount();
    const int values[] = {0, 1, -1, INT_MAX, INT_MIN, 1111, 36 * 36 * 36};
    for (int v : values) {
        SafeInt s(v);
        SafeInt t = s;
        t = s;
        EXPECT_EQ(t.Val(), v);
    }
    const float floats[] = {0.0f, -0.0f, 1e-30f, 3.4e38f, -1.5f};
    for (float v : floats) EXPECT_EQ(SafeFloat(v).Val(), v);
    EXPECT_EQ(SafeNumbers::TamperCount(), before);
}

TEST(SafeNumbers, FloatWithIntOperand) {
    SafeFloat hp(10.5f);
    EXPECT_FLOAT_EQ(hp + 10, 20.5f);
    EXPECT_FLOAT_EQ(hp - 1, 9.5f);
    EXPECT_FLOAT_EQ(hp / 2, 5.25f);
    EXPECT_TRUE(hp > 10);
    EXPECT_TRUE(hp < 11);
}
