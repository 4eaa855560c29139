/*
 * Runs coroutines as entries in one list, looked up by id. Starting or awaiting a routine adds an
 * entry and steps it at once to its first wait; the wait is recorded in the promise, and
 * ResumeFrame or ResumeFixed later walks the list and steps what is due. A routine that ends steps
 * the parent waiting for it. Kill marks an entry finished and destroys its frame but leaves the
 * entry in place, so positions hold until Compact or StopEverything clears the list.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
struct Entry {
    RoutineId id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    // A counted hold on the owner's token, so `alive` can still be read after the owner itself is
    // gone.
    detail::LifeToken* ownerLife = nullptr;
    RoutineId parent = 0;
    std::vector<RoutineId> children; // live nested routines it started
    bool finished = false;
};

struct Scheduler {
    std::vector<Entry> entries;
    std::unordered_map<RoutineId, size_t> index; // id -> position in entries
    // Live routines of each owner, so stopping an owner's routines costs only theirs.
    std::unordered_map<Component*, std::vector<RoutineId>> byOwner;
    int live = 0;
    bool resuming = false; // a resume point walks `entries`: compaction waits for its end
    // Starts at 1 because 0 means no routine, and is not reset by StopEverything, so an old id
    // does not name a newer routine.
    RoutineId nextId = 1;
    // Set while a routine runs, so a nested routine knows its parent.
    RoutineId running = 0;
    Component* runningOwner = nullptr;
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

// The pointer leads into `entries` and may dangle once a routine is added, so code that resumes a
// routine must look the id up again afterwards.
Entry* Find(RoutineId id) {
    Scheduler& s = S();
    auto it = s.index.find(id);
    if (it == s.index.end()) return nullptr;
    Entry& e = s.entries[it->second];
    return e.finished ? nullptr : &e;
}

void Kill(Entry& e);

// Runs one step of a routine. Returns true if it has finished.
bool Step(RoutineId id) {
    Scheduler& s = S();
    Entry* e = Find(id);
    if (!e) return true;
    Routine::Handle h = e->handle;
    RoutineId savedRunning = s.running;
    Component* savedOwner = s.runningOwner;
    s.running = id;
    s.runningOwner = e->owner;
    // Cleared so that a child that ends in its first step does not find its parent in Child and
    // step it while it is still running.
    h.promise().wait = WaitKind::None;
    h.resume();
    s.running = savedRunning;
    s.runningOwner = savedOwner;
    // The entry vector may have grown during resume; look the entry up again.
    e = Find(id);
    if (!e) return true;
    if (h.done()) {
        RoutineId parent = e->parent;
        Kill(*e);
        if (parent) {
            if (Entry* p = Find(parent); p && p->handle.promise().wait == WaitKind::Child) Step(parent);
        }
        return true;
    }
    return false;
}

// Removes one id from a short list, order not kept.
void Drop(std::vector<RoutineId>& ids, RoutineId id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) {
            ids[i] = ids.back();
            ids.pop_back();
            return;
        }
}

void Unindex(const Entry& e) {
    Scheduler& s = S();
    if (auto it = s.byOwner.find(e.owner); it != s.byOwner.end()) {
        Drop(it->second, e.id);
        if (it->second.empty()) s.byOwner.erase(it);
    }
    if (e.parent)
        if (Entry* p = Find(e.parent)) Drop(p->children, e.id);
}

void Kill(Entry& e) {
    if (e.finished) return;
    // Marked first, so a nested Kill of the same entry returns at once and Find no longer gives it
    // out.
    e.finished = true;
    --S().live;
    RoutineId id = e.id;
    Unindex(e);
    // Children first: their frames may point into the parent's.
    Scheduler& s = S();
    std::vector<RoutineId> children = std::move(e.children);
    for (RoutineId child : children)
        if (Entry* c = Find(child)) Kill(*c);
    Entry* self = nullptr;
    // Looked up through the index because Find skips finished entries, and because `e` may no
    // longer be valid if the list grew meanwhile.
    if (auto it = s.index.find(id); it != s.index.end()) self = &s.entries[it->second];
    if (self && self->handle) {
        Routine::Handle h = self->handle;
        self->handle = {};
        h.destroy();
    }
    if (self) {
        detail::Release(self->ownerLife);
        self->ownerLife = nullptr;
    }
}

RoutineId Add(Component* owner, Routine::Handle h, RoutineId parent) {
    Scheduler& s = S();
    Entry e;
    e.id = s.nextId++;
    e.handle = h;
    e.owner = owner;
    if (owner) {
        e.ownerLife = static_cast<Object*>(owner)->LifeTokenPtr();
        detail::Retain(e.ownerLife);
    }
    e.parent = parent;
    const RoutineId id = e.id;
    s.index[id] = s.entries.size();
    s.entries.push_back(std::move(e));
    s.byOwner[owner].push_back(id);
    ++s.live;
    if (parent)
        if (Entry* p = Find(parent)) p->children.push_back(id);
    return id;
}

void Compact() {
    Scheduler& s = S();
    if (s.running || s.resuming) return;
    const size_t live = static_cast<size_t>(s.live);
    // Waits until finished entries outnumber the live ones by at least 16: with 10 live routines
    // the list is rebuilt from 36 entries on.
    if (live * 2 + 16 > s.entries.size()) return;
    std::vector<Entry> kept;
    kept.reserve(live);
    s.index.clear();
    for (auto& e : s.entries) {
        if (e.finished) continue;
        s.index[e.id] = kept.size();
        kept.push_back(std::move(e));
    }
    s.entries = std::move(kept);
}

bool Ready(const Entry& e) {
    const auto& p = e.handle.promise();
    switch (p.wait) {
    case WaitKind::None: return false;
    case WaitKind::NextFrame: return Time::frameCount > p.sinceFrame;
    // The frame test makes even a zero-second wait last until a later frame. Half a second begun
    // at time 2.0 ends on the first later frame whose time is at or past 2.5.
    case WaitKind::Seconds: return Time::frameCount > p.sinceFrame && Time::time >= p.until;
    case WaitKind::RealSeconds: return Time::frameCount > p.sinceFrame && Time::unscaledTime >= p.until;
    case WaitKind::Until: return Time::frameCount > p.sinceFrame && (!p.predicate || (*p.predicate)());
    case WaitKind::FixedUpdate: return false;
    case WaitKind::Child: return false;
    }
    return false;
}
} // namespace

// Returning normally brings the coroutine to its final suspend point, so Step sees it as done and
// a waiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Routine stopped by an error: ") + ex.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    if (!child) return false;
    Scheduler& s = S();
    RoutineId parentId = s.running;
    RoutineId childId = Add(s.runningOwner, child, parentId);
    child = {};
    if (Step(childId)) return false; // finished at once: go straight on
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = childId;
    return true;
}

namespace detail {
template <WaitKind K> void SimpleWait<K>::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = K;
    p.sinceFrame = Time::frameCount;
    if constexpr (K == WaitKind::Seconds) p.until = Time::time + value;
    if constexpr (K == WaitKind::RealSeconds) p.until = Time::unscaledTime + value;
    if constexpr (K == WaitKind::Until) {
        // The promise takes over the heap predicate and frees it with the frame at the latest,
        // also when the routine is stopped while it waits.
        p.predicate.reset(predicate);
        predicate = nullptr;
    }
}
// await_suspend is defined in this file, so each wait kind that callers co_await needs its
// instantiation here to link.
template struct SimpleWait<WaitKind::Seconds>;
template struct SimpleWait<WaitKind::RealSeconds>;
template struct SimpleWait<WaitKind::FixedUpdate>;
template struct SimpleWait<WaitKind::NextFrame>;
template struct SimpleWait<WaitKind::Until>;
} // namespace detail

// The id comes back even if the routine already ended in its first step; IsRunning then answers
// false. An empty routine gives 0.
RoutineId Routines::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    RoutineId id = Add(owner, routine.Release(), 0);
    Step(id);
    return id;
}

void Routines::Stop(RoutineId id) {
    if (Entry* e = Find(id)) {
        // Stopping a nested routine lets its parent go on.
        RoutineId parent = e->parent;
        Kill(*e);
        // Ready is false for Child, so a parent left in that state would not be resumed again.
        if (parent)
            if (Entry* p = Find(parent); p && p->handle.promise().wait == WaitKind::Child)
                p->handle.promise().wait = WaitKind::NextFrame;
    }
}

void Routines::StopAll(Component* owner) {
    Scheduler& s = S();
    auto it = s.byOwner.find(owner);
    if (it == s.byOwner.end()) return;
    // Moved out first, because each Kill edits the owner's list in `byOwner`.
    std::vector<RoutineId> ids = std::move(it->second);
    s.byOwner.erase(it);
    // Outer routines first (each takes its nested ones along), then any left.
    for (int pass = 0; pass < 2; ++pass)
        for (RoutineId id : ids)
            if (Entry* e = Find(id); e && (pass == 1 || e->parent == 0)) Kill(*e);
    Compact();
}

void Routines::StopEverything() {
    Scheduler& s = S();
    for (size_t i = 0; i < s.entries.size(); ++i)
        if (!s.entries[i].finished && s.entries[i].parent == 0) Kill(s.entries[i]);
    for (size_t i = 0; i < s.entries.size(); ++i)
        if (!s.entries[i].finished) Kill(s.entries[i]);
    s.entries.clear();
    s.index.clear();
    s.byOwner.clear();
    s.live = 0;
}

bool Routines::IsRunning(RoutineId id) { return Find(id) != nullptr; }

int Routines::Count() { return S().live; }

void Routines::ResumeFixed() {
    Scheduler& s = S();
    const bool outer = !s.resuming;
    s.resuming = true;
    // Fixed before the walk: routines added during it lie past `n` and wait for a later resume
    // point.
    const size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = s.entries[i];
        if (e.finished || e.handle.promise().wait != WaitKind::FixedUpdate) continue;
        if (e.ownerLife && !e.ownerLife->alive) {
            Kill(e);
            continue;
        }
        Step(e.id);
    }
    // A nested walk leaves the flag set, so Compact waits for the outermost one.
    s.resuming = !outer;
    Compact();
}

void Routines::ResumeFrame() {
    Scheduler& s = S();
    const bool outer = !s.resuming;
    s.resuming = true;
    const size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = s.entries[i];
        if (e.finished) continue;
        if (e.ownerLife && !e.ownerLife->alive) {
            Kill(e);
            continue;
        }
        // Ready may run a predicate that starts routines and moves the list, so the id is read
        // from `entries` again.
        if (Ready(e)) Step(s.entries[i].id);
    }
    s.resuming = !outer;
    Compact();
}

} // namespace engine
