#pragma once
// Base of everything that lives in a scene, and the handle that reads as empty
// once its object has been destroyed.
#include <cstdint>
#include <string>

namespace engine {

class GameObject;

namespace detail {
/// Shared between an object and the handles to it; outlives the object while handles remain.
struct LifeToken {
    uint32_t refs = 1;
    bool alive = true;
};
inline void Retain(LifeToken* t) {
    if (t) ++t->refs;
}
inline void Release(LifeToken* t) {
    if (t && --t->refs == 0) delete t;
}
} // namespace detail

/// Anything with a name and an identity: game objects and components.
class Object {
public:
    Object();
    explicit Object(std::string objectName);
    /// Copies give a new object with the same name (Instantiate relies on this).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    uint64_t GetInstanceID() const { return m_id; }
    /// False once the object has been destroyed (handles read as empty then).
    bool IsAlive() const { return m_life->alive; }

    /// Destroys a game object (with its children) or a component at the end of
    /// this frame, or `delay` seconds of game time later.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Keeps a root game object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    detail::LifeToken* LifeTokenPtr() const { return m_life; }
    /// Handles taken so far read as empty, as after a destruction, and timed destroys already asked
    /// for are dropped, while the object lives on for new handles: a pooled object put back for reuse.
    void RenewIdentity();

protected:
    /// Marks the object dead for its handles; called by the world before deletion.
    void MarkDestroyed() { m_life->alive = false; }
    friend class World;

private:
    uint64_t m_id;
    detail::LifeToken* m_life;
};

/// Type-independent part of Handle; Instantiate remaps these inside copied components.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(Object* object);
    HandleBase(const HandleBase& other);
    HandleBase(HandleBase&& other) noexcept;
    HandleBase& operator=(const HandleBase& other);
    HandleBase& operator=(HandleBase&& other) noexcept;
    ~HandleBase();

    /// The object, or nullptr once it has been destroyed.
    Object* GetObject() const { return (m_life && m_life->alive) ? m_object : nullptr; }
    void Reset();
    /// Points the handle at another object (used by Instantiate's remapping).
    void Rebind(Object* object);

private:
    Object* m_object = nullptr;
    detail::LifeToken* m_life = nullptr;
};

/// A reference to a game object or component that may be destroyed: reads as
/// empty afterwards. Never keep a raw pointer across frames; keep one of these.
template <typename T> class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : HandleBase(static_cast<Object*>(object)) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
};

} // namespace engine
