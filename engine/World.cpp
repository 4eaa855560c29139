#include "engine/World.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

struct PendingDestroy {
    Object* object;
    detail::LifeToken* life;
    double time;
};

struct WorldState {
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> roots;        // live roots in creation order
    std::vector<Component*> components;    // awoken components, with holes
    size_t holes = 0;
    std::vector<Component*> pendingStart;  // woken but not started
    std::vector<Component*> batchQueue;    // created in a batch, waiting to wake
    std::vector<PendingDestroy> destroys;
    std::map<int, std::function<void()>> fixedHooks;
    int nextHook = 1;
    int batchDepth = 0;
    int currentScene = 1;
};

WorldState& W() {
    static WorldState w;
    return w;
}

uint64_t g_nextId = 1;

// Handles copied while Instantiate copies components; remapped afterwards.
std::unordered_set<HandleBase*>* g_cloneHandles = nullptr;

bool ActiveAndEnabled(const Component* c) {
    return c->enabled() && c->gameObject() && c->gameObject()->activeInHierarchy() && c->IsAlive();
}

} // namespace

// ---------------------------------------------------------------- Object

Object::Object() : Object(std::string()) {}
Object::Object(std::string objectName) : name(std::move(objectName)), m_id(g_nextId++), m_life(new detail::LifeToken) {}
Object::Object(const Object& other) : name(other.name), m_id(g_nextId++), m_life(new detail::LifeToken) {}
Object::~Object() {
    m_life->alive = false;
    detail::Release(m_life);
}

void Object::Destroy(Object* object, float delay) { World::Destroy(object, delay); }

void Object::DontDestroyOnLoad(GameObject* object) { World::Keep(object); }

void World::Keep(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    std::function<void(Transform*)> mark = [&](Transform* t) {
        t->gameObject()->m_scene = 0;
        for (Transform* c : t->children()) mark(c);
    };
    mark(root);
}

HandleBase::HandleBase(Object* object) : m_object(object), m_life(object ? object->LifeTokenPtr() : nullptr) {
    detail::Retain(m_life);
}
HandleBase::HandleBase(const HandleBase& other) : m_object(other.m_object), m_life(other.m_life) {
    detail::Retain(m_life);
    if (g_cloneHandles) g_cloneHandles->insert(this);
}
HandleBase::HandleBase(HandleBase&& other) noexcept : m_object(other.m_object), m_life(other.m_life) {
    other.m_object = nullptr;
    other.m_life = nullptr;
    if (g_cloneHandles) g_cloneHandles->insert(this);
}
HandleBase& HandleBase::operator=(const HandleBase& other) {
    if (this != &other) {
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
    if (g_cloneHandles) g_cloneHandles->erase(this);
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

// ---------------------------------------------------------------- Component

Component::Component(const Component& other) : Object(other), m_cloner(other.m_cloner), m_enabled(other.m_enabled) {}

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World::EnabledChanged(this, enabled);
}

bool Component::isActiveAndEnabled() const { return ActiveAndEnabled(this); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {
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
    W().owned.emplace(go, std::move(owned));
    if (parent) {
        go->m_template = parent->m_template;
        go->m_scene = parent->m_scene;
        go->m_transform->m_parent = parent->m_transform;
        parent->m_transform->m_children.push_back(go->m_transform);
        go->m_activeInHierarchy = parent->m_activeInHierarchy;
    } else {
        go->m_scene = W().currentScene;
        W().roots.push_back(go);
    }
    return go;
}

GameObject* GameObject::CreateTemplate(std::string objectName) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(objectName)));
    GameObject* go = owned.get();
    go->m_template = true;
    go->m_scene = -1;
    W().owned.emplace(go, std::move(owned));
    return go;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* c = component.get();
    c->m_gameObject = this;
    c->m_cloner = cloner;
    m_components.push_back(std::move(component));
    World::ComponentAdded(c);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* p = m_transform->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_activeSelf;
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
    map[src] = go;
    map[st] = t;
    // Inactive copies stay inactive, so they do not wake until activated.
    if (!src->activeSelf()) go->SetActive(false);
    for (size_t i = 1; i < src->m_components.size(); ++i) {
        const Component* c = src->m_components[i].get();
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
    std::unordered_set<HandleBase*>* saved = g_cloneHandles;
    GameObject* copy = nullptr;
    {
        World::Batch batch;
        struct Restore {
            std::unordered_set<HandleBase*>* saved;
            ~Restore() { g_cloneHandles = saved; }
        } restore{saved};
        g_cloneHandles = &handles;
        copy = World::CloneTree(original, nullptr, map);
        g_cloneHandles = saved;
        // Handles that pointed into the original now point into the copy.
        for (HandleBase* h : handles) {
            Object* target = h->GetObject();
            if (!target) continue;
            auto it = map.find(target);
            if (it != map.end()) h->Rebind(it->second);
        }
        if (parent) copy->transform()->SetParent(parent->transform(), false);
    }
    return copy;
}

