/*
 * Pins down the scalar math helpers with fixed inputs and results worked out by hand. The wrapping
 * and rounding functions run through tables of rows in a loop, some with a range check beside the
 * value check, while the others get single assertions. Exact comparison is used where the result
 * is an exact float, and a small tolerance where rounding may creep in. The tests share no state
 * and can run in any order.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using engine::Mathf;

namespace {

// One table row: two arguments in call order and the result. The second is the target angle for
// DeltaAngle and the length for Repeat and PingPong.
struct BinaryCase {
    float a;
    float b;
    float expected;
};

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    // Half a turn could go either way, and the rows settle it as +180: both 180 to 0 and 0 to -180
    // give 180. Whole turns drop out first, so -725 to 5 is 730, less 720, which leaves 10.
    const BinaryCase cases[] = {
        {0, 90, 90},    {0, 270, -90},  {350, 10, 20},       {10, 350, -20},
        {0, 180, 180},  {180, 0, 180},  {0, -180, 180},      {10, 370, 0},
        {0, 540, 180},  {1080, 0, 0},   {-725, 5, 10},       {0, 360, 0},
        {-90, 90, 180}, {45, -45, -90}, {0, 179.5f, 179.5f}, {0, 180.5f, -179.5f},
    };
    for (const auto& c : cases) {
        float delta = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(delta, c.expected, 1e-4f) << "DeltaAngle(" << c.a << ", " << c.b << ")";
        // The tolerance above would accept a value slightly past 180, so the range is checked
        // without one.
        EXPECT_GE(delta, -180.0f);
        EXPECT_LE(delta, 180.0f);
    }
}

TEST(Mathf, RepeatWrapsIntoHalfOpenRange) {
    const BinaryCase cases[] = {
        {370, 360, 10}, {-10, 360, 350}, {360, 360, 0},    {720, 360, 0},    {-360, 360, 0},
        {0, 360, 0},    {2.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}, {-1e-8f, 360, 0}, // rounds to 360 and wraps to 0
    };
    for (const auto& c : cases) {
        // A negative input wraps upwards: -10 over 360 gives 350, where std::fmod would keep the
        // sign and give -10.
        float r = Mathf::Repeat(c.a, c.b);
        EXPECT_NEAR(r, c.expected, 1e-4f) << "Repeat(" << c.a << ", " << c.b << ")";
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, c.b);
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // The wave repeats every two lengths. With length 1, 1.5 is on the way down at 2 - 1.5 = 0.5;
    // with length 2, 4.25 is 0.25 into the second period.
    const BinaryCase cases[] = {{0.5f, 1, 0.5f}, {1.5f, 1, 0.5f},  {2, 1, 0},
                                {3, 1, 1},       {-0.5f, 1, 0.5f}, {4.25f, 2, 0.25f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << "PingPong(" << c.a << ", " << c.b << ")";
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive; reading the sign bit instead
    // would give -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, RoundingSendsHalvesToEven) {
    struct Case {
        float in;
        int expected;
    };
    // 0.49999997f is the largest float below one half: adding 0.5 and flooring would give 1, as
    // the sum rounds up. At 8388609, above 2^23, floats have no fraction bits, and adding 0.5
    // would round to 8388610.
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},        {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},  {-1.5f, -2},
        {-2.5f, -2}, {0.49999997f, 0}, {1.4f, 1}, {1.6f, 2}, {-1.6f, -2}, {8388609.0f, 8388609},
        {0.0f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << "RoundToInt(" << c.in << ")";
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.expected)) << "Round(" << c.in << ")";
    }
}

TEST(Mathf, FloorAndCeilToInt) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.01f), 3);
    // Out-of-range values saturate instead of being undefined.
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    // NaN fails every ordered comparison, so range checks alone don't settle it; the agreed result
    // is 0.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, ClampAndInterpolation) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A descending range works too: (12.5 - 20) / (10 - 20) = 0.75. The empty range below would
    // divide by zero and gives 0.
    EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    // The curve is t * t * (3 - 2t), here 0.0625 * 2.5 = 0.15625. At 0.75 it is 0.84375, which is
    // 18.4375 between 10 and 20.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.75f), 18.4375f);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // A negative step moves away from the target.
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);
}

TEST(Mathf, AnglesGoTheShortWayRound) {
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // Compared through DeltaAngle because 10 and 370 are the same heading, and either may be
    // returned.
    EXPECT_NEAR(Mathf::DeltaAngle(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-4f);
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // Neighbouring floats near 1000 are about 6e-5 apart, so the tolerance has to grow with the
    // values.
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
    float position = 0.0f;
    float velocity = 0.0f;
    float previous = position;
    // Velocity is passed back in on each frame. The 300 frames make 5 seconds, over sixteen times
    // the smoothing time, which leaves ample time to settle.
    for (int frame = 0; frame < 300; ++frame) {
        position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(position, 10.0f);
        ASSERT_GE(position, previous);
        previous = position;
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);

    position = 0.0f;
    velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        float before = position;
        position = Mathf::SmoothDamp(position, 1000.0f, velocity, 0.5f, 20.0f, 1.0f / 60.0f);
        // A cap of 20 units per second allows a third of a unit per frame.
        ASSERT_LE(position - before, 20.0f / 60.0f + 1e-4f);
    }
    // Shows real progress, since a position that never moved would also pass the speed check.
    EXPECT_GT(position, 10.0f);
}

TEST(Mathf, Constants) {
    EXPECT_FLOAT_EQ(90.0f * Mathf::Deg2Rad, Mathf::PI / 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
}

} // namespace
