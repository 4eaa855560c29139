/*
 * Fixes the rotation conventions of Quaternion and its behavior at the awkward spots: vertical
 * pitch, opposite directions, zero vectors and tiny angles. Axes are x right, y up and z forward;
 * angles are in degrees, and Euler turns about z first, then x, then y. The first tests tie Euler
 * to hand-worked vectors, and many later ones use Euler or AngleAxis to state the expected
 * rotation. SameRotation compares by angle and accepts q and -q alike, whereas operator== tells
 * those two apart, so the choice between them matters.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Quaternion;
using engine::Vector3;

namespace {

::testing::AssertionResult VecNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // The comparisons are written so that a NaN coordinate makes them false and the check fails.
    // The anonymous namespace keeps this helper from clashing at link time with the VecNear of
    // other test files.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation, allowing for q and -q, within a number of degrees.
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                        float degrees = 1e-3f) {
    // Relies on Quaternion::Angle, which AngleBetweenRotations checks on its own against known
    // angles, including the q and -q case.
    float angle = Quaternion::Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees: got (" << actual.x
                                         << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

// One row of the table below: rotating input by Euler(euler) must give expected. The euler vector
// holds pitch in x, yaw in y and roll in z, in degrees.
struct RotatedAxisCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// Derived from Ry * Rx * Rz with the usual rotation matrices applied to our left-handed axes.
const RotatedAxisCase kRotatedAxisCases[] = {
    {{0, 90, 0}, Vector3::forward, Vector3::right}, // yaw right
    {{0, 90, 0}, Vector3::right, Vector3::back},
    {{0, -90, 0}, Vector3::forward, Vector3::left},
    {{90, 0, 0}, Vector3::forward, Vector3::down}, // positive pitch puts the nose down
    {{90, 0, 0}, Vector3::up, Vector3::forward},
    {{-90, 0, 0}, Vector3::forward, Vector3::up},
    {{0, 0, 90}, Vector3::right, Vector3::up}, // positive roll lifts the right wing
    {{0, 0, 90}, Vector3::up, Vector3::left},
    {{0, 0, 90}, Vector3::forward, Vector3::forward},
    {{0, 180, 0}, Vector3::forward, Vector3::back},
    // Combined angles tell the order apart: z first, then x, then y.
    {{90, 90, 0}, Vector3::forward, Vector3::down}, // x first would have given right
    {{90, 90, 0}, Vector3::right, Vector3::back},
    {{0, 90, 90}, Vector3::right, Vector3::up},      // y first would have given back
    {{90, 0, 90}, Vector3::right, Vector3::forward}, // x first would have given up
    {{30, 45, 60}, Vector3::forward, {0.6123724f, -0.5f, 0.6123724f}},
    {{30, 45, 60}, Vector3::right, {0.6597396f, 0.75f, -0.0473672f}},
    {{30, 45, 60}, Vector3::up, {-0.4355957f, 0.4330127f, 0.7891491f}},
};

// Trace of Euler(30, 45, 60) on right: the roll gives (0.5, 0.866, 0), the pitch turns that into
// (0.5, 0.75, 0.433), and the yaw mixes x and z into (0.660, 0.75, -0.047). The single-axis rows
// fix the sign of each turn, and the combined rows fix the order.
TEST(MathQuaternion, EulerRotatesAxesAsWorkedOutByHand) {
    for (const auto& c : kRotatedAxisCases) {
        SCOPED_TRACE(::testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(MathQuaternion, EulerIsYawTimesPitchTimesRoll) {
    // The rightmost factor acts first, so this product rolls, then pitches, then yaws.
    Quaternion product = Quaternion::AngleAxis(45, Vector3::up) * Quaternion::AngleAxis(30, Vector3::right) *
                         Quaternion::AngleAxis(60, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 45, 60), product));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(30, 45, 60)), product));
    // Stricter than the two checks above, because operator== would reject the negated quaternion:
    // Euler must also agree in sign with the product.
    EXPECT_EQ(Quaternion::Euler(30, 45, 60), product);
}

TEST(MathQuaternion, EulerOfZeroIsIdentity) {
    Quaternion q = Quaternion::Euler(0, 0, 0);
    // The components are checked one by one to pin w to +1; the quaternion with w = -1 is the same
    // rotation and would pass SameRotation.
    EXPECT_FLOAT_EQ(q.w, 1.0f);
    EXPECT_FLOAT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.y, 0.0f);
    EXPECT_FLOAT_EQ(q.z, 0.0f);
    EXPECT_EQ(Quaternion(), Quaternion::identity);
}

TEST(MathQuaternion, EulerAnglesGivesSimpleAnglesBack) {
    struct Case {
        Vector3 in;
        Vector3 expected;
    };
    // Angles come back wrapped to 0 up to 360, so -10 returns as 350 and 370 as 10. Inputs whose
    // pitch goes past vertical come back as a different but equal triple, as the last row shows.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},   {{0, 370, 0}, {0, 10, 0}},  {{45, 200, 300}, {45, 200, 300}},
        {{180, 0, 0}, {0, 180, 180}}, // pitching over the top is the same as turning round and rolling over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        EXPECT_TRUE(VecNear(Quaternion::Euler(c.in).eulerAngles(), c.expected, 2e-3f));
    }
}

TEST(MathQuaternion, EulerAnglesOfExactlyVerticalRotationsPutTheTurnInYaw) {
    // Products of exact 90-degree half-angle terms: pitch is exactly +-90 and roll folds into yaw.
    struct Case {
        Quaternion q;
        Vector3 expected;
    };
    // Built from literal components because 0.5 is exact in binary, while sines and cosines from
    // Euler would be rounded. For the first row the rotated forward vector has y = 2 * (y * z - w
    // * x) = 2 * (-0.25 - 0.25) = -1, exactly straight down. Yaw and roll then share one axis, and
    // the result must report roll 0.
    const Case cases[] = {
        {{0.5f, 0.5f, -0.5f, 0.5f}, {90, 90, 0}},  // Euler(90, 90, 0)
        {{0.5f, -0.5f, 0.5f, 0.5f}, {90, 270, 0}}, // Euler(90, -90, 0)
        {{-0.5f, 0.5f, 0.5f, 0.5f}, {270, 90, 0}}, // Euler(-90, 90, 0)
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(VecNear(c.q.eulerAngles(), c.expected, 1e-4f));
        EXPECT_TRUE(SameRotation(Quaternion::Euler(c.expected), c.q));
    }
}

TEST(MathQuaternion, EulerAnglesRoundTripsInRange) {
    // The inputs crowd around a pitch of +-90, both on it and a fraction of a degree away, where
    // splitting the turn into yaw and roll is most delicate.
    const Vector3 cases[] = {
        {0, 0, 0},     {10, 20, 30},     {-30, 45, 60},     {89.9f, 10, 20},     {90, 30, 20},
        {-90, 30, 20}, {270, 0, 0},      {-89.99f, 100, 5}, {89.999f, -170, 80}, {90, 0, 0},
        {-90, 0, 0},   {120, 250, -300}, {0, 359.9f, 0},    {179.5f, 1, 2},      {45, -45, 180},
    };
    for (const Vector3& in : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << in.x << ", " << in.y << ", " << in.z << ")");
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        // The range is half open: 360 itself must be reported as 0.
        for (float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
        // Compares rotations rather than triples, since different triples can mean the same turn:
        // a pitch of 120 equals a pitch of 60 with yaw and roll both turned by 180.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
    }
}

TEST(MathQuaternion, EulerAnglesAtStraightUpOrDownKeepsTheCombinedTurn) {
    // Nose straight down: yaw and roll turn about the same world line, only y - z matters.
    Vector3 down = Quaternion::Euler(90, 30, 20).eulerAngles();
    EXPECT_NEAR(down.x, 90.0f, 0.1f);
    // How the turn is split between yaw and roll is left open; just the difference 30 - 20 = 10
    // must survive. DeltaAngle wraps, so a split across 360 passes too.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(down.z, down.y), 10.0f, 1e-3f);
    // Nose straight up: only y + z matters.
    Vector3 up = Quaternion::Euler(-90, 30, 20).eulerAngles();
    EXPECT_NEAR(up.x, 270.0f, 0.1f);
    // Here the sum 30 + 20 = 50 must survive. Taking the difference from 0 wraps it, so a sum of
    // 410 would count as well.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, up.y + up.z), 50.0f, 1e-3f);
}

TEST(MathQuaternion, AngleAxisNormalizesTheAxis) {
    // Without normalizing, an axis of length 2 would yield a quaternion that is not of unit
    // length. A zero axis has no direction to turn about and gives the identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3(0, 2, 0)), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(VecNear(Quaternion::AngleAxis(90, Vector3(0, 0, 5)) * Vector3::right, Vector3::up));
    EXPECT_EQ(Quaternion::AngleAxis(40, Vector3::zero), Quaternion::identity);
}

TEST(MathQuaternion, ToAngleAxisRecoversAngleAndAxis) {
    Vector3 axis = Vector3(1, 2, -2).normalized();
    // 250 must come back as 250, not as 110 about the opposite axis: the conversion does not
    // shorten the turn.
    for (float degrees : {0.5f, 45.0f, 179.0f, 250.0f}) {
        SCOPED_TRACE(degrees);
        float angle = 0;
        Vector3 gotAxis;
        Quaternion::AngleAxis(degrees, axis).ToAngleAxis(angle, gotAxis);
        EXPECT_NEAR(angle, degrees, 1e-3f);
        EXPECT_TRUE(VecNear(gotAxis, axis, 1e-4f));
    }
    // The -1 proves that the call writes the angle. An identity has no axis of its own, so right
    // serves as a fixed fallback and callers still get a unit vector.
    float angle = -1;
    Vector3 gotAxis;
    Quaternion::identity.ToAngleAxis(angle, gotAxis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(gotAxis, Vector3::right);
}

TEST(MathQuaternion, LookRotationLooksAlongForwardWithUpKeptUp) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    // The forward vector need not be of unit length; (1, 0, 1) is as good as its normalized form.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3(1, 0, 1)), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0)));
    // Nose down with the canopy facing forward is a plain +90 pitch.
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::down, Vector3::forward), Quaternion::Euler(90, 0, 0)));
    // Looking ahead with up pointing right is a -90 roll (right wing down).
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right),
                             Quaternion::Euler(0, 0, -90)));

    Vector3 forward(3, -1, 2);
    Vector3 up(0.2f, 1, 0.5f);
    Quaternion q = Quaternion::LookRotation(forward, up);
    EXPECT_TRUE(VecNear(q * Vector3::forward, forward.normalized()));
    // Three conditions fix the new up direction: it is perpendicular to forward, it lies in the
    // plane of up and forward, and it is on the same side as up. The first two alone would also
    // accept its negative.
    Vector3 newUp = q * Vector3::up;
    EXPECT_NEAR(Vector3::Dot(newUp, forward), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(newUp, Vector3::Cross(up, forward)), 0.0f,
                1e-5f); // in the plane of up and forward
    EXPECT_GT(Vector3::Dot(newUp, up), 0.0f);
}

TEST(MathQuaternion, LookRotationDegenerateCases) {
    // Zero and nearly zero forward vectors hold no usable direction, so the result is the identity
    // instead of a division by a tiny length.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    EXPECT_EQ(Quaternion::LookRotation(Vector3(1e-7f, 0, 0)), Quaternion::identity);

    // Forward along up: still look that way, by the smallest turn from +z (a pure pitch).
    Quaternion straightUp = Quaternion::LookRotation(Vector3::up);
    EXPECT_TRUE(VecNear(straightUp * Vector3::forward, Vector3::up));
    EXPECT_TRUE(SameRotation(straightUp, Quaternion::Euler(-90, 0, 0)));
    Quaternion straightDown = Quaternion::LookRotation(Vector3(0, -4, 0));
    EXPECT_TRUE(VecNear(straightDown * Vector3::forward, Vector3::down));
    EXPECT_TRUE(SameRotation(straightDown, Quaternion::Euler(90, 0, 0)));
    // Here up is exactly opposite to forward. A half turn about any axis perpendicular to z would
    // do, so the test checks where the nose points and leaves the roll open.
    EXPECT_TRUE(
        VecNear(Quaternion::LookRotation(Vector3::back, Vector3::forward) * Vector3::forward, Vector3::back));
    // A zero up vector is as unusable as a parallel one.
    EXPECT_TRUE(
        VecNear(Quaternion::LookRotation(Vector3::right, Vector3::zero) * Vector3::forward, Vector3::right));
}

TEST(MathQuaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                             Quaternion::Euler(0, 90, 0)));
    // Length plays no part: up and (0, 5, 0) are the same direction. A zero vector has no
    // direction and gives the identity.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::up, Vector3(0, 5, 0)), Quaternion::identity);
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);

    // Three of the pairs are exact opposites. Their cross product is zero, so it cannot supply an
    // axis and some other perpendicular one has to be found. The last pair is almost parallel,
    // which leaves a cross product close to zero.
    const Vector3 pairs[][2] = {
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {Vector3::forward, Vector3::back},
        {Vector3::right, Vector3::left},
        {{1, 1, 0}, {-1, -1, 0}},
        {{0.3f, -0.2f, 0.9f}, {0.3f, -0.2f, 0.9001f}},
    };
    for (const auto& pair : pairs) {
        Quaternion q = Quaternion::FromToRotation(pair[0], pair[1]);
        EXPECT_TRUE(VecNear(q * pair[0].normalized(), pair[1].normalized()));
        // Landing on the target is not enough, since an added twist about it would land there as
        // well. Equal angles show that the turn is the shortest one.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity), Vector3::Angle(pair[0], pair[1]), 1e-3f);
    }
}

TEST(MathQuaternion, ProductAppliesRightOperandFirst) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // The pitch sends forward to down, which the yaw leaves alone. In the next line the yaw comes
    // first, sending forward to right, which the pitch leaves alone.
    EXPECT_TRUE(VecNear((yaw * pitch) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(VecNear((pitch * yaw) * Vector3::forward, Vector3::right));
    Vector3 v(1, -2, 3);
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 50, 60);
    EXPECT_TRUE(VecNear((a * b) * v, a * (b * v), 1e-5f));
    EXPECT_NEAR((a * v).magnitude(), v.magnitude(), 1e-5f);
}

TEST(MathQuaternion, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(25, -70, 130);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
    Vector3 v(4, 5, -6);
    EXPECT_TRUE(VecNear(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
}

TEST(MathQuaternion, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
    // The headings differ by 340 one way and 20 the other; Angle reports the smaller and so stays
    // within 0 to 180.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(180, Vector3::right)), 180.0f,
                1e-3f);
    // Small angles stay accurate; a gun-laying computer cares about hundredths of a degree.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(0.01f, Vector3::up)), 0.01f,
                1e-5f);
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
}

TEST(MathQuaternion, EqualityToleratesRoundingButNotRealTurns) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Equality has slack: 0.01 degrees passes and 1 degree does not. EXPECT_EQ on quaternions is
    // therefore no proof of identical components.
    EXPECT_EQ(q, q * Quaternion::AngleAxis(0.01f, Vector3::up));
    EXPECT_NE(q, q * Quaternion::AngleAxis(1.0f, Vector3::up));
    EXPECT_NE(q, Quaternion(-q.x, -q.y, -q.z, -q.w)); // same rotation, opposite quaternion
}

TEST(MathQuaternion, SlerpHalfwayAndShortestPath) {
    Quaternion a = Quaternion::Euler(0, 0, 0);
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b)); // clamped
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Without clamping, t = 2 continues the 90-degree turn to 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // 10 and 350 degrees are 20 apart through 0, not 340 through 180.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                     Quaternion::identity));
    Vector3 axis = Vector3(1, 1, 1).normalized();
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, Quaternion::AngleAxis(120, axis), 0.25f),
                             Quaternion::AngleAxis(30, axis)));
    // Nearly equal rotations do not blow up.
    Quaternion c = Quaternion::AngleAxis(0.01f, Vector3::up);
    // The usual slerp weights divide by the sine of the angle between the inputs, which is close
    // to 0 here. The tolerance is tightened because the default of 1e-3 degrees would hide a 20
    // percent error in a turn of 0.005.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::identity, c, 0.5f),
                             Quaternion::AngleAxis(0.005f, Vector3::up), 1e-5f));
}

TEST(MathQuaternion, LerpTakesShortestPathAndStaysUnit) {
    // Written with half angles, these quaternions have a dot product of -cos(10 degrees), about
    // -0.98. Unless one is negated first, the blend goes the long way round through 180.
    Quaternion half = Quaternion::Lerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f);
    EXPECT_TRUE(SameRotation(half, Quaternion::identity));
    Quaternion q = Quaternion::Lerp(Quaternion::Euler(20, 0, 0), Quaternion::Euler(0, 80, 40), 0.3f);
    // A straight blend of two unit quaternions is shorter than 1, so this holds only if the result
    // is normalized.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    // Halfway is where Lerp and Slerp agree by symmetry. At other fractions Lerp does not turn in
    // even steps, so no exact angle is expected there.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, Quaternion::Euler(0, 90, 0), 0.5f),
                             Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity, Quaternion::Euler(0, 90, 0), 3.0f),
                             Quaternion::Euler(0, 90, 0)));
}

TEST(MathQuaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion from = Quaternion::identity;
    Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 0), from));
    // A step longer than the remaining angle stops at the target instead of overshooting.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
    // Negative steps turn away, but never further than the opposite rotation.
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::Euler(0, 30, 0), to, -30), Quaternion::identity));
    // The start is 60 degrees from the target, so turning away can add 120 at most before the two
    // are opposite; -1000 is cut to that.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(Quaternion::Euler(0, 30, 0), to, -1000), to),
                180.0f, 1e-2f);

    // Steering one degree at a time reaches the target in as many steps as degrees apart.
    Quaternion target = Quaternion::Euler(30, -40, 10);
    Quaternion current = Quaternion::identity;
    int steps = 0;
    // Compares raw components because operator== would accept a near miss and end the loop early.
    // The loop thus finishes only when RotateTowards hands back the target itself on the last
    // step.
    auto reached = [&] {
        return current.x == target.x && current.y == target.y && current.z == target.z &&
               current.w == target.w;
    };
    // The cap turns a turn that never arrives into a failed count instead of a hang.
    while (!reached() && steps < 1000) {
        current = Quaternion::RotateTowards(current, target, 1.0f);
        ++steps;
    }
    // Rounded up because the last step covers a fraction: 49.3 degrees would take 49 full steps
    // and one of 0.3.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(Quaternion::Angle(Quaternion::identity, target))));
}

TEST(MathQuaternion, NormalizeFixesLengthAndRejectsZero) {
    // The length is sqrt(8), so this becomes (0, 0.7071, 0, 0.7071), a yaw of 90 degrees.
    Quaternion q = Quaternion(0, 2, 0, 2).normalized();
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0)));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    Quaternion zero(0, 0, 0, 0);
    // A zero quaternion cannot be scaled to unit length; it becomes the identity, which is still a
    // valid rotation.
    zero.Normalize();
    EXPECT_EQ(zero, Quaternion::identity);
}

} // namespace
