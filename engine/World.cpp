/*
 * Runs the life of game objects and their components: waking, starting, frame hooks, destruction
 * at once or later, and scene teardown. Everything works on one shared WorldState reached through
 * Lists(). A component comes in through ComponentAdded, is woken at once or at the end of a batch,
 * waits in pendingStart for RunStarts, and from then on gets its hooks from RunPhase. Leaving a
 * list clears a slot, and Squeeze closes the gaps later. Hooks can call back into this code, so
 * state flags are set before a hook runs.
 */
#include "engine/World.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WorldState.h"

#include <exception>

namespace engine {

namespace detail {
WorldState& Lists() {
    static WorldState w;
    return w;
}

uint64_t NextObjectId() {
    static uint64_t next = 1;
    return next++;
}

std::unordered_set<HandleBase*>*& CloneHandles() {
    static std::unordered_set<HandleBase*>* handles = nullptr;
    return handles;
}
} // namespace detail

namespace {
using detail::Lists;
using detail::PendingDestroy;
using detail::WorldState;

// After this many, a component's errors are counted but no longer logged.
constexpr int kLoggedHookErrors = 3;

bool Updatable(const Component* c) {
    return c && c->enabled() && c->gameObject()->activeInHierarchy() && c->IsAlive();
}

// Squeezes the holes out of a list in order, telling each item its new slot.
template <typename T, typename Slot> void Squeeze(std::vector<T*>& list, size_t& holes, Slot slot) {
    // Works in place: kept never runs ahead of the read position, so no unread item is
    // overwritten. For [A, null, B], A keeps slot 0, B moves from slot 2 to 1, and the list
    // shrinks to two. Indices held by a running loop go stale.
    size_t kept = 0;
    for (T* item : list) {
        if (!item) continue;
        slot(item) = static_cast<int>(kept);
        list[kept++] = item;
    }
    list.resize(kept);
    holes = 0;
}

// Enough holes that a squeeze costs no more than the removals that made them.
bool WorthSqueezing(size_t holes, size_t size) { return holes >= 64 && holes * 4 >= size; }
} // namespace

// Climbs to the root first, so keeping a child keeps its whole tree. Scene 0 is what
// DestroyScene(-3) spares; -2 still takes it.
void World::Keep(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    std::function<void(Transform*)> mark = [&](Transform* t) {
        t->gameObject()->m_scene = 0;
        for (Transform* c : t->children()) mark(c);
    };
    mark(root);
}

// ---------------------------------------------------------------- hooks

void World::Call(Component* c, void (Component::*hook)(), const char* hookName) {
    // An exception from a hook stops here, so the loops that call hooks go on to their clean-up,
    // such as RunPhase lowering walking.
    try {
        (c->*hook)();
    } catch (const std::exception& ex) {
        HookFailed(c, hookName, ex.what());
    } catch (...) {
        HookFailed(c, hookName, "unknown error");
    }
}

void World::HookFailed(Component* c, const char* hookName, const char* what) {
    // Counts per component over all its hooks: errors one to three are logged, the third with a
    // closing note, and from the fourth on only the counter moves.
    const int count = ++c->m_hookErrors;
    if (count > kLoggedHookErrors) return;
    std::string where =
        c->gameObject() ? "'" + c->gameObject()->name + "'" : std::string("a detached component");
    Log::Error(std::string(hookName) + " of " + where + " stopped by an error: " + what +
               (count == kLoggedHookErrors ? " (its further errors are not logged)" : ""));
}

// ---------------------------------------------------------------- lists

void World::AddRoot(GameObject* object) {
    WorldState& w = Lists();
    object->m_rootIndex = static_cast<int>(w.roots.size());
    w.roots.push_back(object);
}

void World::RemoveRoot(GameObject* object) {
    WorldState& w = Lists();
    const int at = object->m_rootIndex;
    if (at >= 0 && static_cast<size_t>(at) < w.roots.size() && w.roots[static_cast<size_t>(at)] == object) {
        w.roots[static_cast<size_t>(at)] = nullptr;
        ++w.rootHoles;
    }
    object->m_rootIndex = -1;
    if (WorthSqueezing(w.rootHoles, w.roots.size()))
        Squeeze(w.roots, w.rootHoles, [](GameObject* g) -> int& { return g->m_rootIndex; });
}

void World::AwaitStart(Component* c) {
    // Keeps a component in pendingStart at most once. Outside RunStarts startCursor is 0, so one
    // already queued keeps its place. During a pass with startCursor 3, a component in slot 1 has
    // been passed over and is queued anew at the end.
    if (c->m_started) return;
    WorldState& w = Lists();
    if (c->m_startIndex >= 0) {
        // Still ahead of a running RunStarts (or none runs): it starts where it is.
        if (static_cast<size_t>(c->m_startIndex) >= w.startCursor) return;
        // Passed over while disabled and enabled since: it goes behind, to start in this pass.
        w.pendingStart[static_cast<size_t>(c->m_startIndex)] = nullptr;
    }
    c->m_startIndex = static_cast<int>(w.pendingStart.size());
    w.pendingStart.push_back(c);
}

void World::Wake(Component* c) {
    if (c->m_awoken || !c->IsAlive() || c->m_destroying) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return; // wakes on first activation
    WorldState& w = Lists();
    // Marked and listed before Awake runs, so a Wake reached again from inside Awake returns, and
    // components woken by this Awake land behind this one.
    c->m_awoken = true;
    c->m_worldIndex = static_cast<int>(w.components.size());
    w.components.push_back(c);
    // Awake may destroy the component. The retained token outlives it, so alive is read from the
    // token first and c is touched only if it still exists.
    detail::LifeToken* life = c->LifeTokenPtr();
    detail::Retain(life);
    Call(c, &Component::Awake, "Awake");
    bool alive = life->alive;
    detail::Release(life);
    if (!alive || c->m_destroying) return;
    // Awake may have switched the component off and on, and EnabledChanged then already called
    // OnEnable; m_enabledCalled keeps it from running twice.
    if (c->enabled() && go->activeInHierarchy() && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        Call(c, &Component::OnEnable, "OnEnable");
    }
    AwaitStart(c);
}

void World::ComponentAdded(Component* c) {
    if (c->gameObject()->isTemplate()) return;
    WorldState& w = Lists();
    if (w.batchDepth > 0) {
        c->m_batchIndex = static_cast<int>(w.batchQueue.size());
        w.batchQueue.push_back(c);
    } else {
        Wake(c);
    }
}

void World::BeginBatch() { ++Lists().batchDepth; }

void World::EndBatch() {
    WorldState& w = Lists();
    AF_ASSERT(w.batchDepth > 0);
    // Only the outermost batch wakes anything. The depth is zero from here on, so a component
    // added by an Awake outside a new batch wakes at once instead of joining the queue.
    if (--w.batchDepth > 0) return;
    // Wake in creation order; Awake may create more objects (they wake too).
    for (size_t i = 0; i < w.batchQueue.size(); ++i) {
        Component* c = w.batchQueue[i];
        if (!c) continue;
        c->m_batchIndex = -1;
        Wake(c);
    }
    w.batchQueue.clear();
}

void World::ActivationChanged(GameObject* go, bool nowActive) {
    WorldState& w = Lists();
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
                Call(c, &Component::OnEnable, "OnEnable");
                AwaitStart(c);
            }
        } else {
            // m_enabledCalled pairs the hooks: OnDisable runs only after an OnEnable, and the flag
            // drops first so that a nested change does not call it twice.
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                Call(c, &Component::OnDisable, "OnDisable");
            }
            // Routines end with their object's deactivation.
            Routines::StopAll(c);
        }
    }
}

