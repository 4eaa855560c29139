/*
 * Keeps a list of handles to copies of one hidden sample and lends them out by their active flag.
 * There is no call to give a copy back: deactivating it makes it free for the next Take(). Init()
 * has to come first, since Add() returns nullptr without a sample.
 */
#include "engine/ui/WidgetPool.h"

#include "engine/Transform.h"

namespace engine::ui {

void WidgetPool::Init(GameObject* sample, int count) {
    m_sample = sample;
    m_items.clear();
    if (!sample) return;
    sample->SetActive(false);
    for (int i = 0; i < count; ++i) Add();
}

GameObject* WidgetPool::Add() {
    GameObject* sample = m_sample.Get();
    if (!sample) return nullptr;
    Transform* parent = sample->transform()->parent();
    GameObject* copy = Instantiate(sample, parent ? parent->gameObject() : nullptr);
    if (!copy) return nullptr;
    // The size is read before the copy is appended, so the number in the name equals its index for
    // Get().
    copy->name = sample->name + " " + std::to_string(m_items.size());
    copy->SetActive(false);
    m_items.emplace_back(copy);
    return copy;
}

GameObject* WidgetPool::Take(bool grow) {
    // Handles that no longer resolve are skipped, not removed, so indices stay stable.
    for (auto& h : m_items)
        if (GameObject* g = h.Get(); g && !g->activeSelf()) {
            g->SetActive(true);
            return g;
        }
    if (!grow) return nullptr;
    GameObject* g = Add();
    if (g) g->SetActive(true);
    return g;
}

void WidgetPool::HideAll() {
    for (auto& h : m_items)
        if (GameObject* g = h.Get()) g->SetActive(false);
}

GameObject* WidgetPool::Get(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(index)].Get();
}

int WidgetPool::activeCount() const {
    int n = 0;
    for (auto& h : m_items)
        if (GameObject* g = h.Get(); g && g->activeSelf()) ++n;
    return n;
}

} // namespace engine::ui
