#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// Unit quaternion rotation. Angles are in degrees; a positive angle about an axis turns the
/// other two axes the way our left-handed frame expects (about up: forward turns to right).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// The identity rotation (unlike a zeroed quaternion, this is a valid rotation).
    constexpr Quaternion() = default;
    /// Quaternion with the given raw components; not normalized.
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    /// No rotation.
    static const Quaternion identity;

    /// Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) gives this rotation back.
    Vector3 eulerAngles() const;
    /// Unit-length copy, or identity when the length is (nearly) zero.
    Quaternion normalized() const;
    /// Makes this unit length, or identity when the length is (nearly) zero.
    void Normalize() { *this = normalized(); }
    /// Rotation angle in degrees, in [0, 360], and unit axis; the axis is right for no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    /// Four-component dot product.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Rotation by z degrees about forward, then x about right, then y about up (world axes).
    static Quaternion Euler(float x, float y, float z);
    /// Rotation by euler.z about forward, then euler.x about right, then euler.y about up.
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Rotation of angle degrees about axis; identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// Rotation whose forward is the given direction and whose up is as close to up as possible.
    /// Zero forward gives identity; forward parallel to up gives the smallest turn from +z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    /// Smallest rotation turning direction from onto direction to; identity if either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// The opposite rotation.
    static Quaternion Inverse(const Quaternion& rotation);
    /// Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Spherical interpolation along the shortest path, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical interpolation along the shortest path, t not clamped.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalized linear interpolation along the shortest path, t clamped to [0, 1]; faster than Slerp.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Normalized linear interpolation along the shortest path, t not clamped.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from toward to by at most maxDegreesDelta; a negative delta turns away, up to opposite.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    /// Rotation that applies b first, then a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        // clang-format off
        return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
        // clang-format on
    }
    /// The point or direction v rotated by q.
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
        Vector3 u(q.x, q.y, q.z);
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    /// Composes in place: this = this * o.
    constexpr Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    /// True when the two are (almost) the same quaternion: Dot > 1 - 1e-6. A quaternion and its
    /// negation are the same rotation but do not compare equal; use Angle for that.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return Dot(a, b) > 1.0f - kEqualDotTolerance;
    }

private:
    static constexpr float kEqualDotTolerance = 1e-6f;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace engine
