#include "server/RateLimiter.h"

namespace server {

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    if (now - m_lastForget > m_window) Forget(now);
    auto& times = m_attempts[std::string(key)];
    while (!times.empty() && now - times.front() >= m_window) times.pop_front();
    if (static_cast<int>(times.size()) >= m_max) return false;
    times.push_back(now);
    return true;
}

int RateLimiter::SecondsToWait(std::string_view key, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    auto it = m_attempts.find(std::string(key));
    if (it == m_attempts.end()) return 0;
    auto& times = it->second;
    while (!times.empty() && now - times.front() >= m_window) times.pop_front();
    if (static_cast<int>(times.size()) < m_max) return 0;
    auto left = std::chrono::ceil<std::chrono::seconds>(times.front() + m_window - now).count();
    return static_cast<int>(left < 1 ? 1 : left);
}

// Keys with no attempt left in the window are dropped, so the table cannot grow without end.
void RateLimiter::Forget(Clock::time_point now) {
    m_lastForget = now;
    for (auto it = m_attempts.begin(); it != m_attempts.end();) {
        auto& times = it->second;
        while (!times.empty() && now - times.front() >= m_window) times.pop_front();
        if (times.empty()) it = m_attempts.erase(it);
        else ++it;
    }
}

} // namespace server
