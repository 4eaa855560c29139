#pragma once
// Components: the behaviour attached to game objects. A game class derives from
// Component, keeps its designer-set values as public fields with defaults, and
// overrides the hooks it needs. The engine calls the hooks in this order:
//   Awake -> OnEnable -> Start (before the first frame it is active) ->
//   { FixedUpdate* -> Update -> LateUpdate } per frame -> OnDisable -> OnDestroy
#include "engine/Object.h"
#include "engine/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    /// A copy belongs to no object until it is attached (Instantiate does that).
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;

    /// Enabled components get updates while their object is active in the hierarchy.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;

    /// Starts a routine owned by this component; it stops when the component is
    /// destroyed or its object deactivated.
    RoutineId StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
    void StopCoroutine(RoutineId id) { Routines::Stop(id); }
    void StopAllCoroutines() { Routines::StopAll(this); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A trigger volume of this object was entered by `other`'s.
    virtual void OnTriggerEnter(Component* /*other*/) {}

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

private:
    friend class GameObject;
    friend class World;
    GameObject* m_gameObject = nullptr;
    Cloner m_cloner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable ran and OnDisable not yet
    bool m_destroying = false;
    int m_worldIndex = -1; // slot in the world's update list
    int m_startIndex = -1; // slot in the list waiting for Start
    int m_batchIndex = -1; // slot in the batch waiting to wake
    int m_hookErrors = 0;  // errors thrown by its hooks (the log stops repeating them)
};

} // namespace engine
