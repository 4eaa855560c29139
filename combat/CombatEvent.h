#pragma once
// A list of listeners that the fight raises events to. The mission rules, the HUD
// and the effects subscribe from above; combat never includes them.
#include <functional>
#include <utility>
#include <vector>

template <typename... Args> class CombatEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the returned token removes it.
    int Subscribe(Listener listener) {
        m_listeners.push_back({++m_lastToken, std::move(listener)});
        return m_lastToken;
    }
    void Unsubscribe(int token) {
        std::erase_if(m_listeners, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { m_listeners.clear(); }
    bool Empty() const { return m_listeners.empty(); }

    /// Calls every listener; one may subscribe or unsubscribe during the call.
    void Raise(Args... args) const {
        const auto copy = m_listeners;
        for (const Entry& e : copy) e.listener(args...);
    }

private:
    struct Entry {
        int token;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_lastToken = 0;
};
