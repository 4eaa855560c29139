/*
 * Covers the arithmetic and geometry of Vector3 and, more briefly, Vector2. Values that floats
 * represent exactly are compared with operator==, which for Vector3 has no slack, while results
 * with roots or divisions go through VecNear or the gtest float checks. Several tests settle what
 * happens when there is no direction to work with: normalizing, projecting onto or measuring an
 * angle from a zero or tiny vector gives a defined value rather than NaN.
 */
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

::testing::AssertionResult VecNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // A NaN coordinate makes these comparisons false, so it counts as a mismatch.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

TEST(MathVector3, CrossFollowsOurLeftHandedAxes) {
    // Right cross up gives forward, and swapping the operands flips the sign, as the fourth row
    // shows. In the last row x is 2 * 6 - 3 * 5 = -3, y is 3 * 4 - 1 * 6 = 6 and z is 1 * 5 - 2 *
    // 4 = -3.
    const Vector3 cases[][3] = {
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::up, Vector3::right, Vector3::back},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vector3::Cross(c[0], c[1]), c[2]);
}

TEST(MathVector3, OperatorsAndConstants) {
    Vector3 v(1, -2, 3);
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, -1, 4));
    EXPECT_EQ(v - Vector3::one, Vector3(0, -3, 2));
    EXPECT_EQ(v * 2.0f, Vector3(2, -4, 6));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, -1, 1.5f));
    EXPECT_EQ(-v, Vector3(-1, 2, -3));
    Vector3 w = v;
    w += Vector3::one;
    w *= 3.0f;
    // The compound operators work in place: (1, -2, 3) plus one is (2, -1, 4), and times 3 is (6,
    // -3, 12).
    EXPECT_EQ(w, Vector3(6, -3, 12));
    EXPECT_EQ(Vector3::forward + Vector3::back, Vector3::zero);
    // Negating right yields -0 in y and z. Floats compare -0 equal to 0, so exact equality still
    // holds.
    EXPECT_EQ(Vector3::left, -Vector3::right);
    EXPECT_EQ(Vector3::down, -Vector3::up);
    EXPECT_EQ(Vector3(), Vector3::zero);
}

TEST(MathVector3, EqualityIsExactApproximatelyIsNot) {
    Vector3 a(1, 2, 3);
    // Off by a few of the smallest float steps at 3: enough for operator== to fail, yet within the
    // default tolerance of Approximately. A difference of 0.001 is outside that default.
    Vector3 b(1, 2, 3.000001f);
    EXPECT_NE(a, b);
    EXPECT_TRUE(Vector3::Approximately(a, b));
    EXPECT_FALSE(Vector3::Approximately(a, Vector3(1, 2, 3.001f)));
    EXPECT_TRUE(Vector3::Approximately(a, Vector3(1, 2, 3.001f), 0.01f));
}

TEST(MathVector3, LengthAndNormalize) {
    Vector3 v(3, 4, 12);
    // 9 + 16 + 144 = 169, which a float holds exactly, so no tolerance is needed.
    EXPECT_EQ(v.sqrMagnitude(), 169.0f);
    EXPECT_FLOAT_EQ(v.magnitude(), 13.0f);
    EXPECT_TRUE(VecNear(v.normalized(), Vector3(3.0f / 13, 4.0f / 13, 12.0f / 13)));
    // Below 1e-5 there is no usable direction.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    // Just above the cutoff the result has full length; there is no gradual fade toward zero.
    EXPECT_TRUE(VecNear(Vector3(2e-5f, 0, 0).normalized(), Vector3::right));
    Vector3 u(0, -5, 0);
    // Normalize changes the vector itself, while normalized above returns a new one.
    u.Normalize();
    EXPECT_EQ(u, Vector3::down);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(MathVector3, AngleAndSignedAngle) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float expected;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90},
        {Vector3::forward, Vector3::back, 180},
        {Vector3::forward, Vector3(0, 0, 7), 0},
        {Vector3::forward, Vector3(1, 0, 1), 45},
        {Vector3(1, 1, 0), Vector3(-1, 0, 0), 135},
        {Vector3::zero, Vector3::up, 0},
        // Tiny angles stay accurate (no acos near 1).
        {Vector3::forward, Vector3(std::sin(1e-5f), 0, std::cos(1e-5f)), 1e-5f * 57.29578f},
    };
    // Inputs of any length are accepted, and a zero vector gives 0 degrees. In the last case the
    // cosine rounds to 1 as a float, so the angle survives in x alone.
    for (const auto& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-5f);

    // The sign is positive when Cross(from, to) points along the axis: forward cross right is up.
    // Reversing either the turn or the axis flips it.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::forward), 90.0f, 1e-5f);
}

