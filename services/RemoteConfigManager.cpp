/*
 * Asks for a fetch of remote values at start and answers reads from three layers: values fetched
 * in this run, values saved earlier, then built-in defaults. Awake passes OnFetchFinished to
 * Source as the callback; a successful result fills the first layer and saves part of it for later
 * starts. The layers do not belong to an instance, so GetString works before the component exists
 * and before a fetch answers.
 */
#include "services/RemoteConfigManager.h"

#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "services/AnalyticsService.h"

namespace {
// These keys also decide which fetched values are saved: a key without a default is forgotten when
// the run ends.
std::map<std::string, std::string, std::less<>>& Defaults() {
    static std::map<std::string, std::string, std::less<>> d{{"db_name", "CommonDB.info"}};
    return d;
}
std::map<std::string, std::string, std::less<>>& Active() {
    static std::map<std::string, std::string, std::less<>> a;
    return a;
}
// Seconds since start-up at the last successful fetch; -1 means none yet.
double g_lastFetch = -1;

/// Where a fetched value is kept for the starts that come before the next fetch answers.
std::string StoredKey(std::string_view key) { return "RemoteConfig." + std::string(key); }
} // namespace

void RemoteConfigManager::Awake() {
    if (Me && Me != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Me = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // The desktop's analytics layer has no dependencies to check: it is available.
    AnalyticsService::LogEvent("init", "Success", 1);
    if (Source) Source([](FetchResult r) { OnFetchFinished(r); });
}

void RemoteConfigManager::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void RemoteConfigManager::OnFetchFinished(const FetchResult& r) {
    switch (r.outcome) {
    case FetchOutcome::Canceled: VeltraDebug::Log("Fetch canceled."); break;
    case FetchOutcome::Failed: VeltraDebug::Log("Fetch encountered an error."); break;
    case FetchOutcome::Completed:
        AnalyticsService::LogEvent("fetched", "fetched", 1);
        VeltraDebug::Log("Fetch completed successfully!");
        break;
    }
    // The status alone decides whether values are applied; the outcome above leads only to log
    // lines and an event.
    switch (r.status) {
    case LastFetchStatus::Success:
        for (const auto& [k, v] : r.values) {
            // Values are merged in, so a key absent from this result keeps what an earlier fetch
            // gave it.
            Active()[k] = v;
            if (Defaults().count(k) != 0) engine::Prefs::SetString(StoredKey(k), v);
        }
        engine::Prefs::Save();
        g_lastFetch = engine::Time::realtimeSinceStartup;
        VeltraDebug::Log(engine::Format("Remote data loaded and ready (last fetch time {0}).",
                                        {engine::Arg(engine::InvariantText::FormatF(g_lastFetch, 1))}));
        break;
    case LastFetchStatus::FailureThrottled: VeltraDebug::Log("Fetch throttled until " + r.throttledUntil); break;
    case LastFetchStatus::Failure: VeltraDebug::Log("Fetch failed for unknown reason"); break;
    case LastFetchStatus::Pending: VeltraDebug::Log("Latest Fetch call still pending."); break;
    }
}

std::string RemoteConfigManager::GetString(std::string_view key) {
    if (auto it = Active().find(key); it != Active().end()) return it->second;
    // Presence decides, not content: with "A.info" saved under "RemoteConfig.db_name", a new run
    // reads "A.info" and not "CommonDB.info" until a fetch succeeds.
    if (const std::string stored = StoredKey(key); engine::Prefs::HasKey(stored)) return engine::Prefs::GetString(stored);
    if (auto it = Defaults().find(key); it != Defaults().end()) return it->second;
    return {};
}

void RemoteConfigManager::Reset() {
    Active().clear();
    g_lastFetch = -1;
}
