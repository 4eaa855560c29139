#pragma once
// The live instances of one kind of render component, for the renderer to walk
// without visiting the whole world. Components add themselves in OnEnable and
// leave in OnDisable (and on destruction), so templates and inactive objects are
// never listed.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T> class Registry {
public:
    static void Add(T* item) {
        auto& list = Items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    static void Remove(T* item) {
        auto& list = Items();
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    /// In the order the components were enabled.
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

} // namespace engine
