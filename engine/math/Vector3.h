#pragma once

#include <cmath>

namespace engine {

/// Three-component float vector. World space is left-handed: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// The zero vector.
    constexpr Vector3() = default;
    /// Vector with the given components.
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    /// (0, 0, 0).
    static const Vector3 zero;
    /// (1, 1, 1).
    static const Vector3 one;
    /// (0, 0, 1).
    static const Vector3 forward;
    /// (0, 0, -1).
    static const Vector3 back;
    /// (0, 1, 0).
    static const Vector3 up;
    /// (0, -1, 0).
    static const Vector3 down;
    /// (1, 0, 0).
    static const Vector3 right;
    /// (-1, 0, 0).
    static const Vector3 left;

    /// Squared length; cheaper than magnitude for comparisons.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector in the same direction, or zero when the length is below 1e-5.
    Vector3 normalized() const {
        float length = magnitude();
        return length > kNormalizeThreshold ? Vector3(x / length, y / length, z / length) : Vector3();
    }
    /// Makes this a unit vector, or zero when the length is below 1e-5.
    void Normalize() { *this = normalized(); }

    /// Dot product.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// Cross product; in our left-handed space Cross(right, up) is forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    /// Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    /// Interpolates from a to b with t clamped to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnclamped(a, b, t);
    }
    /// Interpolates from a to b without clamping t.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }
    /// Component-wise minimum.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return Vector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
    }
    /// Component-wise maximum.
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return Vector3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
    }
    /// Whether two vectors are closer than tolerance.
    static constexpr bool Approximately(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        float dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz < tolerance * tolerance;
    }

    /// Moves current toward target by at most maxDistanceDelta without overshooting.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    /// Unsigned angle in degrees between two directions, in [0, 180]; 0 if either is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle in degrees from one direction to another, signed like a rotation about axis (about up: right is
    /// +).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// Component of vector along onNormal; zero if onNormal is (nearly) zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    /// Vector with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    /// Mirror of direction about the plane with the given unit normal.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        float twoDot = -2.0f * Dot(normal, direction);
        return Vector3(direction.x + twoDot * normal.x, direction.y + twoDot * normal.y,
                       direction.z + twoDot * normal.z);
    }
    /// Copy of vector shortened to maxLength if it is longer.
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);

    /// Negation.
    constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }
    /// Adds in place.
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    /// Subtracts in place.
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    /// Scales in place.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Divides in place.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    /// Component-wise sum.
    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    /// Component-wise difference.
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    /// Scales every component.
    friend constexpr Vector3 operator*(const Vector3& v, float s) {
        return Vector3(v.x * s, v.y * s, v.z * s);
    }
    /// Scales every component.
    friend constexpr Vector3 operator*(float s, const Vector3& v) {
        return Vector3(v.x * s, v.y * s, v.z * s);
    }
    /// Divides every component.
    friend constexpr Vector3 operator/(const Vector3& v, float s) {
        return Vector3(v.x / s, v.y / s, v.z / s);
    }
    /// Exact component comparison; use Approximately for a tolerance.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) = default;

private:
    static constexpr float kNormalizeThreshold = 1e-5f;
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};

} // namespace engine
