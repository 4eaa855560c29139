#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this length a quaternion or direction has no usable direction.
constexpr float kMinLength = 1e-15f;
// Below this |cos(pitch)| the yaw and roll axes line up and only their sum or difference matters.
constexpr double kGimbalCosine = 1e-7;
// Below this squared length Cross(up, forward) is too short to give a reliable right axis.
constexpr float kMinRightSqrLength = 1e-10f;
// Below this sine of the half-angle, slerp weights are unreliable and plain lerp is as good.
constexpr float kSlerpMinSine = 1e-5f;

Quaternion Negated(const Quaternion& q) {
    return Quaternion(-q.x, -q.y, -q.z, -q.w);
}

Quaternion Weighted(const Quaternion& a, float wa, const Quaternion& b, float wb) {
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
}

float Length4(float x, float y, float z, float w) {
    return std::sqrt(x * x + y * y + z * z + w * w);
}

// Rotation whose columns are the given orthonormal right, up and forward axes.
Quaternion FromAxes(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Matrix element (row, column): column 0 is r, column 1 is u, column 2 is f.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Pick the largest of w, x, y, z to divide by, so the square root never nears zero.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return q.normalized();
}

// Degrees wrapped into [0, 360) after rounding to float.
float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    float result = static_cast<float>(degrees);
    if (result >= 360.0f) result = 0.0f;
    return result + 0.0f; // turns -0 into +0
}

} // namespace

Quaternion Quaternion::normalized() const {
    float length = Length4(x, y, z, w);
    if (length < kMinLength) return identity;
    return Quaternion(x / length, y / length, z / length, w / length);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Product of the half-angle rotations about up, right and forward: qy * qx * qz.
    float hx = x * Mathf::Deg2Rad * 0.5f;
    float hy = y * Mathf::Deg2Rad * 0.5f;
    float hz = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // clang-format off
    return Quaternion(cy * sx * cz + sy * cx * sz,
                      sy * cx * cz - cy * sx * sz,
                      cy * cx * sz - sy * sx * cz,
                      cy * cx * cz + sy * sx * sz);
    // clang-format on
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double on the normalized quaternion, so the matrix below is an exact rotation and
    // the three angles stay consistent with each other even close to straight up or down.
    double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (length < kMinLength) return Vector3();
    double qx = x / length, qy = y / length, qz = z / length, qw = w / length;

    // Rotation matrix R = Ry * Rx * Rz has, in terms of the angles:
    //   m12 = -sin(x), m02 = sin(y) cos(x), m22 = cos(y) cos(x), m10 = cos(x) sin(z), m11 = cos(x) cos(z)
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m01 = 2.0 * (qx * qy - qw * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    double sinX = std::clamp(-m12, -1.0, 1.0);
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double angleX = std::atan2(sinX, cosX);
    double angleY;
    double angleZ;
    if (cosX > kGimbalCosine) {
        angleY = std::atan2(m02, m22);
        angleZ = std::atan2(m10, m11);
    } else {
        // Pitch is +-90: the top row holds cos and sin of (y - z) for +90, of (y + z) for -90.
        // Put all of it in yaw.
        angleZ = 0.0;
        angleY = std::atan2(sinX > 0.0 ? m01 : -m01, m00);
    }
    return Vector3(WrapDegrees(angleX), WrapDegrees(angleY), WrapDegrees(angleZ));
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    float sine = Length4(q.x, q.y, q.z, 0.0f);
    angle = 2.0f * std::atan2(sine, q.w) * Mathf::Rad2Deg;
    axis = sine > kMinLength ? Vector3(q.x / sine, q.y / sine, q.z / sine) : Vector3::right;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    float length = axis.magnitude();
    if (length < kMinLength) return identity;
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half) / length;
    return Quaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(up.normalized(), f);
    if (r.sqrMagnitude() < kMinRightSqrLength) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    float onePlusDot = 1.0f + Vector3::Dot(a, b);
    if (onePlusDot < 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to them.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        axis.Normalize();
        return Quaternion(axis.x, axis.y, axis.z, 0.0f);
    }
    // The half-way quaternion: (a x b, 1 + a.b) normalized has half the angle between a and b.
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, onePlusDot).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    float sqrLength = Dot(rotation, rotation);
    if (sqrLength < kMinLength) return identity;
    return Quaternion(-rotation.x / sqrLength, -rotation.y / sqrLength, -rotation.z / sqrLength,
                      rotation.w / sqrLength);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the rotation taking a to b; atan2 keeps small angles accurate where acos would not.
    Quaternion relative = Inverse(a) * b;
    float sine = Length4(relative.x, relative.y, relative.z, 0.0f);
    return 2.0f * std::atan2(sine, std::abs(relative.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = Dot(a, b) < 0.0f ? Negated(b) : b;
    // Angle between the two as 4D unit vectors.
    float difference = Length4(a.x - target.x, a.y - target.y, a.z - target.z, a.w - target.w);
    float sum = Length4(a.x + target.x, a.y + target.y, a.z + target.z, a.w + target.w);
    float theta = 2.0f * std::atan2(difference, sum);
    float sine = std::sin(theta);
    if (sine < kSlerpMinSine) return Weighted(a, 1.0f - t, target, t).normalized();
    float wa = std::sin((1.0f - t) * theta) / sine;
    float wb = std::sin(t * theta) / sine;
    return Weighted(a, wa, target, wb).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion target = Dot(a, b) < 0.0f ? Negated(b) : b;
    return Weighted(a, 1.0f - t, target, t).normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Slerp at t leaves (1 - t) * angle still to turn; that stays true past t = 0 up to half a turn.
    float remaining = Mathf::Clamp(angle - maxDegreesDelta, 0.0f, 180.0f);
    if (remaining == 0.0f) return to;
    return SlerpUnclamped(from, to, 1.0f - remaining / angle);
}

} // namespace engine
