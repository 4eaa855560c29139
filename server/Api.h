#pragma once
// The game server's requests: "/api/{project}/{action}..." with the action
// path split into segments. Every value is checked before anything is stored;
// a bad one gets 400 with the reason as the body.
#include "server/ClientKeys.h"
#include "server/EconomyRules.h"
#include "server/FileStore.h"
#include "server/RateLimiter.h"
#include "server/RestoreGuard.h"
#include "server/Storage.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

/// Limits and names the requests use.
struct ApiSettings {
    /// The common database's file name, handed out as the remote-configuration value "db_name".
    std::string DbName = "CommonDB.info";
    /// Restore tries per address in one window (right or wrong), and wrong ones.
    int RestoresPerAddress = 30;
    int WrongRestoresPerAddress = 10;
    /// Wrong codes on one player number before it backs off (for the addresses that sent them).
    int RestoresPerPlayer = 3;
    std::chrono::seconds RestoreWindow{3600};
    /// The number's first back-off, doubled with each further wrong code up to the longest.
    std::chrono::seconds RestoreBackOff{2};
    std::chrono::seconds LongestRestoreBackOff{600};
    /// Redeemed invites allowed per address in one window.
    int InvitesPerAddress = 30;
    std::chrono::seconds InviteWindow{3600};
    /// Redeemed invites one player can receive in one window.
    int InvitesPerTarget = 10;
    std::chrono::seconds InviteTargetWindow{24 * 3600};
    /// The secret the records' keys derive from (at least 32 bytes); empty: a random one for this run.
    std::string KeySecret;
    /// What one operation of the game can pay; unknown rules check only the keys' ranges.
    EconomyRules Rules;
    /// One line per refused value (the request log's sink); no key or save code goes in.
    std::function<void(std::string_view line)> Log;
};

/// One request as the HTTP front hands it over.
struct ApiRequest {
    /// "GET" or "PUT".
    std::string Method;
    /// The decoded action path after "/api/{project}/", split at "/".
    std::vector<std::string> Path;
    /// Query values in the order they came.
    std::vector<std::pair<std::string, std::string>> Query;
    std::string Body;
    /// The caller's address, for the rate limits.
    std::string Address;
    /// The X-Client-Key header; empty when none came.
    std::string ClientKey;
};

class Api {
public:
    Api(Storage& storage, const FileStore& files, ApiSettings settings);

    /// Answers one request. Storage failures throw; the HTTP front answers them with 500.
    Reply Handle(const ApiRequest& request);

    /// Puts the record's key into a reply that hands it out (Handle leaves a placeholder,
    /// so a recorded reply never holds the key).
    Reply Reveal(Reply reply) const;

    /// Whether the request changes records, so that a request id applies it only once.
    static bool HasEffects(const ApiRequest& request);
    /// The action path as the request log shows it: no credentials, no control characters.
    static std::string LogPath(const ApiRequest& request);
    /// The server clock's reply: UTC as "YYYY-MM-DDTHH:MM:SS.mmmZ" (ISO 8601, always 24 characters).
    static std::string UtcNowText();
    static std::string UtcText(std::chrono::system_clock::time_point t);

private:
    Reply Ping(const ApiRequest& r);
    Reply Files(const ApiRequest& r);
    Reply Config(const ApiRequest& r);
    Reply ClientNew(const ApiRequest& r);
    Reply ClientLoad(const ApiRequest& r);
    Reply ClientUpdate(const ApiRequest& r);
    Reply ClientRestore(const ApiRequest& r);
    Reply FindOpponents(const ApiRequest& r);
    Reply ClientMultiLoad(const ApiRequest& r);
    Reply LeaderBoard(const ApiRequest& r);
    Reply Later(const ApiRequest& r);
    Reply ClientInvite(const ApiRequest& r);
    Reply GameOver(const ApiRequest& r);
    Reply Debug(const ApiRequest& r);
    /// 403 unless the request carries the record's key.
    std::optional<Reply> RefuseKey(const ApiRequest& r, const StoredClient& c) const;
    /// How many operations a write on record `id` may carry now, and marks this write's time.
    int64_t OperationsNow(const std::string& id);
    /// Logs each refusal as one line: "refused {what} of player {no}: {reason}".
    void LogRefusals(const std::vector<Refusal>& refused, int64_t playerNo, std::string_view what) const;

    Storage& m_storage;
    const FileStore& m_files;
    ApiSettings m_settings;
    ClientKeys m_keys;
    RestoreGuard m_restores;
    RateLimiter m_invitesByAddress;
    RateLimiter m_invitesByTarget;
};

/// Reply helpers.
Reply TextReply(int status, std::string body);
Reply JsonReply(std::string body);
Reply BadRequest(std::string reason);

/// Whether a JSON text nests arrays and objects no deeper than `maxDepth`.
bool JsonDepthWithin(std::string_view text, int maxDepth);
/// A record id: 1 to 64 of A-Z a-z 0-9 '_' '-'.
bool IsClientId(std::string_view id);

} // namespace server
