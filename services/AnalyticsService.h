#pragma once
// The analytics and push services as the game sees them: events with one
// parameter, and user tags for push campaigns. The desktop build has no outside
// service, so this layer logs what it would send (trace categories "analytics"
// and "push") and keeps the last values for inspection.
#include "core/VeltraAnalytics.h"

#include <map>
#include <string>
#include <string_view>

class AnalyticsService {
public:
    /// An event with one parameter (an int, a float or a text).
    static void LogEvent(std::string_view name, std::string_view parameter, const TagValue& value);
    /// A user tag of the push service.
    static void SendPushTag(std::string_view key, std::string_view value);
    /// Makes the tag store forward every tag: an event named after the tag, and a
    /// push tag when the common database lists it.
    static void Install();

    static const std::map<std::string, std::string, std::less<>>& PushTags();
    static int EventCount();
};