void World::EnabledChanged(Component* c, bool nowEnabled) {
    // Returning early loses nothing: Wake and ActivationChanged read enabled() themselves when the
    // component wakes or its object becomes active.
    if (!c->m_awoken || c->m_destroying) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    if (nowEnabled && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        Call(c, &Component::OnEnable, "OnEnable");
        AwaitStart(c);
    } else if (!nowEnabled && c->m_enabledCalled) {
        c->m_enabledCalled = false;
        Call(c, &Component::OnDisable, "OnDisable");
    }
}

// ---------------------------------------------------------------- frame phases

void World::RunStarts() {
    WorldState& w = Lists();
    if (w.pendingStart.empty()) return;
    // Start may enable others (appended, started in this pass) or destroy them (slot cleared).
    for (size_t i = 0; i < w.pendingStart.size(); ++i) {
        // Tells AwaitStart which slots this pass has visited; set before the hook, so the current
        // slot already counts as passed.
        w.startCursor = i + 1;
        Component* c = w.pendingStart[i];
        if (!c || c->m_started || c->m_destroying || !Updatable(c)) continue;
        // The slot is given up and m_started set before Start runs, so re-entrant calls do not
        // queue the component again, and a Start that throws is not repeated.
        w.pendingStart[i] = nullptr;
        c->m_startIndex = -1;
        c->m_started = true;
        Call(c, &Component::Start, "Start");
    }
    w.startCursor = 0;
    // What is still disabled keeps waiting, in order.
    size_t holes = 0;
    // If A and C started and B is disabled, [null, B, null] becomes [B] with B at index 0. The
    // pending list keeps no hole counter, so Squeeze gets a local one.
    for (Component*& c : w.pendingStart)
        if (c && (c->m_started || c->m_destroying)) {
            c->m_startIndex = -1;
            c = nullptr;
        }
    Squeeze(w.pendingStart, holes, [](Component* c) -> int& { return c->m_startIndex; });
}

