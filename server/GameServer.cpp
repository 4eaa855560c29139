/*
 * Answers the game's HTTP requests on top of HttpFront, which parses them and calls Impl::Serve on
 * its worker threads. Serve turns away methods other than GET and PUT, applies the faults that are
 * switched on, turns body problems into replies and passes the rest to Route, which answers the
 * fixed pages itself or builds an ApiRequest. Requests with effects go through Storage::ApplyOnce
 * under their request id and fingerprint. Workers run Serve in parallel, so the faults and the log
 * callback each have a mutex. Start and Run bind first when needed, and Stop or Drain joins the
 * thread made by Start.
 */
#include "server/GameServer.h"

#include "server/Ids.h"

#include "server/AddressPage.h"
#include "server/HttpFront.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kGarbage = "<<\x01 not json, not cipher text \xff>>";

// A request id: what the game puts in the header, the same on every re-send.
bool IsRequestId(std::string_view id) {
    // Bounds the id's length before looking at its characters: "abc" is refused for its 3
    // characters, "abcd-123" passes with exactly 8.
    if (id.size() < 8 || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Keeps empty parts: "/api/airfight/client" gives "", "api", "airfight", "client". The <= in the
// loop yields the last, empty part of a path that ends in a slash.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// What a repeat of a request id must match: method, path, body and the
// record's key, hashed so no credential from a path or a header is kept in the
// record. A repeat with another key (or none) is another request.
std::string Fingerprint(std::string_view method, std::string_view path, std::string_view body,
                        std::string_view clientKey) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    EVP_DigestUpdate(ctx, method.data(), method.size());
    EVP_DigestUpdate(ctx, "\n", 1);
    EVP_DigestUpdate(ctx, path.data(), path.size());
    EVP_DigestUpdate(ctx, "\n", 1);
    EVP_DigestUpdate(ctx, body.data(), body.size());
    EVP_DigestUpdate(ctx, "\n", 1);
    EVP_DigestUpdate(ctx, clientKey.data(), clientKey.size());
    EVP_DigestFinal_ex(ctx, digest, &len);
    EVP_MD_CTX_free(ctx);
    return HexText(std::string_view(reinterpret_cast<const char*>(digest), len));
}

// Makes request text fit for one log line: cut to 160 bytes, with each control or non-ASCII byte
// as "?". A decoded path such as "/a%0Ab" is logged as "/a?b" and cannot start a new line.
std::string Printable(std::string_view s) {
    std::string out(s.substr(0, 160));
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    return out;
}

} // namespace

struct GameServer::Impl {
    // The later members read the settings member, because s has been moved from by then. The
    // front's handler captures this, so an Impl must stay at its address.
    Impl(Storage& storage, const FileStore& files, GameServerSettings s)
        : storage(storage), files(files), settings(std::move(s)), api(storage, files, WithLog(settings)),
          front(FrontSettings(settings), [this](const FrontRequest& r) { return Serve(r); }) {
        faults = settings.InitialFaults;
        projectLower = Lower(settings.Project);
    }

    /// The request handlers log their refusals to the request log.
    ApiSettings WithLog(const GameServerSettings& s) {
        // A Log the caller set is kept. The one made here takes logMutex, so code holding that
        // mutex must not call a handler.
        ApiSettings a = s.Api;
        if (!a.Log && s.RequestLog)
            a.Log = [this](std::string_view line) {
                std::lock_guard lock(logMutex);
                settings.RequestLog(line);
            };
        return a;
    }

    // Raises counts to at least one, since with no worker no request would be answered. An idle
    // time of 0 would make a new connection's deadline due at once, hence the 0.1 second floor.
    static HttpFrontSettings FrontSettings(const GameServerSettings& s) {
        HttpFrontSettings f;
        f.Host = s.Host;
        f.Port = s.Port;
        f.Workers = std::max(1, s.Threads);
        f.HeaderSeconds = s.HeaderSeconds;
        f.IdleSeconds = std::max(0.1, s.KeepAliveSeconds);
        f.MaxConnectionsPerAddress = std::max(1, s.MaxConnectionsPerAddress);
        f.MaxBodyBytes = s.MaxBodyBytes;
        return f;
    }

    // Returns a copy, so one request sees the same faults from start to end even when SetFaults
    // runs meanwhile.
    Faults CurrentFaults() {
        std::lock_guard lock(faultMutex);
        return faults;
    }

