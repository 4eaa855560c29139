#pragma once
// The game server's requests: "/api/{project}/{action}..." with the action
// path split into segments. Every value is checked before anything is stored;
// a bad one gets 400 with the reason as the body.
#include "server/FileStore.h"
#include "server/RateLimiter.h"
#include "server/Storage.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace server {

/// Limits and names the requests use.
struct ApiSettings {
    /// The common database's file name, handed out as the remote-configuration value "db_name".
    std::string DbName = "CommonDB.info";
    /// Restore attempts allowed per address and per player number in one window.
    int RestoresPerAddress = 20;
    int RestoresPerPlayer = 10;
    std::chrono::seconds RestoreWindow{3600};
    /// Redeemed invites allowed per address in one window.
    int InvitesPerAddress = 30;
    std::chrono::seconds InviteWindow{3600};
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
};

class Api {
public:
    Api(Storage& storage, const FileStore& files, ApiSettings settings);

    /// Answers one request. Storage failures throw; the HTTP front answers them with 500.
    Reply Handle(const ApiRequest& request);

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

    Storage& m_storage;
    const FileStore& m_files;
    ApiSettings m_settings;
    RateLimiter m_restoreByAddress;
    RateLimiter m_restoreByPlayer;
    RateLimiter m_invitesByAddress;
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
