#pragma once
// Who may try a save code, and when. Wrong codes are limited per address, and
// each player number backs off after wrong tries, for the addresses that made
// them only: a right code from anywhere else still restores at once, however
// many others are guessing at that number. The tries are counted in a store
// every server process shares, so the limits hold across processes.
#include "server/RateEvents.h"

#include <chrono>
#include <memory>
#include <string_view>

namespace server {

struct RestoreLimits {
    /// Restore tries per address in one window, right or wrong.
    int TriesPerAddress = 30;
    /// Wrong codes per address in one window.
    int WrongPerAddress = 10;
    /// Wrong codes on one player number before that number backs off.
    int FreeWrongPerPlayer = 3;
    std::chrono::seconds Window{3600};
    /// The first back-off; it doubles with each further wrong code, up to the longest.
    std::chrono::seconds FirstBackOff{2};
    std::chrono::seconds LongestBackOff{600};
};

class RestoreGuard {
public:
    using Clock = std::chrono::system_clock;

    /// Counts the tries in this process only.
    explicit RestoreGuard(RestoreLimits limits);
    /// Counts the tries in `events`.
    RestoreGuard(RestoreLimits limits, RateEvents& events);

    /// 0 when `address` may try a code for player `no` now, else the seconds to wait (at least 1).
    int SecondsToWait(std::string_view address, long long no, Clock::time_point now = Clock::now());
    /// Counts a try that was let through; a right code ends the number's back-off.
    void Record(std::string_view address, long long no, bool right, Clock::time_point now = Clock::now());

private:
    std::unique_ptr<MemoryRateEvents> m_own;
    RateEvents& m_events;
    RestoreLimits m_limits;
};

} // namespace server