// ---------------------------------------------------------------- World


void World::AddRoot(GameObject* object) { W().roots.push_back(object); }

void World::RemoveRoot(GameObject* object) {
    auto& r = W().roots;
    r.erase(std::remove(r.begin(), r.end(), object), r.end());
}

void World::Wake(Component* c) {
    if (c->m_awoken || !c->IsAlive() || c->m_destroying) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return; // wakes on first activation
    WorldState& w = W();
    c->m_awoken = true;
    c->m_worldIndex = static_cast<int>(w.components.size());
    w.components.push_back(c);
    detail::LifeToken* life = c->LifeTokenPtr();
    detail::Retain(life);
    c->Awake();
    bool alive = life->alive;
    detail::Release(life);
    if (!alive || c->m_destroying) return;
    if (c->enabled() && go->activeInHierarchy() && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        c->OnEnable();
    }
    if (!c->m_started) w.pendingStart.push_back(c);
}

void World::ComponentAdded(Component* c) {
    if (c->gameObject()->isTemplate()) return;
    if (W().batchDepth > 0) W().batchQueue.push_back(c);
    else Wake(c);
}

void World::BeginBatch() { ++W().batchDepth; }

void World::EndBatch() {
    WorldState& w = W();
    AF_ASSERT(w.batchDepth > 0);
    if (--w.batchDepth > 0) return;
    // Wake in creation order; Awake may create more objects (they wake too).
    for (size_t i = 0; i < w.batchQueue.size(); ++i) {
        Component* c = w.batchQueue[i];
        if (c) Wake(c);
    }
    w.batchQueue.clear();
}

void World::ActivationChanged(GameObject* go, bool nowActive) {
    WorldState& w = W();
    // Index loop: hooks may add components to this object.
    for (size_t i = 1; i < go->m_components.size(); ++i) {
        Component* c = go->m_components[i].get();
        if (c->m_destroying) continue;
        if (nowActive) {
            if (!c->m_awoken) {
                if (w.batchDepth == 0) Wake(c);
                continue;
            }
            if (c->enabled() && !c->m_enabledCalled) {
                c->m_enabledCalled = true;
                c->OnEnable();
                if (!c->m_started) w.pendingStart.push_back(c);
            }
        } else {
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
            // Routines end with their object's deactivation.
            Routines::StopAll(c);
        }
    }
}

void World::EnabledChanged(Component* c, bool nowEnabled) {
    if (!c->m_awoken || c->m_destroying) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    if (nowEnabled && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        c->OnEnable();
        if (!c->m_started) W().pendingStart.push_back(c);
    } else if (!nowEnabled && c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
}

void World::RunStarts() {
    WorldState& w = W();
    if (w.pendingStart.empty()) return;
    std::vector<Component*> waiting;
    for (size_t i = 0; i < w.pendingStart.size(); ++i) {
        Component* c = w.pendingStart[i];
        if (!c || c->m_started || c->m_destroying) continue;
        if (!ActiveAndEnabled(c)) {
            waiting.push_back(c);
            continue;
        }
        c->m_started = true;
        c->Start();
    }
    w.pendingStart.swap(waiting);
}

void World::RunFixedUpdate() {
    WorldState& w = W();
    const size_t n = w.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.components[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy && !c->m_destroying)
            c->FixedUpdate();
    }
    for (auto it = w.fixedHooks.begin(); it != w.fixedHooks.end();) {
        auto next = std::next(it);
        it->second();
        it = next;
    }
}

void World::RunUpdate() {
    WorldState& w = W();
    const size_t n = w.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.components[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy && !c->m_destroying)
            c->Update();
    }
}

void World::RunLateUpdate() {
    WorldState& w = W();
    const size_t n = w.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.components[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy && !c->m_destroying)
            c->LateUpdate();
    }
}

void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    detail::LifeToken* life = object->LifeTokenPtr();
    detail::Retain(life);
    W().destroys.push_back({object, life, Time::time + (delay > 0 ? delay : 0.0)});
}

