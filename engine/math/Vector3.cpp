/*
 * Implements the longer Vector3 operations: angles build on Cross and Dot, plane projection on
 * Project, and squared lengths are compared first so that zero vectors return early.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Below this squared length a direction is treated as zero.
constexpr float kMinSqrLength = 1e-15f;

} // namespace

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    // Squaring would lose the sign of maxDistanceDelta, so it is tested first: a negative value
    // moves away from target. Equal points return here and never divide by zero.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta * (maxDistanceDelta / std::sqrt(sqrDistance));
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.sqrMagnitude() < kMinSqrLength || to.sqrMagnitude() < kMinSqrLength) return 0.0f;
    // atan2 of |cross| over dot stays accurate for tiny and near-180 angles, where acos does not.
    float sine = Cross(from, to).magnitude();
    float cosine = Dot(from, to);
    return std::atan2(sine, cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    // From forward to right about up the cross product is (0, 1, 0), so the result is +90. An
    // exact half turn has a zero cross product and stays positive.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < kMinSqrLength) return Vector3();
    // Dividing by the squared length lets onNormal have other lengths than 1: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    float sqrLength = vector.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(sqrLength));
}

} // namespace engine
