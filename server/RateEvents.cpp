#include "server/RateEvents.h"

#include <algorithm>

namespace server {

EventWindow MemoryRateEvents::CountEvents(std::string_view scope, std::string_view key, int64_t sinceMs) {
    std::lock_guard lock(m_mutex);
    m_longestMs = std::max(m_longestMs, m_latestMs - sinceMs);
    EventWindow w;
    auto it = m_events.find({std::string(scope), std::string(key)});
    if (it == m_events.end()) return w;
    for (int64_t t : it->second) {
        if (t <= sinceMs) continue;
        if (w.Count++ == 0) w.OldestMs = t;
        w.NewestMs = std::max(w.NewestMs, t);
    }
    return w;
}

void MemoryRateEvents::AddEvent(std::string_view scope, std::string_view key, int64_t atMs) {
    std::lock_guard lock(m_mutex);
    m_events[{std::string(scope), std::string(key)}].push_back(atMs);
    m_latestMs = std::max(m_latestMs, atMs);
    // Keys with nothing left inside the longest window go, so the table cannot grow without end.
    if (m_longestMs > 0 && atMs - m_lastForgetMs > m_longestMs) {
        m_lastForgetMs = atMs;
        for (auto it = m_events.begin(); it != m_events.end();) {
            auto& times = it->second;
            while (!times.empty() && times.front() <= atMs - m_longestMs) times.pop_front();
            it = times.empty() ? m_events.erase(it) : std::next(it);
        }
    }
}

void MemoryRateEvents::ClearEvents(std::string_view scope, std::string_view key) {
    std::lock_guard lock(m_mutex);
    const std::string prefix = std::string(key) + " ";
    for (auto it = m_events.begin(); it != m_events.end();) {
        const bool match = it->first.first == scope &&
                           (it->first.second == key || it->first.second.rfind(prefix, 0) == 0);
        it = match ? m_events.erase(it) : std::next(it);
    }
}

} // namespace server
