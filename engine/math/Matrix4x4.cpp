/*
 * Builds, multiplies, transposes and inverts 4x4 transforms that act on column vectors. The
 * determinant and the inverse both go through ComputeMinors, which works in double; their results
 * are narrowed to float only at the end. The builders start from a zero or identity matrix and
 * write only the elements that differ, so an element left unset is a deliberate 0 or 1. Some write
 * m[] directly, where 12 to 14 are the translation column, and others use (row, column); both
 * reach the same column-major storage.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {

// 2x2 sub-determinants of the top two rows (s) and bottom two rows (c), shared by the
// determinant and the inverse (Laplace expansion along the row pairs). Done in double: inverting
// a world matrix of a far-away object loses too much in float.
struct Minors {
    // Index order is the column pair: 01, 02, 03, 12, 13, 23. Entries i of s and 5 - i of c
    // therefore cover complementary columns, which is what the determinant pairs up.
    double s[6];
    double c[6];
    double det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    // Widening each element before multiplying keeps the product of two floats exact; widening the
    // product afterwards would keep its rounding error.
    auto e = [&a](int row, int column) { return double(a(row, column)); };
    Minors r{};
    r.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    r.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    r.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    r.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    r.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    r.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    r.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    r.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    r.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    r.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    r.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    r.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    r.det = r.s[0] * r.c[5] - r.s[1] * r.c[4] + r.s[2] * r.c[3] + r.s[3] * r.c[2] - r.s[4] * r.c[1] +
            r.s[5] * r.c[0];
    return r;
}

} // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(ComputeMinors(*this).det);
}

Matrix4x4 Matrix4x4::inverse() const {
    Minors n = ComputeMinors(*this);
    // Only an exactly zero determinant counts as singular, and the test is on the double. A
    // uniform scale of 1e-20 has determinant 1e-60, so it still inverts although determinant()
    // returns 0 for it. The finite check catches infinite or NaN elements.
    if (n.det == 0.0 || !std::isfinite(n.det)) return zero;
    const double* s = n.s;
    const double* c = n.c;
    auto e = [this](int row, int column) { return double((*this)(row, column)); };
    double k = 1.0 / n.det;
    // The adjugate, already transposed: the first two columns use the bottom-row minors c, the
    // last two the top-row minors s.
    double b[4][4] = {
        {(e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]),
         (-e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]),
         (e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]),
         (-e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3])},
        {(-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]),
         (e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]),
         (-e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]),
         (e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1])},
        {(e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]),
         (-e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]),
         (e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]),
         (-e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0])},
        {(-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]),
         (e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]),
         (-e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]),
         (e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0])},
    };
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result(row, column) = static_cast<float>(b[row][column] * k);
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result(row, column) = (*this)(column, row);
    return result;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 affine = MultiplyPoint3x4(p);
    // Bottom row times (p, 1). It is 1 for an affine matrix and p.z for one from Perspective,
    // which makes distant points shrink.
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return affine / w;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 result = identity;
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    result.m[14] = offset.z;
    return result;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return TRS(Vector3::zero, q, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 result;
    result.m[0] = scale.x;
    result.m[5] = scale.y;
    result.m[10] = scale.z;
    // Keeps w at 1, so scaled points survive the divide in MultiplyPoint.
    result.m[15] = 1.0f;
    return result;
}

// Needs a unit quaternion, as q is not normalized here. For 90 degrees about up, yy and wy are
// both 0.5, so m[0] and m[10] become 0 and m[8] becomes scale.z: +z turns to +x.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& q, const Vector3& scale) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Columns are the rotated (and scaled) x, y and z axes, then the position.
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float focal = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zFar - zNear;
    Matrix4x4 r;
    r(0, 0) = focal / aspect;
    r(1, 1) = focal;
    // These two terms give z_ndc = r(2, 2) + r(2, 3) / z after the divide. With near 1 and far 3
    // they are 2 and -3, so z = 1 gives -1 and z = 3 gives 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f; // w_clip = z_view: the camera looks along +z
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    // Each axis is scaled to a width of 2 and then shifted to centre on 0. For left 0 and right 10
    // that is 0.2 and -1, taking 0 to -1 and 10 to 1.
    r(0, 0) = 2.0f / (right - left);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // A separate result keeps a and b intact while their elements are still being read.
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, column);
            result(row, column) = sum;
        }
    }
    return result;
}

} // namespace engine
