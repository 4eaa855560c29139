#pragma once
// Counts attempts per key (an address, a player number) in a sliding window.
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// At most `maxAttempts` per `window` for each key.
    RateLimiter(int maxAttempts, std::chrono::seconds window) : m_max(maxAttempts), m_window(window) {}

    /// Counts one attempt for `key`; false (and not counted) when the key is over its limit.
    bool Allow(std::string_view key, Clock::time_point now = Clock::now());
    /// Whole seconds until `key` may try again (0 when it may now).
    int SecondsToWait(std::string_view key, Clock::time_point now = Clock::now());

private:
    void Forget(Clock::time_point now);

    std::mutex m_mutex;
    int m_max;
    std::chrono::seconds m_window;
    std::unordered_map<std::string, std::deque<Clock::time_point>> m_attempts;
    Clock::time_point m_lastForget{};
};

} // namespace server
