#pragma once
// The world's lists, shared by the files of Object, Component, GameObject and
// World. Internal to the engine: game code goes through World and GameObject.
#include "engine/Object.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Component;
class GameObject;

namespace detail {

struct PendingDestroy {
    Object* object;
    LifeToken* life;
    double time;
};

// Lists are unlisted from in O(1): an entry's slot is cleared (the item keeps its
// index), and the holes are squeezed out in order, so calls keep creation order.
struct WorldState {
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> roots;     // live roots in creation order, with holes
    size_t rootHoles = 0;
    std::vector<Component*> components; // awoken components in wake order, with holes
    size_t holes = 0;
    std::vector<Component*> pendingStart; // woken but not started
    std::vector<Component*> batchQueue;   // created in a batch, waiting to wake
    std::vector<PendingDestroy> destroys;
    std::map<int, std::function<void()>> fixedHooks;
    int nextHook = 1;
    int batchDepth = 0;
    int currentScene = 1;
    int walking = 0;        // a frame phase walks `components`: squeezing waits for its end
    size_t startCursor = 0; // slots of pendingStart that RunStarts has passed in this pass
};

WorldState& Lists();

uint64_t NextObjectId();

/// Handles copied while Instantiate copies components (remapped afterwards); null otherwise.
std::unordered_set<HandleBase*>*& CloneHandles();

} // namespace detail
} // namespace engine
