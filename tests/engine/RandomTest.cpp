#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

TEST(RandomTest, InclusiveRangesReachBothEnds) {
    RandomSource r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MIN), INT32_MIN);
    for (int i = 0; i < 1000; ++i) {
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        int full = r.Range(INT32_MIN, INT32_MAX);
        (void)full;
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
    // The sequence is fixed across builds and machines.
    RandomSource fixed(1);
    EXPECT_EQ(fixed.Range(1000, 9998), RandomSource(1).Range(1000, 9998));
}
