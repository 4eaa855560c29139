#include "server/RateLimiter.h"

namespace server {

int64_t EpochMs(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

RateLimiter::RateLimiter(int maxAttempts, std::chrono::seconds window)
    : m_own(std::make_unique<MemoryRateEvents>()), m_events(*m_own), m_max(maxAttempts), m_window(window) {}

RateLimiter::RateLimiter(RateEvents& events, std::string scope, int maxAttempts, std::chrono::seconds window)
    : m_events(events), m_scope(std::move(scope)), m_max(maxAttempts), m_window(window) {}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    const int64_t at = EpochMs(now);
    const int64_t windowMs = std::chrono::duration_cast<std::chrono::milliseconds>(m_window).count();
    if (m_events.CountEvents(m_scope, key, at - windowMs).Count >= m_max) return false;
    m_events.AddEvent(m_scope, key, at);
    return true;
}

int RateLimiter::SecondsToWait(std::string_view key, Clock::time_point now) {
    const int64_t at = EpochMs(now);
    const int64_t windowMs = std::chrono::duration_cast<std::chrono::milliseconds>(m_window).count();
    EventWindow w = m_events.CountEvents(m_scope, key, at - windowMs);
    if (w.Count < m_max) return 0;
    const int64_t leftMs = w.OldestMs + windowMs - at;
    const int64_t left = (leftMs + 999) / 1000;
    return static_cast<int>(left < 1 ? 1 : left);
}

} // namespace server
