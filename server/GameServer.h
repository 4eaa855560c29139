#pragma once
// The reference game server's HTTP front: the address-refresh page, the
// country endpoint and "/api/{project}/...", with a request log, request ids
// applied once, size limits, and fault switches for tests.
#include "core/ServerLink.h"
#include "server/Api.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace server {

/// Misbehaviour on purpose, so the game's handling of a bad server can be tested.
struct Faults {
    /// Every reply leaves this many seconds late (the request is handled at once).
    double DelaySeconds = 0.0;
    /// Every request is answered with this status and nothing is handled (0: off).
    int Status = 0;
    /// Connections are closed without a reply.
    bool Drop = false;
    /// Every request is answered 200 with a body that is neither JSON nor cipher text.
    bool Garbage = false;
};

struct GameServerSettings {
    /// Interface to listen on, and the port (0: any free port).
    std::string Host = "127.0.0.1";
    int Port = 0;
    /// The project name of the URLs ("/api/{project}/", "/games/{project}.php"); letter case is ignored.
    std::string Project = "airfight";
    /// What the address-refresh page answers (before enciphering); empty: Host:Port.
    std::string Address;
    /// Password of the address page's cipher.
    std::string CipherPassword;
    /// The country endpoint's "countryCode".
    std::string Country = "ZZ";
    /// Worker threads that answer complete requests (connections do not hold one).
    int Threads = 16;
    /// How long an idle connection is kept open for the next request.
    double KeepAliveSeconds = 2;
    /// A request's whole head must arrive within this time of its first byte.
    double HeaderSeconds = 5;
    /// Open connections per caller address; beyond it a connection gets 503 and is closed.
    int MaxConnectionsPerAddress = 32;
    /// Largest request body accepted.
    size_t MaxBodyBytes = 64 * 1024;
    Faults InitialFaults;
    ApiSettings Api;
    /// Receives one line per request ("PUT /api/airfight/client 200 3ms"); none when empty.
    std::function<void(std::string_view line)> RequestLog;
};

class GameServer {
public:
    GameServer(Storage& storage, const FileStore& files, GameServerSettings settings);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Binds the listening socket; the port (useful with port 0), or -1 when binding failed.
    int Bind();
    /// Serves on a background thread (binding first when needed); false when it could not bind.
    bool Start();
    /// Serves on this thread until Stop (binding first when needed); false when it could not bind.
    bool Run();
    /// Stops listening and waits for the workers; delayed replies are not sent.
    void Stop();
    /// The graceful stop: no new connections, the requests under way are answered,
    /// then it stops; false when some were still unanswered after `seconds`.
    bool Drain(double seconds);

    int Port() const;
    /// "http://127.0.0.1:PORT".
    std::string BaseUrl() const;
    void SetFaults(const Faults& faults);
    Faults CurrentFaults() const;

    /// The request-id header the game sends with every packet.
    static constexpr const char* kRequestIdHeader = "X-Request-Id";
    /// The header that carries a record's key.
    static constexpr const char* kClientKeyHeader = serverlink::kClientKeyHeader;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace server
