#pragma once
// Counts attempts per key (an address, a player number) in a sliding window,
// in a store every server process shares (or in memory of its own).
#include "server/RateEvents.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace server {

class RateLimiter {
public:
    /// Wall-clock time: the attempts of several processes are counted together.
    using Clock = std::chrono::system_clock;

    /// At most `maxAttempts` per `window` for each key, counted in this process only.
    RateLimiter(int maxAttempts, std::chrono::seconds window);
    /// The same, counted in `events` under `scope`.
    RateLimiter(RateEvents& events, std::string scope, int maxAttempts, std::chrono::seconds window);

    /// Counts one attempt for `key`; false (and not counted) when the key is over its limit.
    bool Allow(std::string_view key, Clock::time_point now = Clock::now());
    /// Whole seconds until `key` may try again (0 when it may now).
    int SecondsToWait(std::string_view key, Clock::time_point now = Clock::now());

private:
    std::unique_ptr<MemoryRateEvents> m_own;
    RateEvents& m_events;
    std::string m_scope;
    int m_max;
    std::chrono::seconds m_window;
};

/// Milliseconds since 1970 of a wall-clock time, as the stores keep them.
int64_t EpochMs(std::chrono::system_clock::time_point t);

} // namespace server
