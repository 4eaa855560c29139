#pragma once
// Copies of a sample widget made under the sample's own parent, the sample
// hidden: kill feeds, hit scores, markers, list rows.
#include "engine/GameObject.h"

#include <vector>

namespace engine::ui {

class WidgetPool {
public:
    /// Hides the sample and makes `count` copies beside it (inactive until taken).
    void Init(GameObject* sample, int count);
    /// A copy, with the sample's name and its index ("Row 3").
    GameObject* Add();
    /// The first inactive copy, activated; a new one when all are in use and `grow` holds.
    GameObject* Take(bool grow = false);
    /// Deactivates every copy.
    void HideAll();
    GameObject* Get(int index) const;
    int count() const { return static_cast<int>(m_items.size()); }
    int activeCount() const;
    GameObject* sample() const { return m_sample.Get(); }
    template <typename T> T* Get(int index) const {
        GameObject* g = Get(index);
        return g ? g->GetComponent<T>() : nullptr;
    }

private:
    Handle<GameObject> m_sample;
    std::vector<Handle<GameObject>> m_items;
};

} // namespace engine::ui
