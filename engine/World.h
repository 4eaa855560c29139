#pragma once
// The world: every live game object, the lifecycle calls in the order of the
// loop, deferred destruction, and the batches in which builders create objects
// (their components wake only when the whole batch is built, with every field set).
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

class World {
public:
    /// Objects created inside a batch get Awake/OnEnable when the outermost batch ends.
    static void BeginBatch();
    static void EndBatch();
    struct Batch {
        Batch() { BeginBatch(); }
        ~Batch() { EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    /// Frame phases, called by the loop in this order. A hook that throws is
    /// logged (its first few errors per component) and survived like an error in
    /// a routine: the frame goes on, and the component keeps getting its hooks,
    /// so one bad reply or value does not switch a part of the game off for the
    /// rest of the session.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    /// Destroys what is due: end-of-frame destroys and expired delays.
    static void RunDestroys();

    /// Destroys every root of the given scene id; -2 destroys all, -3 all but the kept ones.
    static void DestroyScene(int sceneId);
    /// Destroys everything, templates included (tests, shutdown).
    static void Clear();

    static void Destroy(Object* object, float delay);
    static void DestroyImmediate(Object* object);
    /// Moves every listed component of `object` and its children behind all others, where a fresh
    /// copy would stand: a pooled object taken back into play steps in the same order as a new one.
    static void MoveToBack(GameObject* object);

    /// The scene new objects go into; set by the scene manager while it builds.
    static int currentScene();
    static void SetCurrentScene(int sceneId);

    static const std::vector<GameObject*>& roots();
    static size_t ObjectCount();
    static size_t ComponentCount();

    /// Visits every live (non-template) game object, parents before children.
    static void ForEach(const std::function<void(GameObject*)>& visit, bool includeInactive = true);

    /// A hash of every live object's name, activity and pose; equal runs give equal hashes.
    static uint64_t StateHash();

    /// Called after each fixed step's FixedUpdate (trigger checks go here).
    static int AddFixedStepHook(std::function<void()> hook);
    static void RemoveFixedStepHook(int id);

    using CloneMap = std::unordered_map<const Object*, Object*>;

private:
    static void Call(Component* component, void (Component::*hook)(), const char* hookName);
    static void HookFailed(Component* component, const char* hookName, const char* what);
    static void RunPhase(void (Component::*hook)(), const char* hookName);
    static void AwaitStart(Component* component);
    static void Wake(Component* component);
    static void Keep(GameObject* object);
    static void Unlist(Component* component);
    static void Compact();
    static GameObject* CloneTree(const GameObject* src, GameObject* parent, CloneMap& map);
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Object;
    friend GameObject* Instantiate(const GameObject*, GameObject*);
    static void AddRoot(GameObject* object);
    static void RemoveRoot(GameObject* object);
    static void ComponentAdded(Component* component);
    static void ActivationChanged(GameObject* object, bool nowActive);
    static void EnabledChanged(Component* component, bool nowEnabled);
};

} // namespace engine
