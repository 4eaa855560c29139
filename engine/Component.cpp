/*
 * Holds the parts of a component that need the full GameObject and World types, chiefly telling
 * the world when the enabled flag really changes.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

// Awake and Start flags and list slots keep their defaults.
Component::Component(const Component& other) : Object(other), m_cloner(other.m_cloner), m_enabled(other.m_enabled) {}

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World::EnabledChanged(this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && IsAlive();
}

} // namespace engine