void World::RunDestroys() {
    WorldState& w = W();
    if (w.destroys.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (auto& d : w.destroys) {
        if (!d.life->alive) detail::Release(d.life);
        else if (d.time <= Time::time) due.push_back(d);
        else later.push_back(d);
    }
    w.destroys.swap(later);
    for (auto& d : due) {
        if (d.life->alive) DestroyImmediate(d.object);
        detail::Release(d.life);
    }
}

void World::Unlist(Component* c) {
    WorldState& w = W();
    if (c->m_worldIndex >= 0 && static_cast<size_t>(c->m_worldIndex) < w.components.size() &&
        w.components[static_cast<size_t>(c->m_worldIndex)] == c) {
        w.components[static_cast<size_t>(c->m_worldIndex)] = nullptr;
        ++w.holes;
    }
    c->m_worldIndex = -1;
    for (auto& p : w.pendingStart)
        if (p == c) p = nullptr;
    for (auto& p : w.batchQueue)
        if (p == c) p = nullptr;
}

void World::Compact() {
    WorldState& w = W();
    if (w.holes < 64 || w.holes * 4 < w.components.size()) return;
    std::vector<Component*> kept;
    kept.reserve(w.components.size() - w.holes);
    for (Component* c : w.components) {
        if (!c) continue;
        c->m_worldIndex = static_cast<int>(kept.size());
        kept.push_back(c);
    }
    w.components.swap(kept);
    w.holes = 0;
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    WorldState& w = W();
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Warning("A transform cannot be destroyed on its own; destroy its game object");
            return;
        }
        if (c->m_destroying) return;
        c->m_destroying = true;
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
        Routines::StopAll(c);
        if (c->m_awoken) c->OnDestroy();
        Unlist(c);
        GameObject* go = c->gameObject();
        auto& list = go->m_components;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                c->MarkDestroyed();
                list.erase(it);
                break;
            }
        Compact();
        return;
    }
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go || go->m_destroying) return;
    // The whole subtree, parents first.
    std::vector<GameObject*> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        tree.push_back(g);
        g->m_destroying = true;
        for (Transform* t : g->transform()->children()) collect(t->gameObject());
    };
    collect(go);
    for (GameObject* g : tree)
        for (size_t i = 1; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            c->m_destroying = true;
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
            Routines::StopAll(c);
        }
    for (GameObject* g : tree)
        for (size_t i = 1; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            if (c->m_awoken) c->OnDestroy();
        }
    Transform* t = go->transform();
    if (t->parent()) t->DetachFromParent();
    else RemoveRoot(go);
    // Children first, so no transform points at a freed parent.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->m_components) {
            Unlist(c.get());
            c->MarkDestroyed();
        }
        g->MarkDestroyed();
        g->transform()->m_children.clear();
        g->transform()->m_parent = nullptr;
        w.owned.erase(g);
    }
    Compact();
}

void World::DestroyScene(int sceneId) {
    std::vector<GameObject*> doomed;
    for (GameObject* r : W().roots)
        if (sceneId == -2 || r->m_scene == sceneId || (sceneId == -3 && r->m_scene != 0)) doomed.push_back(r);
    for (GameObject* r : doomed) DestroyImmediate(r);
}

void World::Clear() {
    WorldState& w = W();
    DestroyScene(-2);
    // Templates are not roots of the world; destroy them too.
    std::vector<GameObject*> rest;
    for (auto& [ptr, owned] : w.owned)
        if (!ptr->transform()->parent()) rest.push_back(ptr);
    for (GameObject* g : rest) DestroyImmediate(g);
    for (auto& d : w.destroys) detail::Release(d.life);
    w.destroys.clear();
    w.components.clear();
    w.holes = 0;
    w.pendingStart.clear();
    w.batchQueue.clear();
    w.batchDepth = 0;
    w.currentScene = 1;
}

int World::currentScene() { return W().currentScene; }
void World::SetCurrentScene(int sceneId) { W().currentScene = sceneId; }
const std::vector<GameObject*>& World::roots() { return W().roots; }
size_t World::ObjectCount() {
    size_t n = 0;
    for (auto& [ptr, owned] : W().owned)
        if (!ptr->isTemplate()) ++n;
    return n;
}
size_t World::ComponentCount() { return W().components.size() - W().holes; }

void World::ForEach(const std::function<void(GameObject*)>& visit, bool includeInactive) {
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (g->m_destroying) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        visit(g);
        for (Transform* t : g->transform()->children()) walk(t->gameObject());
    };
    std::vector<GameObject*> roots = W().roots;
    for (GameObject* r : roots) walk(r);
}

uint64_t World::StateHash() {
    uint64_t h = 1469598103934665603ull; // FNV-1a over the bytes that matter
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    ForEach([&](GameObject* g) {
        mix(g->name.data(), g->name.size());
        bool active = g->activeInHierarchy();
        mix(&active, sizeof active);
        const Transform* t = g->transform();
        mix(&t->m_localPosition, sizeof t->m_localPosition);
        mix(&t->m_localRotation, sizeof t->m_localRotation);
        mix(&t->m_localScale, sizeof t->m_localScale);
    });
    return h;
}

int World::AddFixedStepHook(std::function<void()> hook) {
    WorldState& w = W();
    w.fixedHooks.emplace(w.nextHook, std::move(hook));
    return w.nextHook++;
}

void World::RemoveFixedStepHook(int id) { W().fixedHooks.erase(id); }

} // namespace engine
