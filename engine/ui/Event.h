#pragma once
// Listener lists for widget events (click, press, release, value changes).
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

/// A list of listeners called in the order they were added. A copy keeps the
/// listeners, so a widget copied by Instantiate gets new ones added by its owner.
template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns its id for RemoveListener.
    int AddListener(Listener listener) {
        m_listeners.emplace_back(m_next, std::move(listener));
        return m_next++;
    }
    void RemoveListener(int id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->first == id) {
                m_listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    /// Calls every listener; listeners may add or remove listeners meanwhile.
    void Invoke(Args... args) const {
        if (m_listeners.empty()) return;
        auto copy = m_listeners;
        for (auto& entry : copy) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_next = 1;
};

} // namespace engine::ui
