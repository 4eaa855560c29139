#include "server/RestoreGuard.h"

#include <algorithm>

namespace server {

namespace {

using Clock = RestoreGuard::Clock;

void Drop(std::deque<Clock::time_point>& times, Clock::time_point now, Clock::duration window) {
    while (!times.empty() && now - times.front() >= window) times.pop_front();
}

int WholeSeconds(Clock::duration d) {
    auto s = std::chrono::ceil<std::chrono::seconds>(d).count();
    return static_cast<int>(std::max<long long>(1, s));
}

} // namespace

int RestoreGuard::SecondsToWait(std::string_view address, long long no, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    if (now - m_lastForget > m_limits.Window) Forget(now);
    const Clock::duration window = m_limits.Window;
    int wait = 0;
    if (auto it = m_addresses.find(std::string(address)); it != m_addresses.end()) {
        AddressTries& a = it->second;
        Drop(a.All, now, window);
        Drop(a.Wrong, now, window);
        if (static_cast<int>(a.All.size()) >= m_limits.TriesPerAddress)
            wait = std::max(wait, WholeSeconds(a.All.front() + window - now));
        if (static_cast<int>(a.Wrong.size()) >= m_limits.WrongPerAddress)
            wait = std::max(wait, WholeSeconds(a.Wrong.front() + window - now));
    }
    if (auto it = m_numbers.find(no); it != m_numbers.end()) {
        NumberTries& n = it->second;
        Drop(n.Wrong, now, window);
        const int over = static_cast<int>(n.Wrong.size()) - m_limits.FreeWrongPerPlayer;
        if (over >= 0 && n.Guessers.count(std::string(address))) {
            Clock::duration backOff = m_limits.FirstBackOff * (1LL << std::min(over, 20));
            backOff = std::min<Clock::duration>(backOff, m_limits.LongestBackOff);
            const Clock::time_point until = n.Wrong.back() + backOff;
            if (now < until) wait = std::max(wait, WholeSeconds(until - now));
        }
    }
    return wait;
}

void RestoreGuard::Record(std::string_view address, long long no, bool right, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    AddressTries& a = m_addresses[std::string(address)];
    a.All.push_back(now);
    if (right) {
        m_numbers.erase(no);
        return;
    }
    a.Wrong.push_back(now);
    NumberTries& n = m_numbers[no];
    n.Wrong.push_back(now);
    n.Guessers.insert(std::string(address));
}

// Entries with nothing left in the window go, so the tables cannot grow without end.
void RestoreGuard::Forget(Clock::time_point now) {
    m_lastForget = now;
    const Clock::duration window = m_limits.Window;
    for (auto it = m_addresses.begin(); it != m_addresses.end();) {
        Drop(it->second.All, now, window);
        Drop(it->second.Wrong, now, window);
        if (it->second.All.empty()) it = m_addresses.erase(it);
        else ++it;
    }
    for (auto it = m_numbers.begin(); it != m_numbers.end();) {
        Drop(it->second.Wrong, now, window);
        if (it->second.Wrong.empty()) it = m_numbers.erase(it);
        else ++it;
    }
}

} // namespace server
