#pragma once
// Analytics start and remote configuration. The only remote key the game reads
// is "db_name", the common database's file name on the server; its default is
// "CommonDB.info". The fetch goes to whatever source is installed (the game
// server's configuration page on the desktop); until a fetch completes, the
// value of the last fetch (kept in stored settings) holds, else the default.
// Nothing waits for a fetch: a reader takes the value current when it reads.
#include "engine/Component.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class RemoteConfigManager : public engine::Component {
public:
    static inline RemoteConfigManager* Me = nullptr;

    enum class FetchOutcome { Completed, Canceled, Failed };
    enum class LastFetchStatus { Success, FailureThrottled, Failure, Pending };
    struct FetchResult {
        FetchOutcome outcome = FetchOutcome::Failed;
        LastFetchStatus status = LastFetchStatus::Failure;
        std::map<std::string, std::string> values;
        std::string throttledUntil;
    };
    /// Starts a fetch and calls `done` once, on the main thread.
    using Fetcher = std::function<void(std::function<void(FetchResult)> done)>;
    /// Installed by the network layer; without one the defaults stay.
    static inline Fetcher Source;

    void Awake() override;
    void OnDestroy() override;

    /// The value fetched in this run, else the last fetched one, else its default, else "".
    static std::string GetString(std::string_view key);
    /// Applies a fetch result (logs as the service would, then activates on success).
    static void OnFetchFinished(const FetchResult& result);
    /// Forgets this run's fetch (tests); the stored last fetch stays.
    static void Reset();
};
