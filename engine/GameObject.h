#pragma once
// Game objects: a name, a tag, a layer, an active flag and a list of components,
// the first of which is always the Transform.
#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Transform;
class World;

class GameObject : public Object {
public:
    /// Creates a live game object in the scene being built (or the active scene),
    /// under `parent` when given.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    /// Creates a template: never updated, never found, copied by Instantiate.
    static GameObject* CreateTemplate(std::string name);

    Transform* transform() const { return m_transform; }

    std::string tag = "Untagged";
    int layer = 0;

    void SetActive(bool active);
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    bool isTemplate() const { return m_template; }
    /// The scene that owns the object (0 for kept objects, -1 for templates).
    int sceneId() const { return m_scene; }

    /// Sets the layer of this object and all its children.
    void SetLayerRecursively(int newLayer);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    /// Searches this object, then its children depth-first.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// A direct child by name, or nullptr.
    GameObject* FindChild(std::string_view childName) const;
    /// A descendant by a path of names separated by '/'.
    GameObject* FindByPath(std::string_view path) const;

    /// The first active live object with that name.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner);
    void UpdateActiveInHierarchy(bool parentActive);

    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_template = false;
    bool m_destroying = false;
    int m_scene = 0;
    int m_rootIndex = -1; // slot in the world's list of roots
};

/// Copies a template (or any object) with its children and components, with
/// handles inside the copy pointing into the copy.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
template <typename T> T* Instantiate(const T* originalComponent, GameObject* parent = nullptr) {
    GameObject* copy = Instantiate(originalComponent->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// ---- template members ----

template <typename T, typename... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    AttachComponent(std::move(component), cloner);
    return raw;
}

template <typename T> T* GameObject::GetComponent() const {
    for (const auto& c : m_components)
        if (!c->m_destroying)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (!c->m_destroying)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T> T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

} // namespace engine

#include "engine/Transform.h"

namespace engine {

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : m_transform->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : m_transform->children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = m_transform; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