void World::RunPhase(void (Component::*hook)(), const char* hookName) {
    WorldState& w = Lists();
    // While walking is above zero Compact does nothing, so a component destroyed by a hook leaves
    // a null slot and the indices of the rest stay valid. The Compact after the loop makes up for
    // it.
    ++w.walking;
    // Components woken during the phase wait for the next one (they have not started).
    const size_t n = w.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.components[i];
        if (c && c->m_started && c->m_enabled && c->m_gameObject->m_activeInHierarchy && !c->m_destroying)
            Call(c, hook, hookName);
    }
    --w.walking;
    Compact();
}

void World::RunFixedUpdate() {
    RunPhase(&Component::FixedUpdate, "FixedUpdate");
    WorldState& w = Lists();
    for (auto it = w.fixedHooks.begin(); it != w.fixedHooks.end();) {
        // Taken before the call, so a hook that erases its own entry leaves a valid iterator. Ids
        // grow, so the map runs hooks in the order they were added.
        auto next = std::next(it);
        try {
            it->second();
        } catch (const std::exception& ex) {
            Log::Error(std::string("A fixed-step check stopped by an error: ") + ex.what());
        } catch (...) {
            Log::Error("A fixed-step check stopped by an unknown error");
        }
        it = next;
    }
}

void World::RunUpdate() { RunPhase(&Component::Update, "Update"); }

void World::RunLateUpdate() { RunPhase(&Component::LateUpdate, "LateUpdate"); }

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    // The token is kept beside the raw pointer because the object may be gone before its time
    // comes; RunDestroys or Clear releases it.
    detail::LifeToken* life = object->LifeTokenPtr();
    detail::Retain(life);
    // A zero, negative or NaN delay makes it due at once; a delay of 2 asked for at time 10 is due
    // when the time reaches 12. Asking twice adds two entries, and the later one finds the token
    // dead.
    Lists().destroys.push_back({object, life, Time::time + (delay > 0 ? delay : 0.0)});
}

void World::RunDestroys() {
    WorldState& w = Lists();
    if (w.destroys.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (auto& d : w.destroys) {
        if (!d.life->alive) detail::Release(d.life);
        else if (d.time <= Time::time) due.push_back(d);
        else later.push_back(d);
    }
    // Put back before anything is destroyed, so a Destroy called from OnDestroy goes into the list
    // that stays and is handled by a later call.
    w.destroys.swap(later);
    for (auto& d : due) {
        if (d.life->alive) DestroyImmediate(d.object);
        detail::Release(d.life);
    }
}

void World::Unlist(Component* c) {
    WorldState& w = Lists();
    auto clear = [](std::vector<Component*>& list, int& slot, Component* item) {
        if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)] == item) {
            list[static_cast<size_t>(slot)] = nullptr;
            slot = -1;
            return true;
        }
        slot = -1;
        return false;
    };
    // Only components counts its holes; null slots in the other two are skipped by their loops and
    // go when RunStarts or EndBatch finishes.
    if (clear(w.components, c->m_worldIndex, c)) ++w.holes;
    clear(w.pendingStart, c->m_startIndex, c);
    clear(w.batchQueue, c->m_batchIndex, c);
}

void World::MoveToBack(GameObject* object) {
    if (!object) return;
    WorldState& w = Lists();
    for (const auto& owned : object->m_components) {
        Component* c = owned.get();
        const int slot = c->m_worldIndex;
        if (slot < 0 || static_cast<size_t>(slot) >= w.components.size() || w.components[static_cast<size_t>(slot)] != c)
            continue;
        w.components[static_cast<size_t>(slot)] = nullptr;
        ++w.holes;
        c->m_worldIndex = static_cast<int>(w.components.size());
        w.components.push_back(c);
    }
    for (Transform* t : object->transform()->children()) MoveToBack(t->gameObject());
    Compact();
}

