#pragma once
// The attempts the rate limits count, kept where every server process sees
// them: in the database for the server, in memory for a lone limiter. Times
// are wall-clock milliseconds, the one clock several processes share.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace server {

/// The attempts of one key inside a window.
struct EventWindow {
    int64_t Count = 0;
    /// Times of the oldest and the newest attempt counted (0 when none).
    int64_t OldestMs = 0;
    int64_t NewestMs = 0;
};

class RateEvents {
public:
    virtual ~RateEvents() = default;
    /// The attempts of `key` in `scope` later than `sinceMs`. Inside a request's unit it
    /// also holds that key until the unit ends, so a count and the attempt it lets
    /// through cannot interleave with another process's.
    virtual EventWindow CountEvents(std::string_view scope, std::string_view key, int64_t sinceMs) = 0;
    virtual void AddEvent(std::string_view scope, std::string_view key, int64_t atMs) = 0;
    /// Forgets `key` and every key that starts with `key` and a space.
    virtual void ClearEvents(std::string_view scope, std::string_view key) = 0;
};

/// Attempts kept in this process only.
class MemoryRateEvents final : public RateEvents {
public:
    EventWindow CountEvents(std::string_view scope, std::string_view key, int64_t sinceMs) override;
    void AddEvent(std::string_view scope, std::string_view key, int64_t atMs) override;
    void ClearEvents(std::string_view scope, std::string_view key) override;

private:
    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, std::deque<int64_t>> m_events;
    /// The longest window asked for: attempts older than it are never counted again.
    int64_t m_longestMs = 0;
    int64_t m_lastForgetMs = 0;
    int64_t m_latestMs = 0;
};

} // namespace server
