/*
 * Creates game objects, tracks whether they are active, searches for them and copies whole trees.
 * The world's lists own each object, and the pointers handed out here do not. Activity flows
 * downwards: an object is active in the hierarchy when its own flag and its parent's state both
 * are. Instantiate clones the tree, then redirects the collected handles from originals to copies,
 * and attaches the result to its parent last.
 */
#include "engine/GameObject.h"

#include "engine/Assert.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/WorldState.h"

#include <unordered_set>

namespace engine {

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {
    // The transform is component 0 of every object; CloneTree relies on this when it starts
    // copying at index 1.
    auto t = std::make_unique<Transform>();
    t->m_gameObject = this;
    t->m_awoken = true; // transforms have no hooks
    t->m_started = true;
    m_transform = t.get();
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(objectName)));
    GameObject* go = owned.get();
    detail::WorldState& w = detail::Lists();
    w.owned.emplace(go, std::move(owned));
    if (parent) {
        // A child takes its template flag, scene and active state from the parent, and is reached
        // through the parent's child list, not the root list.
        go->m_template = parent->m_template;
        go->m_scene = parent->m_scene;
        go->m_transform->m_parent = parent->m_transform;
        parent->m_transform->m_children.push_back(go->m_transform);
        go->m_activeInHierarchy = parent->m_activeInHierarchy;
    } else {
        go->m_scene = w.currentScene;
        World::AddRoot(go);
    }
    return go;
}

GameObject* GameObject::CreateTemplate(std::string objectName) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(objectName)));
    GameObject* go = owned.get();
    // A template is owned like other objects but is not added to the roots, and its activation
    // changes are not reported to the world.
    go->m_template = true;
    go->m_scene = -1;
    detail::Lists().owned.emplace(go, std::move(owned));
    return go;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* c = component.get();
    // The owner and cloner are filled in before the world hears of the component.
    c->m_gameObject = this;
    c->m_cloner = cloner;
    m_components.push_back(std::move(component));
    World::ComponentAdded(c);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* p = m_transform->parent();
    // A root has no parent to hold it back, so its own flag decides.
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_activeSelf;
    // Descendants depend on this state alone, so an unchanged result ends the walk. Switching on a
    // child of an inactive parent gives true && false, and nothing below it changes.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    if (!m_template) World::ActivationChanged(this, now);
    // Copy: hooks may re-parent children.
    std::vector<Transform*> kids = m_transform->children();
    for (Transform* c : kids) c->gameObject()->UpdateActiveInHierarchy(now);
}

void GameObject::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (Transform* c : m_transform->children()) c->gameObject()->SetLayerRecursively(newLayer);
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    // Looks at direct children only; the first with this exact name wins.
    for (Transform* c : m_transform->children())
        if (c->gameObject()->name == childName) return c->gameObject();
    return nullptr;
}

GameObject* GameObject::FindByPath(std::string_view path) const {
    Transform* t = m_transform->Find(path);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view objectName) {
    GameObject* found = nullptr;
    World::ForEach(
        [&](GameObject* go) {
            if (!found && go->name == objectName) found = go;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    GameObject* found = nullptr;
    World::ForEach(
        [&](GameObject* go) {
            if (!found && go->tag == t) found = go;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    World::ForEach(
        [&](GameObject* go) {
            if (go->tag == t) out.push_back(go);
        },
        false);
    return out;
}

// ---------------------------------------------------------------- Instantiate

GameObject* World::CloneTree(const GameObject* src, GameObject* parent, CloneMap& map) {
    GameObject* go = GameObject::Create(src->name, parent);
    go->tag = src->tag;
    go->layer = src->layer;
    Transform* t = go->transform();
    const Transform* st = src->transform();
    t->m_localPosition = st->m_localPosition;
    t->m_localRotation = st->m_localRotation;
    t->m_localScale = st->m_localScale;
    // Objects, transforms and components are all recorded, so a handle to any of the three can be
    // redirected.
    map[src] = go;
    map[st] = t;
    // Inactive copies stay inactive, so they do not wake until activated.
    if (!src->activeSelf()) go->SetActive(false);
    for (size_t i = 1; i < src->m_components.size(); ++i) {
        const Component* c = src->m_components[i].get();
        // A component being destroyed gets no copy and no map entry.
        if (c->m_destroying) continue;
        AF_ASSERT_MSG(c->m_cloner, "component of '" + src->name + "' cannot be copied");
        std::unique_ptr<Component> copy = c->m_cloner(*c);
        map[c] = copy.get();
        go->AttachComponent(std::move(copy), c->m_cloner);
    }
    for (const Transform* child : st->m_children) CloneTree(child->gameObject(), go, map);
    return go;
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original || !original->IsAlive()) return nullptr;
    World::CloneMap map;
    std::unordered_set<HandleBase*> handles;
    std::unordered_set<HandleBase*>*& copies = detail::CloneHandles();
    // An Instantiate begun inside another must give the outer call its set back, so the old
    // pointer is kept.
    std::unordered_set<HandleBase*>* saved = copies;
    GameObject* copy = nullptr;
    {
        // Declared first and so destroyed last: the batch, where components wait to wake, stays
        // open until handles are redirected and the parent is set.
        World::Batch batch;
        // Puts the pointer back even if cloning throws; otherwise it would be left aimed at a
        // local set that is gone.
        struct Restore {
            std::unordered_set<HandleBase*>*& copies;
            std::unordered_set<HandleBase*>* saved;
            ~Restore() { copies = saved; }
        } restore{copies, saved};
        copies = &handles;
        // Create takes the template flag from a parent, and none is given here, so the copy of a
        // template starts as an ordinary root.
        copy = World::CloneTree(original, nullptr, map);
        copies = saved;
        // Handles that pointed into the original now point into the copy.
        for (HandleBase* h : handles) {
            Object* target = h->GetObject();
            if (!target) continue;
            // A handle to something outside the copied tree has no entry and keeps its target. If
            // a component pointed at its own child, its copy now points at the child's copy.
            auto it = map.find(target);
            if (it != map.end()) h->Rebind(it->second);
        }
        if (parent) copy->transform()->SetParent(parent->transform(), false);
    }
    return copy;
}

} // namespace engine
