#pragma once
// Asynchronous routines: C++20 coroutines owned by a component and stopped
// with it. The scheduler resumes them at fixed points of the loop: after each
// fixed step (WaitForFixedUpdate) and once per frame after Update (the rest).
//
//   engine::Routine Blink(Light* l) {
//       while (true) { l->on = !l->on; co_await engine::WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink(light));
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, FixedUpdate, Until, Child };

/// A routine's coroutine object. Move-only; hand it to StartCoroutine or co_await it.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        int sinceFrame = 0;
        std::unique_ptr<std::function<bool()>> predicate;
        uint64_t child = 0;
        bool failed = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(m_handle); }

    /// Awaiting a routine runs it as a nested routine; the caller goes on when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

/// Identifies a started routine for StopCoroutine; 0 is "none".
using RoutineId = uint64_t;

namespace detail {
// Awaiters hold only plain data: a routine destroyed while suspended must not
// run their destructors (some compilers destroy the temporaries of a suspended
// co_await twice). A predicate travels on the heap and the promise takes it.
template <WaitKind K> struct SimpleWait {
    double value = 0.0;
    std::function<bool()>* predicate = nullptr;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits `seconds` of scaled game time (never ends while the time scale is 0).
inline detail::SimpleWait<WaitKind::Seconds> WaitForSeconds(float seconds) { return {seconds, nullptr}; }
/// Waits `seconds` of unscaled time.
inline detail::SimpleWait<WaitKind::RealSeconds> WaitForSecondsRealtime(float seconds) {
    return {seconds, nullptr};
}
/// Resumes right after the next fixed step.
inline detail::SimpleWait<WaitKind::FixedUpdate> WaitForFixedUpdate() { return {}; }
/// Resumes on the next frame, after Update.
inline detail::SimpleWait<WaitKind::NextFrame> NextFrame() { return {}; }
/// Resumes on the first frame (after Update) on which `predicate` is true.
/// With g++ 12, a lambda that captures objects with destructors must not be
/// written inside the co_await expression itself: a routine stopped while it
/// waits destroys that temporary twice. Name the wait first:
///   auto ready = WaitUntil([p] { return p->done; });  co_await ready;
template <typename Predicate> detail::SimpleWait<WaitKind::Until> WaitUntil(Predicate&& predicate) {
    // Moves out of the caller's temporary, so nothing of it is left to destroy twice.
    return {0.0, new std::function<bool()>(std::forward<Predicate>(predicate))};
}
/// Resumes on the first frame on which `predicate` is false.
template <typename Predicate> detail::SimpleWait<WaitKind::Until> WaitWhile(Predicate&& predicate) {
    return {0.0, new std::function<bool()>(
                     [p = std::function<bool()>(std::forward<Predicate>(predicate))] { return !p(); })};
}

/// The scheduler. The loop calls the resume points; components start and stop.
class Routines {
public:
    /// Runs the routine until its first wait and keeps it if it is not finished.
    static RoutineId Start(Component* owner, Routine routine);
    static void Stop(RoutineId id);
    static void StopAll(Component* owner);
    static void StopEverything();
    static bool IsRunning(RoutineId id);
    static int Count();

    /// Resume point after each fixed step.
    static void ResumeFixed();
    /// Resume point once per frame, after Update.
    static void ResumeFrame();
};

} // namespace engine
