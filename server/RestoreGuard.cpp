#include "server/RestoreGuard.h"

#include "server/RateLimiter.h"

#include <algorithm>
#include <string>

namespace server {

namespace {

// The scopes of the tries: every try and the wrong ones of an address, the
// wrong codes on a number, and which addresses sent them ("{no} {address}").
constexpr const char* kTries = "restore";
constexpr const char* kWrong = "restore_wrong";
constexpr const char* kNumberWrong = "restore_number";
constexpr const char* kGuesser = "restore_guesser";

int WholeSeconds(int64_t ms) { return static_cast<int>(std::max<int64_t>(1, (ms + 999) / 1000)); }

int64_t Ms(std::chrono::seconds s) { return std::chrono::duration_cast<std::chrono::milliseconds>(s).count(); }

} // namespace

RestoreGuard::RestoreGuard(RestoreLimits limits)
    : m_own(std::make_unique<MemoryRateEvents>()), m_events(*m_own), m_limits(limits) {}

RestoreGuard::RestoreGuard(RestoreLimits limits, RateEvents& events) : m_events(events), m_limits(limits) {}

int RestoreGuard::SecondsToWait(std::string_view address, long long no, Clock::time_point now) {
    const int64_t at = EpochMs(now);
    const int64_t window = Ms(m_limits.Window);
    const int64_t since = at - window;
    int wait = 0;
    EventWindow all = m_events.CountEvents(kTries, address, since);
    if (all.Count >= m_limits.TriesPerAddress) wait = std::max(wait, WholeSeconds(all.OldestMs + window - at));
    EventWindow wrong = m_events.CountEvents(kWrong, address, since);
    if (wrong.Count >= m_limits.WrongPerAddress) wait = std::max(wait, WholeSeconds(wrong.OldestMs + window - at));

    const std::string number = std::to_string(no);
    EventWindow onNumber = m_events.CountEvents(kNumberWrong, number, since);
    const int64_t over = onNumber.Count - m_limits.FreeWrongPerPlayer;
    if (over >= 0 && m_events.CountEvents(kGuesser, number + " " + std::string(address), since).Count > 0) {
        int64_t backOff = Ms(m_limits.FirstBackOff) * (int64_t{1} << std::min<int64_t>(over, 20));
        backOff = std::min(backOff, Ms(m_limits.LongestBackOff));
        const int64_t until = onNumber.NewestMs + backOff;
        if (at < until) wait = std::max(wait, WholeSeconds(until - at));
    }
    return wait;
}

void RestoreGuard::Record(std::string_view address, long long no, bool right, Clock::time_point now) {
    const int64_t at = EpochMs(now);
    const std::string number = std::to_string(no);
    m_events.AddEvent(kTries, address, at);
    if (right) {
        m_events.ClearEvents(kNumberWrong, number);
        m_events.ClearEvents(kGuesser, number);
        return;
    }
    m_events.AddEvent(kWrong, address, at);
    m_events.AddEvent(kNumberWrong, number, at);
    m_events.AddEvent(kGuesser, number + " " + std::string(address), at);
}

} // namespace server