    // Status 0 stands for no reply and is written as "-". The line is put together before the lock
    // is taken, so workers hold each other up only for the callback.
    void LogLine(std::string_view what, int status, int64_t ms) {
        if (!settings.RequestLog) return;
        std::string line(what);
        line += ' ';
        line += status > 0 ? std::to_string(status) : std::string("-");
        line += ' ';
        line += std::to_string(ms);
        line += "ms";
        std::lock_guard lock(logMutex);
        settings.RequestLog(line);
    }

    // Sets logPath as early as it can, so the path is still logged when a handler throws and no
    // reply is returned.
    Reply Route(const FrontRequest& req, std::string* logPath) {
        const std::string& path = req.Path;
        *logPath = Printable(path);
        if (req.Method == "GET" && Lower(path) == "/games/" + projectLower + ".php") return AddressPage();
        // For a load balancer: alive as long as it answers; ready while the database answers too.
        if (req.Method == "GET" && path == "/healthz") return TextReply(200, "ok");
        if (req.Method == "GET" && path == "/readyz") {
            if (front.Draining()) return TextReply(503, "stopping");
            return storage.Ready() ? TextReply(200, "ready") : TextReply(503, "storage unavailable");
        }
        if (req.Method == "GET" && path == "/country") {
            nlohmann::json o = {{"countryCode", settings.Country}};
            return JsonReply(o.dump());
        }
        std::vector<std::string> parts = SplitPath(path);
        // "", "api", project, action, ...
        if (parts.size() < 4 || !parts[0].empty() || parts[1] != "api" || Lower(parts[2]) != projectLower)
            return TextReply(404, "not found");

        ApiRequest r;
        r.Method = req.Method;
        // The first three parts are "", "api" and the project, so "/api/airfight/client/7" leaves
        // "client" and "7".
        r.Path.assign(parts.begin() + 3, parts.end());
        r.Query = req.Query;
        r.Body = req.Body;
        r.Address = req.RemoteAddress;
        if (const std::string* key = req.Header(kClientKeyHeader)) r.ClientKey = *key;
        *logPath = "/api/" + Printable(parts[2]) + "/" + Api::LogPath(r);

        std::string requestId;
        // A missing id is allowed and leaves requestId empty; one that is present but malformed
        // ends the request before anything is handled.
        if (const std::string* id = req.Header(kRequestIdHeader)) {
            requestId = *id;
            if (!IsRequestId(requestId)) return BadRequest("bad request id");
        }
        if (!Api::HasEffects(r)) return api.Reveal(api.Handle(r));
        std::string fingerprint =
            requestId.empty() ? std::string() : Fingerprint(r.Method, path, req.Body, r.ClientKey);
        return api.Reveal(storage.ApplyOnce(requestId, fingerprint, [&] { return api.Handle(r); }));
    }

    Reply AddressPage() {
        std::string address = settings.Address;
        // Uses the bound port, because settings.Port may be 0 for any free port.
        if (address.empty()) address = settings.Host + ":" + std::to_string(port);
        auto text = AddressPageText(address, settings.CipherPassword);
        if (!text) return TextReply(503, "address page not available");
        return TextReply(200, *text);
    }

