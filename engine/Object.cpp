/*
 * Gives each object an identity and a counted LifeToken that its handles share, so a handle can
 * tell that the object is gone without touching its memory. The object owns one reference and each
 * handle bound to it another; the last release deletes the token. While CloneHandles returns a
 * set, newly copied or moved handles add their address to it.
 */
#include "engine/Object.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/WorldState.h"

namespace engine {

Object::Object() : Object(std::string()) {}
Object::Object(std::string objectName)
    : name(std::move(objectName)), m_id(detail::NextObjectId()), m_life(new detail::LifeToken) {}
// A fresh token keeps handles to the source from referring to the copy.
Object::Object(const Object& other)
    : name(other.name), m_id(detail::NextObjectId()), m_life(new detail::LifeToken) {}
Object::~Object() {
    m_life->alive = false;
    detail::Release(m_life);
}

// The instance id stays the same; only the token is replaced.
void Object::RenewIdentity() {
    m_life->alive = false;
    detail::Release(m_life);
    m_life = new detail::LifeToken;
}

void Object::Destroy(Object* object, float delay) { World::Destroy(object, delay); }

void Object::DontDestroyOnLoad(GameObject* object) { World::Keep(object); }

// ---------------------------------------------------------------- HandleBase

HandleBase::HandleBase(Object* object) : m_object(object), m_life(object ? object->LifeTokenPtr() : nullptr) {
    detail::Retain(m_life);
}
HandleBase::HandleBase(const HandleBase& other) : m_object(other.m_object), m_life(other.m_life) {
    detail::Retain(m_life);
    if (auto* copies = detail::CloneHandles()) copies->insert(this);
}
// Takes over the source's reference, so the count does not change.
HandleBase::HandleBase(HandleBase&& other) noexcept : m_object(other.m_object), m_life(other.m_life) {
    other.m_object = nullptr;
    other.m_life = nullptr;
    if (auto* copies = detail::CloneHandles()) copies->insert(this);
}
HandleBase& HandleBase::operator=(const HandleBase& other) {
    if (this != &other) {
        // Retaining first keeps a token that both handles share from dropping in count on the way.
        detail::Retain(other.m_life);
        detail::Release(m_life);
        m_object = other.m_object;
        m_life = other.m_life;
    }
    return *this;
}
HandleBase& HandleBase::operator=(HandleBase&& other) noexcept {
    if (this != &other) {
        detail::Release(m_life);
        m_object = other.m_object;
        m_life = other.m_life;
        other.m_object = nullptr;
        other.m_life = nullptr;
    }
    return *this;
}
HandleBase::~HandleBase() {
    // The set holds raw addresses, so this one must leave before the handle's memory goes.
    if (auto* copies = detail::CloneHandles()) copies->erase(this);
    detail::Release(m_life);
}
void HandleBase::Reset() {
    detail::Release(m_life);
    m_object = nullptr;
    m_life = nullptr;
}
void HandleBase::Rebind(Object* object) {
    detail::LifeToken* life = object ? object->LifeTokenPtr() : nullptr;
    detail::Retain(life);
    detail::Release(m_life);
    m_object = object;
    m_life = life;
}

} // namespace engine
