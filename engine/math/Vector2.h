#pragma once

#include <cmath>

namespace engine {

/// Two-component float vector for screen positions, UI layout and ground-plane maths.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    /// The zero vector.
    constexpr Vector2() = default;
    /// Vector with the given components.
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    /// (0, 0).
    static const Vector2 zero;
    /// (1, 1).
    static const Vector2 one;
    /// (0, 1).
    static const Vector2 up;
    /// (0, -1).
    static const Vector2 down;
    /// (-1, 0).
    static const Vector2 left;
    /// (1, 0).
    static const Vector2 right;

    /// Squared length; cheaper than magnitude for comparisons.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector in the same direction, or zero when the length is below 1e-5.
    Vector2 normalized() const {
        float length = magnitude();
        return length > kNormalizeThreshold ? Vector2(x / length, y / length) : Vector2();
    }
    /// Makes this a unit vector, or zero when the length is below 1e-5.
    void Normalize() { *this = normalized(); }

    /// Dot product.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    /// Interpolates from a to b with t clamped to [0, 1].
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnclamped(a, b, t);
    }
    /// Interpolates from a to b without clamping t.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    /// Component-wise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return Vector2(a.x * b.x, a.y * b.y);
    }
    /// Whether two vectors are closer than tolerance.
    static constexpr bool Approximately(const Vector2& a, const Vector2& b, float tolerance = 1e-5f) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy < tolerance * tolerance;
    }

    /// Negation.
    constexpr Vector2 operator-() const { return Vector2(-x, -y); }
    /// Adds in place.
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    /// Subtracts in place.
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    /// Scales in place.
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// Divides in place.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    /// Component-wise sum.
    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
        return Vector2(a.x + b.x, a.y + b.y);
    }
    /// Component-wise difference.
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y);
    }
    /// Scales every component.
    friend constexpr Vector2 operator*(const Vector2& v, float s) { return Vector2(v.x * s, v.y * s); }
    /// Scales every component.
    friend constexpr Vector2 operator*(float s, const Vector2& v) { return Vector2(v.x * s, v.y * s); }
    /// Divides every component.
    friend constexpr Vector2 operator/(const Vector2& v, float s) { return Vector2(v.x / s, v.y / s); }
    /// Exact component comparison; use Approximately for a tolerance.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) = default;

private:
    static constexpr float kNormalizeThreshold = 1e-5f;
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

} // namespace engine
