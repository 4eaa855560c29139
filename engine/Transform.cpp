/*
 * Computes world poses from local ones and maintains the parent-child links. Only local position,
 * rotation and scale are stored; world values are worked out on each call by walking up the
 * parents, so nothing has to be refreshed when an ancestor moves, but deep hierarchies cost more
 * per read. World setters convert their argument into the parent's space and store the local
 * result. SetParent keeps both link directions, the world's root list and the active state in
 * step.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Dividing by a zero scale gives 0 instead of infinity or NaN, so a flattened axis comes back as 0
// from the inverse conversions.
Vector3 Div(const Vector3& a, const Vector3& b) {
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

// Hierarchy links are not copied: Instantiate rebuilds them for the copy.
Transform::Transform(const Transform& other)
    : Component(other), m_localPosition(other.m_localPosition), m_localRotation(other.m_localRotation),
      m_localScale(other.m_localScale) {}

Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    // Parent rotation goes on the left, as it applies after the local one; normalizing stops
    // rounding errors from building up along the chain.
    return m_parent ? (m_parent->rotation() * m_localRotation).normalized() : m_localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    m_localRotation = m_parent ? (Quaternion::Inverse(m_parent->rotation()) * q).normalized() : q.normalized();
}

Vector3 Transform::lossyScale() const {
    return m_parent ? Mul(m_parent->lossyScale(), m_localScale) : m_localScale;
}

// Scales, rotates, then moves, and hands the result to the parent. Without rotation or parent,
// scale 2 and position (1,0,0) take (3,0,0) to (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = m_localRotation * Mul(m_localScale, p) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse order, outermost ancestor first: 7 less 1 is 6, divided by 2
// gives 3 again.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(p) : p;
    return Div(Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition), m_localScale);
}

// Same chain as TransformPoint without the positions, so moving an object does not change the
// result.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = m_localRotation * Mul(m_localScale, v);
    return m_parent ? m_parent->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = m_parent ? m_parent->InverseTransformVector(v) : v;
    return Div(Quaternion::Inverse(m_localRotation) * inParent, m_localScale);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

// Only cuts the two links; the local values stay as they are and the root list is left to the
// caller.
void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    // A transform cannot become a child of its own descendant.
    if (newParent && newParent->IsChildOf(this)) return;
    // The world pose must be read before detaching, since these getters go through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject* go = gameObject();
    const bool wasRoot = m_parent == nullptr;
    DetachFromParent();
    m_parent = newParent;
    if (newParent) newParent->m_children.push_back(this);
    // The world lists live roots; templates are never in that list.
    if (go && !go->isTemplate()) {
        // The root list changes only when the object gains its first parent or loses its last; a
        // move between two parents leaves it alone.
        if (wasRoot && newParent) World::RemoveRoot(go);
        else if (!wasRoot && !newParent) World::AddRoot(go);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent of world scale 4 becomes local scale 0.5.
        m_localScale = newParent ? Div(worldScale, newParent->lossyScale()) : worldScale;
    }
    // An object without a parent counts as having an active one, so only its own state decides.
    if (go) go->UpdateActiveInHierarchy(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Takes the first child that matches at each level and never goes back: if two children are named
// "a" and only the second has "b", "a/b" finds nothing. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // Without a slash the position is npos, and substr then takes the whole rest.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->m_children)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

// True for the transform itself as well as for its ancestors.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the largest index means last: moving A to 2 in A, B, C leaves
    // B, C, inserts at the end and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // Moves along the object's own axes but in world units, because TransformDirection ignores
    // scale.
    if (relativeTo == Space::Self) SetPosition(position() + TransformDirection(translation));
    else SetPosition(position() + translation);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes; the world case multiplies the
    // world rotation on the left.
    if (relativeTo == Space::Self) m_localRotation = (m_localRotation * q).normalized();
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) m_localRotation = (m_localRotation * Quaternion::AngleAxis(angle, axis)).normalized();
    else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point: at (2,0,0), half a turn about y around (1,0,0) leads to
    // (0,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

} // namespace engine
