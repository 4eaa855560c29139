#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// 4x4 float matrix acting on column vectors (M * v), stored column-major so it can go to the
/// GPU as is: element (row, column) is m[column * 4 + row].
struct Matrix4x4 {
    /// Column-major elements.
    float m[16] = {};

    /// The zero matrix.
    constexpr Matrix4x4() = default;

    /// All elements zero.
    static const Matrix4x4 zero;
    /// The identity matrix.
    static const Matrix4x4 identity;

    /// Element at (row, column).
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    /// Element at (row, column).
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    /// The 16 column-major elements.
    constexpr const float* data() const { return m; }

    /// The translation part (fourth column).
    constexpr Vector3 GetPosition() const { return Vector3(m[12], m[13], m[14]); }
    /// Determinant.
    float determinant() const;
    /// Inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    /// Transpose.
    Matrix4x4 transpose() const;

    /// Transforms a point with the full matrix, including the divide by w (for projections).
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// Transforms a point by an affine matrix (ignores the bottom row); faster than MultiplyPoint.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                       m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                       m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
    }
    /// Transforms a direction: rotation and scale only, no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                       m[2] * v.x + m[6] * v.y + m[10] * v.z);
    }

    /// Translation by offset.
    static Matrix4x4 Translate(const Vector3& offset);
    /// Rotation by a unit quaternion.
    static Matrix4x4 Rotate(const Quaternion& rotation);
    /// Scale along the axes.
    static Matrix4x4 Scale(const Vector3& scale);
    /// Scales, then rotates, then translates: Translate(position) * Rotate(rotation) * Scale(scale).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    /// Perspective projection from our view space (camera looks along +z, +y up) to GL clip space:
    /// vertical field of view in degrees, near plane maps to z_ndc = -1 and far plane to +1.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    /// Orthographic projection from our view space (looking along +z) to GL clip space, z_ndc in [-1, 1].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    /// Matrix product: (a * b) * v == a * (b * v).
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    /// Exact element comparison.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) = default;
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity = [] {
    Matrix4x4 result;
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
    return result;
}();

} // namespace engine