    // Runs on a worker thread. The method check comes before the faults, so a refused method gets
    // the same answer whichever fault is on. Each way out logs one request line.
    FrontResponse Serve(const FrontRequest& req) {
        const auto start = Clock::now();
        const std::string method = Printable(req.Method);
        std::string logPath = Printable(req.Path);
        auto answer = [](const Reply& r) {
            FrontResponse out;
            out.Status = r.Status;
            out.ContentType = r.ContentType;
            out.Body = r.Body;
            if (r.RetryAfterSeconds > 0) out.Headers.emplace_back("Retry-After", std::to_string(r.RetryAfterSeconds));
            return out;
        };
        if (req.Method != "GET" && req.Method != "PUT") {
            const bool known = req.Method == "POST" || req.Method == "DELETE" || req.Method == "PATCH" ||
                               req.Method == "OPTIONS";
            Reply r = known ? TextReply(405, "method not allowed") : BadRequest("unknown method");
            LogLine(method + " " + logPath, r.Status, 0);
            return answer(r);
        }
        const Faults f = CurrentFaults();
        if (f.Drop) {
            LogLine(method + " " + logPath + " (connection dropped)", 0, 0);
            FrontResponse drop;
            drop.Drop = true;
            return drop;
        }
        Reply reply;
        using Problem = FrontRequest::Problem;
        // A forced status wins over garbage, and both win over a body problem; in none of these
        // cases does the request reach Route.
        if (f.Status != 0) {
            reply = TextReply(f.Status, "forced status " + std::to_string(f.Status));
        } else if (f.Garbage) {
            reply = TextReply(200, kGarbage);
        } else if (req.BodyProblem == Problem::TooLarge) {
            reply = TextReply(413, "request too large");
        } else if (req.BodyProblem == Problem::Multipart) {
            reply = BadRequest("multipart bodies are not accepted");
        } else if (req.BodyProblem == Problem::BadBody) {
            reply = BadRequest("could not read the request body");
        } else if (req.BodyProblem == Problem::BadFraming) {
            reply = BadRequest(req.ProblemText);
        } else {
            try {
                reply = Route(req, &logPath);
            } catch (const StorageUnavailable& e) {
                // The database is away or busy: say so plainly, and the game sends the packet again.
                if (settings.RequestLog) {
                    // The lock must end with this block, because LogLine takes the same mutex
                    // further down.
                    std::lock_guard lock(logMutex);
                    settings.RequestLog(std::string("storage unavailable: ") + e.what());
                }
                reply = TextReply(503, "storage unavailable");
                reply.RetryAfterSeconds = 1;
            } catch (const std::exception& e) {
                if (settings.RequestLog) {
                    std::lock_guard lock(logMutex);
                    settings.RequestLog(std::string("server error: ") + e.what());
                }
                reply = TextReply(500, "server error");
            }
        }
        // The worker does not wait out the delay, the front does, but the log counts it: 3 ms of
        // work with a DelaySeconds of 0.25 is logged as 253ms.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        ms += static_cast<int64_t>(f.DelaySeconds * 1000);
        LogLine(method + " " + logPath, reply.Status, ms);
        FrontResponse out = answer(reply);
        out.DelaySeconds = f.DelaySeconds;
        return out;
    }

    Storage& storage;
    const FileStore& files;
    // Must stay declared before api and front, which are built from it in declaration order.
    GameServerSettings settings;
    Api api;
    HttpFront front;
    std::string projectLower;
    int port = -1;
    std::thread thread;

    mutable std::mutex faultMutex;
    Faults faults;
    // Held around each call of RequestLog, so the callback is never entered by two workers at
    // once.
    std::mutex logMutex;
};

GameServer::GameServer(Storage& storage, const FileStore& files, GameServerSettings settings)
    : m_impl(std::make_unique<Impl>(storage, files, std::move(settings))) {}

// Joins the thread first; destroying a std::thread that is still joinable ends the process.
GameServer::~GameServer() { Stop(); }

int GameServer::Bind() {
    if (m_impl->port > 0) return m_impl->port;
    m_impl->port = m_impl->front.Bind();
    if (m_impl->port <= 0) m_impl->port = -1;
    return m_impl->port;
}

bool GameServer::Start() {
    if (Bind() < 0) return false;
    m_impl->thread = std::thread([this] { m_impl->front.Run(); });
    // Gives the loop about two seconds to come up, so a caller that gets true can connect at once.
    for (int i = 0; i < 2000 && !m_impl->front.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_impl->front.Running();
}

bool GameServer::Run() {
    if (Bind() < 0) return false;
    return m_impl->front.Run();
}

bool GameServer::Drain(double seconds) {
    m_impl->front.Drain(seconds);
    // Joining before DrainedAll is read means the loop has ended and its verdict is final.
    if (m_impl->thread.joinable()) m_impl->thread.join();
    return m_impl->front.DrainedAll();
}

void GameServer::Stop() {
    m_impl->front.Stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

int GameServer::Port() const { return m_impl->port; }

std::string GameServer::BaseUrl() const {
    return "http://" + m_impl->settings.Host + ":" + std::to_string(m_impl->port);
}

void GameServer::SetFaults(const Faults& faults) {
    std::lock_guard lock(m_impl->faultMutex);
    m_impl->faults = faults;
}

Faults GameServer::CurrentFaults() const { return m_impl->CurrentFaults(); }

} // namespace server