void World::Compact() {
    WorldState& w = Lists();
    if (w.walking > 0 || !WorthSqueezing(w.holes, w.components.size())) return;
    Squeeze(w.components, w.holes, [](Component* c) -> int& { return c->m_worldIndex; });
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    WorldState& w = Lists();
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Warning("A transform cannot be destroyed on its own; destroy its game object");
            return;
        }
        if (c->m_destroying) return;
        c->m_destroying = true;
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            Call(c, &Component::OnDisable, "OnDisable");
        }
        Routines::StopAll(c);
        if (c->m_awoken) Call(c, &Component::OnDestroy, "OnDestroy");
        // Must come before the erase below, which drops the object's hold on the component; an
        // entry left behind could point at freed memory.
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
    // The whole tree is marked before the first hook runs, so a hook that destroys a descendant
    // object finds it marked and does nothing more.
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        tree.push_back(g);
        g->m_destroying = true;
        for (Transform* t : g->transform()->children()) collect(t->gameObject());
    };
    collect(go);
    // The OnDisable pass covers the tree before the OnDestroy pass begins, and no object of the
    // tree is freed until both are done, so hooks can still reach their relatives.
    for (GameObject* g : tree)
        for (size_t i = 1; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            c->m_destroying = true;
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                Call(c, &Component::OnDisable, "OnDisable");
            }
            Routines::StopAll(c);
        }
    for (GameObject* g : tree)
        for (size_t i = 1; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            if (c->m_awoken) Call(c, &Component::OnDestroy, "OnDestroy");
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
    // Collected first, because each DestroyImmediate clears root slots and may squeeze the list
    // being read.
    for (GameObject* r : Lists().roots)
        if (r && (sceneId == -2 || r->m_scene == sceneId || (sceneId == -3 && r->m_scene != 0)))
            doomed.push_back(r);
    for (GameObject* r : doomed) DestroyImmediate(r);
}

void World::Clear() {
    WorldState& w = Lists();
    DestroyScene(-2);
    // Templates are not roots of the world; destroy them too.
    std::vector<GameObject*> rest;
    // Gathered before destroying, since DestroyImmediate erases from owned. Children are left out
    // because they go with their parent.
    for (auto& [ptr, owned] : w.owned)
        if (!ptr->transform()->parent()) rest.push_back(ptr);
    for (GameObject* g : rest) DestroyImmediate(g);
    for (auto& d : w.destroys) detail::Release(d.life);
    w.destroys.clear();
    w.components.clear();
    w.holes = 0;
    w.roots.clear();
    w.rootHoles = 0;
    w.pendingStart.clear();
    w.batchQueue.clear();
    w.batchDepth = 0;
    w.walking = 0;
    w.startCursor = 0;
    w.currentScene = 1;
}

// ---------------------------------------------------------------- queries

int World::currentScene() { return Lists().currentScene; }
void World::SetCurrentScene(int sceneId) { Lists().currentScene = sceneId; }

const std::vector<GameObject*>& World::roots() {
    WorldState& w = Lists();
    // Closes the gaps on reading, so callers see no null. The result refers to the live list,
    // which later changes to the roots alter.
    if (w.rootHoles) Squeeze(w.roots, w.rootHoles, [](GameObject* g) -> int& { return g->m_rootIndex; });
    return w.roots;
}

size_t World::ObjectCount() {
    size_t n = 0;
    for (auto& [ptr, owned] : Lists().owned)
        if (!ptr->isTemplate()) ++n;
    return n;
}
size_t World::ComponentCount() { return Lists().components.size() - Lists().holes; }

void World::ForEach(const std::function<void(GameObject*)>& visit, bool includeInactive) {
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (g->m_destroying) return;
        if (!includeInactive && !g->activeInHierarchy()) return;
        visit(g);
        for (Transform* t : g->transform()->children()) walk(t->gameObject());
    };
    // A copy: visits may create or destroy roots.
    std::vector<GameObject*> roots = Lists().roots;
    for (GameObject* r : roots)
        if (r && r->IsAlive()) walk(r);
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
    // Takes inactive objects too. Raw bytes are mixed in walk order, so another order of roots or
    // children, or -0.0 in place of 0.0, changes the hash.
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
    WorldState& w = Lists();
    w.fixedHooks.emplace(w.nextHook, std::move(hook));
    return w.nextHook++;
}

void World::RemoveFixedStepHook(int id) { Lists().fixedHooks.erase(id); }

} // namespace engine
