/*
 * Checks Matrix4x4 against results reached another way: quaternion and vector arithmetic for TRS,
 * hand-worked numbers for an inverse, and known corners of the view volume for the projections.
 * VecNear and MatrixNear return an AssertionResult, so a failure appears at the calling line
 * together with the offending values. FromRows builds arbitrary matrices, and kPoints supplies the
 * sample points for the TRS and product tests. Vectors act as columns, so the rightmost matrix of
 * a product applies first.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

::testing::AssertionResult VecNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult MatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
    // Stops at the first element out of tolerance, scanning row by row, so a failure message names
    // one element even if several differ.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (std::abs(actual(row, column) - expected(row, column)) > tolerance)
                return ::testing::AssertionFailure()
                       << "element (" << row << ", " << column << ") is " << actual(row, column)
                       << ", expected " << expected(row, column);
    return ::testing::AssertionSuccess();
}

// Takes the numbers as they are written on the page. Assigning through (row, column) keeps callers
// independent of the column-major storage, where rows[0][3] ends up in m[12]. The array reference
// makes the compiler insist on four columns.
Matrix4x4 FromRows(const float (&rows)[4][4]) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result(row, column) = rows[row][column];
    return result;
}

// The origin isolates the translation, the unit axes isolate one matrix column apiece, and the
// last two points mix all three coordinates.
const Vector3 kPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-3, 2.5f, 7}, {100, -50, 0.25f}};

TEST(MathMatrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // Element (row, column) lives at m[row + 4 * column], so the translation column starts at
    // index 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    // A default-constructed matrix is zero, not the identity.
    EXPECT_EQ(Matrix4x4().m[0], 0.0f);
    EXPECT_EQ(Matrix4x4::identity(2, 2), 1.0f);
    EXPECT_EQ(Matrix4x4::identity(2, 1), 0.0f);
}

TEST(MathMatrix4x4, TrsMatchesScaleThenRotateThenMove) {
    const struct {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    } cases[] = {
        {{0, 0, 0}, Quaternion::identity, {1, 1, 1}},
        {{10, -20, 30}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
        {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3}},
        {{-5, 0, 8}, Quaternion::Euler(-80, 200, 15), {-1, 1, 1}},
    };
    for (const auto& c : cases) {
        Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        for (const Vector3& p : kPoints) {
            // Computed without any matrix, so it is an independent check of the scale, rotate,
            // move order.
            Vector3 expected = c.rotation * Vector3::Scale(p, c.scale) + c.position;
            EXPECT_TRUE(VecNear(trs.MultiplyPoint3x4(p), expected));
            EXPECT_TRUE(VecNear(trs.MultiplyPoint(p), expected));
            // Directions ignore the translation, hence no c.position here.
            EXPECT_TRUE(VecNear(trs.MultiplyVector(p), c.rotation * Vector3::Scale(p, c.scale)));
        }
        EXPECT_TRUE(MatrixNear(
            trs, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) * Matrix4x4::Scale(c.scale),
            1e-5f));
    }
    // A 90-degree yaw sends the model's nose (+z) to world +x.
    Matrix4x4 yaw = Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0, 90, 0), Vector3::one);
    EXPECT_TRUE(VecNear(yaw.MultiplyVector(Vector3::forward), Vector3::right));
}

TEST(MathMatrix4x4, InverseTimesMatrixIsIdentity) {
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(30, 45, 60), Vector3(2, 0.5f, 3)),
        Matrix4x4::TRS(Vector3(-4000, 120, 9000), Quaternion::Euler(5, -170, 2), Vector3::one),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Ortho(-10, 10, -5, 5, 0.1f, 100),
        FromRows({{2, 0, 1, 3}, {1, 1, 0, -2}, {0, 3, 1, 1}, {1, 0, 0, 1}}),
    };
    for (const Matrix4x4& m : matrices) {
        Matrix4x4 inverse = m.inverse();
        // For a square matrix one product implies the other on paper, but rounding differs, so
        // both orders are checked with their own tolerance.
        EXPECT_TRUE(MatrixNear(inverse * m, Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(MatrixNear(m * inverse, Matrix4x4::identity, 1e-3f));
    }
    // The integer matrix has determinant 9 and an exact inverse in ninths.
    EXPECT_NEAR(matrices[4].determinant(), 9.0f, 1e-5f);
    // Check of the top left element of m * inverse: (2 * 1 + 0 * -3 + 1 * 10 + 3 * -1) / 9 = 1.
    Matrix4x4 expected = FromRows({{1.0f / 9, 3.0f / 9, -1.0f / 9, 4.0f / 9},
                                   {-3.0f / 9, 0, 3.0f / 9, 6.0f / 9},
                                   {10.0f / 9, 3.0f / 9, -1.0f / 9, -23.0f / 9},
                                   {-1.0f / 9, -3.0f / 9, 1.0f / 9, 5.0f / 9}});
    EXPECT_TRUE(MatrixNear(matrices[4].inverse(), expected, 1e-6f));
}

TEST(MathMatrix4x4, SingularInverseIsZero) {
    // Flattening y makes the determinant 0. The result is then exactly the zero matrix, with no
    // infinities from a division, and a caller can test for it.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::zero.inverse(), Matrix4x4::zero);
}

TEST(MathMatrix4x4, DeterminantAndTranspose) {
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
    // Rotation and translation leave volume alone, so just the scale counts: 2 * 3 * 4 = 24. A
    // mirrored axis, as in the next check, turns the sign negative.
    EXPECT_NEAR(
        Matrix4x4::TRS(Vector3(5, 6, 7), Quaternion::Euler(10, 20, 30), Vector3(2, 3, 4)).determinant(),
        24.0f, 1e-4f);
    EXPECT_NEAR(Matrix4x4::Scale(Vector3(-1, 1, 1)).determinant(), -1.0f, 1e-6f);
    // Sixteen different values reveal where an element came from: 13 sits at (3, 0) and must move
    // to (0, 3).
    Matrix4x4 m = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    Matrix4x4 t = m.transpose();
    EXPECT_EQ(t(0, 3), 13.0f);
    EXPECT_EQ(t(3, 0), 4.0f);
    EXPECT_EQ(t(1, 2), 10.0f);
    EXPECT_EQ(t.transpose(), m);
}

TEST(MathMatrix4x4, ProductComposesRightToLeft) {
    Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0), Vector3::one);
    Matrix4x4 b = Matrix4x4::TRS(Vector3(0, 0, 5), Quaternion::identity, Vector3(2, 2, 2));
    for (const Vector3& p : kPoints)
        EXPECT_TRUE(VecNear((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-3f));
    // b moves the origin to (0, 0, 5); a yaws that onto (5, 0, 0) and shifts it by 1 along x.
    EXPECT_TRUE(VecNear((a * b).MultiplyPoint3x4(Vector3::zero), Vector3(6, 0, 0)));
    EXPECT_EQ(Matrix4x4::identity * a, a);
}

TEST(MathMatrix4x4, PerspectiveMapsTheFrustumToGlClipSpace) {
    const float fov = 60.0f;
    const float aspect = 2.0f;
    const float zNear = 0.5f;
    const float zFar = 200.0f;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    float halfHeight = std::tan(fov * 0.5f * 3.14159265f / 180.0f); // frustum half-height at z = 1

    // The camera looks along +z, and MultiplyPoint divides by w, so the near plane lands on -1 and
    // the far plane on 1.
    EXPECT_TRUE(VecNear(p.MultiplyPoint(Vector3(0, 0, zNear)), Vector3(0, 0, -1), 1e-5f));
    EXPECT_TRUE(VecNear(p.MultiplyPoint(Vector3(0, 0, zFar)), Vector3(0, 0, 1), 1e-5f));
    float z = 10.0f;
    // The field of view is vertical; the width follows from the aspect. At z = 10 the corner is
    // about (11.55, 5.77, 10), and dividing by w = 10 brings it to x = y = 1.
    Vector3 topRight(aspect * halfHeight * z, halfHeight * z, z);
    Vector3 ndc = p.MultiplyPoint(topRight);
    EXPECT_NEAR(ndc.x, 1.0f, 1e-5f);
    EXPECT_NEAR(ndc.y, 1.0f, 1e-5f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    // Depth grows with distance in front of the camera; w is the view-space z.
    EXPECT_LT(p.MultiplyPoint(Vector3(0, 0, 5)).z, p.MultiplyPoint(Vector3(0, 0, 50)).z);
    EXPECT_EQ(p(3, 2), 1.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
}

TEST(MathMatrix4x4, OrthoMapsTheBoxToGlClipSpace) {
    // The box is off center on purpose, so a missing offset would show. Its middle is ((-10 + 30)
    // / 2, (-5 + 15) / 2, (1 + 101) / 2) = (10, 5, 51), which must become the origin.
    Matrix4x4 o = Matrix4x4::Ortho(-10, 30, -5, 15, 1, 101);
    EXPECT_TRUE(VecNear(o.MultiplyPoint(Vector3(-10, -5, 1)), Vector3(-1, -1, -1), 1e-5f));
    EXPECT_TRUE(VecNear(o.MultiplyPoint(Vector3(30, 15, 101)), Vector3(1, 1, 1), 1e-5f));
    EXPECT_TRUE(VecNear(o.MultiplyPoint(Vector3(10, 5, 51)), Vector3(0, 0, 0), 1e-5f));
}

} // namespace
