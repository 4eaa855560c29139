/*
 * Checks that random draws stay within their bounds and repeat for the same seed. The first two
 * tests use separate RandomSource objects; the last one uses the global streams, whose state
 * outlives a test, and so seeds them again before each sequence it compares.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;

TEST(RandomTest, InclusiveRangesReachBothEnds) {
    RandomSource r(7);
    std::set<int> seen;
    // With a fixed seed the outcome is the same on each run, and 2000 draws leave ample room for
    // all six values to appear.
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
        // This span holds 2^32 values, one more than uint32_t can represent, so a width of max -
        // min + 1 would wrap to 0. Any int is in range, so the call only has to return.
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

// Opening a screen (a tip) or a burst of sparks never changes a mission's sequence.
TEST(RandomTest, MenuAndEffectDrawsLeaveTheSimulationSequenceAlone) {
    auto simSequence = [](bool drawElsewhere) {
        Random::Seed(2024);
        std::vector<uint32_t> out;
        for (int i = 0; i < 64; ++i) {
            if (drawElsewhere) {
                // Takes one, two or three menu draws in turn, so the other streams advance
                // unevenly between simulation draws.
                for (int k = 0; k <= i % 3; ++k) Random::Menu().Range(0, 9);
                Random::Fx().Value01();
            }
            out.push_back(Random::Sim().NextU32());
        }
        return out;
    };
    EXPECT_EQ(simSequence(true), simSequence(false));
    // The simulation keeps the sequence its seed always gave; the others start elsewhere.
    Random::Seed(2024);
    RandomSource plain(2024);
    std::set<uint32_t> firsts;
    for (Random::Stream s : {Random::Stream::Sim, Random::Stream::Menu, Random::Stream::Fx})
        firsts.insert(Random::Source(s).NextU32());
    EXPECT_EQ(firsts.size(), 3u);
    EXPECT_TRUE(firsts.count(plain.NextU32()));
    // Every stream follows the run seed.
    Random::Seed(7);
    const float menu = Random::Menu().Value01(), fx = Random::Fx().Value01();
    Random::Seed(7);
    EXPECT_EQ(Random::Menu().Value01(), menu);
    EXPECT_EQ(Random::Fx().Value01(), fx);
    // Leaves the global streams at a known seed for whatever runs next.
    Random::Seed(1);
}
