/*
 * Counts and traces analytics events and remembers the last text sent under each push tag. Install
 * hooks the tag store, so a tag forwarded from there becomes an event and, when CommonDB lists it,
 * also a push tag.
 */
#include "services/AnalyticsService.h"

#include "core/CommonDB.h"
#include "engine/Log.h"

#include <algorithm>

namespace {
// A function-local static is built on first use, so it is ready even for calls made while other
// files' statics are still being set up.
std::map<std::string, std::string, std::less<>>& Pushed() {
    static std::map<std::string, std::string, std::less<>> tags;
    return tags;
}
int g_events = 0;
} // namespace

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter, const TagValue& value) {
    ++g_events;
    if (engine::Trace::On("analytics"))
        engine::Trace::Print("analytics", "event " + std::string(name) + " " + std::string(parameter) + "=" +
                                              VeltraAnalytics::ToText(value));
}

void AnalyticsService::SendPushTag(std::string_view key, std::string_view value) {
    Pushed()[std::string(key)] = std::string(value);
    if (engine::Trace::On("push")) engine::Trace::Print("push", "tag " + std::string(key) + "=" + std::string(value));
}

void AnalyticsService::Install() {
    VeltraAnalytics::SetForwarder([](std::string_view tag, const TagValue& value) {
        LogEvent(tag, tag, value);
        // The list is read on each forward, so tags that enter CommonDB after Install count too.
        const auto& list = CommonDB::OneSignalTags;
        if (std::find(list.begin(), list.end(), tag) != list.end()) SendPushTag(tag, VeltraAnalytics::ToText(value));
    });
}

const std::map<std::string, std::string, std::less<>>& AnalyticsService::PushTags() { return Pushed(); }
int AnalyticsService::EventCount() { return g_events; }