TEST(MathVector3, ProjectionAndReflection) {
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(VecNear(Vector3::Project(v, Vector3(0, 5, 0)), Vector3(0, 2, 0)));
    EXPECT_TRUE(VecNear(Vector3::ProjectOnPlane(v, Vector3(0, 5, 0)), Vector3(1, 0, 3)));
    // The dot product is 1 + 2 = 3 and the squared length of the target is 2, so the axis is
    // scaled by 1.5.
    EXPECT_TRUE(VecNear(Vector3::Project(v, Vector3(1, 1, 0)), Vector3(1.5f, 1.5f, 0)));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    // Consistent with the line above: the projection onto a zero normal is zero, so nothing is
    // taken away from v.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero), v);
    // Twice the part along the normal is removed: (1, -1, 0) + 2 * (0, 1, 0) = (1, 1, 0).
    EXPECT_TRUE(VecNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0)));
}

TEST(MathVector3, MovingAndClamping) {
    Vector3 target(10, 0, 0);
    EXPECT_TRUE(VecNear(Vector3::MoveTowards(Vector3::zero, target, 3), Vector3(3, 0, 0)));
    // A step longer than the distance lands on the target exactly, and starting there, as in the
    // next line, must not divide by the zero distance.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, target, 20), target);
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1), target);
    // The length is 5, so a limit of 2.5 halves the components. Vectors already within the limit
    // come back unchanged.
    EXPECT_TRUE(VecNear(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 6), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, target, 0.25f), Vector3(2.5f, 0, 0));
    // Lerp holds t within 0 to 1; LerpUnclamped below runs past the target to 15.
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, target, 1.5f), target);
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, target, 1.5f), Vector3(15, 0, 0));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 4, -1)), Vector3(1, 4, -2));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 4, -1)), Vector3(3, 5, -1));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
}

TEST(MathVector2, Basics) {
    Vector2 v(3, 4);
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    EXPECT_EQ(v.sqrMagnitude(), 25.0f);
    EXPECT_FLOAT_EQ(v.normalized().x, 0.6f);
    EXPECT_FLOAT_EQ(v.normalized().y, 0.8f);
    // The same kind of cutoff as in Vector3: too short to have a direction, so the result is zero.
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
    EXPECT_EQ(Vector2::Dot(v, Vector2(-1, 2)), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2::zero, v), 5.0f);
    EXPECT_EQ(Vector2::Lerp(Vector2::zero, v, 0.5f), Vector2(1.5f, 2));
    EXPECT_EQ(Vector2::Lerp(Vector2::zero, v, -1.0f), Vector2::zero);
    EXPECT_EQ(v + Vector2::one, Vector2(4, 5));
    EXPECT_EQ(v - Vector2::one, Vector2(2, 3));
    EXPECT_EQ(v * 2.0f, Vector2(6, 8));
    EXPECT_EQ(v / 2.0f, Vector2(1.5f, 2));
    EXPECT_EQ(-v, Vector2(-3, -4));
    EXPECT_EQ(Vector2::up + Vector2::right, Vector2::one);
}

} // namespace
