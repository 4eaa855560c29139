#pragma once
// Position, rotation and scale in a parent-child hierarchy. Left-handed, y up,
// +z forward; angles in degrees; Euler angles apply z, then x, then y.
#include "engine/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    const Vector3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p) { m_localPosition = p; }
    const Quaternion& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q) { m_localRotation = q.normalized(); }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s) { m_localScale = s; }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { m_localRotation = Quaternion::Euler(e); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }
    /// The product of the scales up the hierarchy (exact without rotated, skewed parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    /// Turns the object so its forward is `direction`.
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    Transform* parent() const { return m_parent; }
    /// Re-parents; keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    /// A direct child by name, or a descendant by a path "a/b/c".
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    /// Rotates by Euler angles (z, x, y) about the object's own axes or the world's.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    /// Rotates about `axis` through the world point `point`, moving and turning the object.
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotates a direction (no scale).
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    /// Rotates and scales a vector (no translation).
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1.0f, 1.0f, 1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

} // namespace engine
