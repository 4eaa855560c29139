/*
 * Checks how a curve keeps its keys and what Evaluate returns between and beyond them. Between two
 * keys it blends their values and the tangents facing each other with a cubic Hermite; beyond the
 * ends it holds the first or last value. Keyframe takes time, value, arriving tangent and leaving
 * tangent, in that order. Linear, EaseInOut and Constant build curves whose values can be worked
 * out by hand.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(MathAnimationCurve, EmptyAndSingleKey) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(12.0f), 0.0f);
    // One key makes no segment, so its tangents of 3 and -4 have no effect.
    AnimationCurve single({Keyframe(2.0f, 7.0f, 3.0f, -4.0f)});
    for (float t : {-5.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f);
}

TEST(MathAnimationCurve, LinearTangentsGiveStraightLineAndClampedEnds) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    // The slope is 10 / 2 = 5, so t = 0.5 gives 2.5. Times outside 0 to 2 are not extrapolated.
    const float cases[][2] = {{-1, 0},      {0, 0},  {0.5f, 2.5f}, {1, 5},
                              {1.5f, 7.5f}, {2, 10}, {3, 10},      {1e9f, 10}};
    for (const auto& c : cases)
        EXPECT_NEAR(line.Evaluate(c[0]), c[1], 1e-5f) << "t = " << c[0];
    // A single degenerate span collapses to one key.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 4.0f, 1.0f, 9.0f).length(), 1u);
}

TEST(MathAnimationCurve, HermiteScalesTangentsBySegmentLength) {
    // Keys at t=1 (value 2, leaving with slope 3) and t=3 (value 4, arriving with slope -1).
    // With s = (t - 1) / 2, span 2:
    //   s = 0.5:  0.5*2 + 0.125*2*3 + 0.5*4 - 0.125*2*(-1)              = 4
    //   s = 0.25: 0.84375*2 + 0.140625*2*3 + 0.15625*4 - 0.046875*2*(-1) = 3.25
    AnimationCurve curve({Keyframe(1, 2, 0, 3), Keyframe(3, 4, -1, 0)});
    EXPECT_NEAR(curve.Evaluate(2.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 3.25f, 1e-5f);
    EXPECT_EQ(curve.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(4.0f), 4.0f);
    // The slopes at the ends of the segment are the keys' tangents.
    const float h = 1e-3f;
    // Both differences are taken inside the segment, since the curve is flat outside it. Their
    // error grows with h, hence the looser tolerance.
    EXPECT_NEAR((curve.Evaluate(1.0f + h) - curve.Evaluate(1.0f)) / h, 3.0f, 1e-2f);
    EXPECT_NEAR((curve.Evaluate(3.0f) - curve.Evaluate(3.0f - h)) / h, -1.0f, 1e-2f);
}

TEST(MathAnimationCurve, EaseInOutIsSmoothStep) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat ends the blend is 3s^2 - 2s^3, here 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, 1e-6f);
    AnimationCurve scaled = AnimationCurve::EaseInOut(10.0f, 100.0f, 14.0f, 200.0f);
    // s = (11 - 10) / 4 = 0.25, so the value is 100 + 0.15625 * 100 = 115.625.
    EXPECT_NEAR(scaled.Evaluate(11.0f), 115.625f, 1e-3f);
}

TEST(MathAnimationCurve, ConstantAndSteps) {
    AnimationCurve constant = AnimationCurve::Constant(0.0f, 5.0f, 7.0f);
    for (float t : {-1.0f, 0.0f, 2.5f, 5.0f, 9.0f})
        EXPECT_EQ(constant.Evaluate(t), 7.0f);

    // An infinite tangent on either side of a segment holds the left key's value across it.
    AnimationCurve steps(
        {Keyframe(0, 1, 0, kInfinity), Keyframe(1, 5), Keyframe(2, 3, kInfinity, 0), Keyframe(3, 3)});
    // The first segment is held by the leaving tangent of its left key, the second by the arriving
    // tangent of its right key. A key's own time already takes its new value, so 0.99 gives 1 and
    // 1.0 gives 5.
    EXPECT_EQ(steps.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(steps.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(steps.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(steps.Evaluate(1.5f), 5.0f);
    EXPECT_EQ(steps.Evaluate(2.0f), 3.0f);
    EXPECT_EQ(steps.Evaluate(2.5f), 3.0f);
}

TEST(MathAnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve curve;
    // AddKey returns the index where the key lands, or -1 when its time is taken, in which case
    // the old value stays.
    EXPECT_EQ(curve.AddKey(Keyframe(2, 20)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 99)), -1);
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[1].value, 10.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    curve.RemoveKey(1);
    // An index past the end is ignored, so only the first removal counts.
    curve.RemoveKey(7);
    ASSERT_EQ(curve.length(), 2u);
    EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, 1e-5f); // flat tangents: halfway in time is halfway in value

    AnimationCurve unsorted({Keyframe(3, 30), Keyframe(1, 10), Keyframe(2, 20)});
    EXPECT_EQ(unsorted.keys().front().time, 1.0f);
    EXPECT_EQ(unsorted.keys().back().time, 3.0f);
}

TEST(MathAnimationCurve, SharedTimeMakesAJump) {
    // Unlike AddKey, the constructor accepts two keys at one time. The earlier one ends the
    // segment before it, the later one gives the value from t = 1 on, so their given order must
    // survive sorting.
    AnimationCurve jump({Keyframe(0, 0), Keyframe(1, 1), Keyframe(1, 5), Keyframe(2, 5)});
    EXPECT_NEAR(jump.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(jump.Evaluate(0.9999f), 1.0f, 1e-3f);
    EXPECT_EQ(jump.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(jump.Evaluate(1.5f), 5.0f);
}

TEST(MathAnimationCurve, NanTimeGivesFirstValue) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 3.0f, 1.0f, 4.0f);
    // NaN fails every ordered comparison, so tests against the first and last times do not catch
    // it by themselves.
    EXPECT_EQ(line.Evaluate(std::nanf("")), 3.0f);
}

} // namespace
