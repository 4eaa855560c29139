#include "server/GameServer.h"

#include "server/AddressPage.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// Every path, control characters included ('.' stops at a line break), so our own checks see them all.
constexpr const char* kAnyPath = R"([\s\S]*)";

constexpr const char* kGarbage = "<<\x01 not json, not cipher text \xff>>";

// A request id: what the game puts in the header, the same on every re-send.
bool IsRequestId(std::string_view id) {
    if (id.size() < 8 || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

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

// What a repeat of a request id must match: method, path and body, hashed so
// no credential from a path is kept in the record.
std::string Fingerprint(std::string_view method, std::string_view path, std::string_view body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    EVP_DigestUpdate(ctx, method.data(), method.size());
    EVP_DigestUpdate(ctx, "\n", 1);
    EVP_DigestUpdate(ctx, path.data(), path.size());
    EVP_DigestUpdate(ctx, "\n", 1);
    EVP_DigestUpdate(ctx, body.data(), body.size());
    EVP_DigestFinal_ex(ctx, digest, &len);
    EVP_MD_CTX_free(ctx);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::string Printable(std::string_view s) {
    std::string out(s.substr(0, 160));
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    return out;
}

// Hangs up on the caller of `req` without a reply: finds the connection's socket
// by its two ends and shuts it down. httplib then fails to write and closes it.
void DropConnection(const httplib::Request& req) {
    auto endText = [](const sockaddr_storage& a, int* port) {
        char text[INET6_ADDRSTRLEN] = {};
        if (a.ss_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            *port = ntohs(in->sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a);
            inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            *port = ntohs(in6->sin6_port);
        }
        return std::string(text);
    };
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        const std::string name = entry.path().filename().string();
        auto [p, err] = std::from_chars(name.data(), name.data() + name.size(), fd);
        if (err != std::errc() || fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        int localPort = -1, peerPort = -1;
        std::string localAddr = endText(local, &localPort);
        std::string peerAddr = endText(peer, &peerPort);
        if (localPort == req.local_port && peerPort == req.remote_port && peerAddr == req.remote_addr &&
            localAddr == req.local_addr) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

} // namespace

// httplib listens with a backlog of 5: a burst of connections beyond that
// loses its SYNs and waits a second for the retry. Listening again on the same
// socket raises the backlog.
class ListeningServer final : public httplib::Server {
public:
    void RaiseBacklog(int backlog) {
        if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, backlog);
    }
};

struct GameServer::Impl {
    Impl(Storage& storage, const FileStore& files, GameServerSettings s)
        : storage(storage), files(files), settings(std::move(s)), api(storage, files, settings.Api) {
        faults = settings.InitialFaults;
        projectLower = Lower(settings.Project);
    }

    Faults CurrentFaults() {
        std::lock_guard lock(faultMutex);
        return faults;
    }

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

    // Sleeps for the delay switch, but wakes at once when the server stops.
    void Delay(double seconds) {
        if (seconds <= 0) return;
        std::unique_lock lock(stopMutex);
        stopCv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping; });
    }

    Reply Route(const httplib::Request& req, const std::string& body, std::string* logPath) {
        const std::string& path = req.path;
        *logPath = Printable(path);
        if (req.method == "GET" && Lower(path) == "/games/" + projectLower + ".php") return AddressPage();
        if (req.method == "GET" && path == "/country") {
            nlohmann::json o = {{"countryCode", settings.Country}};
            return JsonReply(o.dump());
        }
        std::vector<std::string> parts = SplitPath(path);
        // "", "api", project, action, ...
        if (parts.size() < 4 || !parts[0].empty() || parts[1] != "api" || Lower(parts[2]) != projectLower)
            return TextReply(404, "not found");

        ApiRequest r;
        r.Method = req.method;
        r.Path.assign(parts.begin() + 3, parts.end());
        for (const auto& [k, v] : req.params) r.Query.emplace_back(k, v);
        r.Body = body;
        r.Address = req.remote_addr;
        *logPath = "/api/" + Printable(parts[2]) + "/" + Api::LogPath(r);

        std::string requestId;
        if (req.has_header(kRequestIdHeader)) {
            requestId = req.get_header_value(kRequestIdHeader);
            if (!IsRequestId(requestId)) return BadRequest("bad request id");
        }
        if (!Api::HasEffects(r)) return api.Handle(r);
        std::string fingerprint = requestId.empty() ? std::string() : Fingerprint(r.Method, path, body);
        return storage.ApplyOnce(requestId, fingerprint, [&] { return api.Handle(r); });
    }

    Reply AddressPage() {
        std::string address = settings.Address;
        if (address.empty()) address = settings.Host + ":" + std::to_string(port);
        auto text = AddressPageText(address, settings.CipherPassword);
        if (!text) return TextReply(503, "address page not available");
        return TextReply(200, *text);
    }

    enum class Body { None, Read, TooLarge, Multipart, Failed };

    void Serve(const httplib::Request& req, httplib::Response& res, const std::string* body, Body state) {
        const auto start = Clock::now();
        const Faults f = CurrentFaults();
        Reply reply;
        std::string logPath = Printable(req.path);
        if (f.Drop) {
            DropConnection(req);
            LogLine(req.method + " " + logPath + " (connection dropped)", 0, 0);
            return;
        }
        if (f.Status != 0) {
            reply = TextReply(f.Status, "forced status " + std::to_string(f.Status));
        } else if (f.Garbage) {
            reply = TextReply(200, kGarbage);
        } else if (state == Body::TooLarge) {
            reply = TextReply(413, "request too large");
        } else if (state == Body::Multipart) {
            reply = BadRequest("multipart bodies are not accepted");
        } else if (state == Body::Failed) {
            reply = BadRequest("could not read the request body");
        } else {
            try {
                reply = Route(req, body ? *body : std::string(), &logPath);
            } catch (const std::exception& e) {
                if (settings.RequestLog) {
                    std::lock_guard lock(logMutex);
                    settings.RequestLog(std::string("server error: ") + e.what());
                }
                reply = TextReply(500, "server error");
            }
        }
        Delay(f.DelaySeconds);
        res.status = reply.Status;
        res.set_content(reply.Body, reply.ContentType);
        // The rest of a body that was not read must not be taken for the next request.
        if (state == Body::TooLarge || state == Body::Multipart || state == Body::Failed)
            res.set_header("Connection", "close");
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        LogLine(req.method + " " + logPath, reply.Status, ms);
    }

    void Setup() {
        const int threads = std::max(4, settings.Threads);
        http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        http.set_payload_max_length(settings.MaxBodyBytes);
        http.set_keep_alive_max_count(10000);
        http.set_keep_alive_timeout(std::max(1, settings.KeepAliveSeconds));
        http.set_read_timeout(10, 0);
        http.set_write_timeout(10, 0);
        http.set_tcp_nodelay(true);
        http.Get(kAnyPath, [this](const httplib::Request& req, httplib::Response& res) {
            Serve(req, res, nullptr, Body::None);
        });
        http.Put(kAnyPath, [this](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) {
            std::string body;
            bool tooLarge = false;
            Body state = Body::Read;
            if (req.is_multipart_form_data()) {
                state = Body::Multipart;
            } else {
                // Chunked bodies carry no length up front, so the limit is kept here as they arrive.
                bool ok = reader([&](const char* data, size_t len) {
                    if (body.size() + len > settings.MaxBodyBytes) {
                        tooLarge = true;
                        return false;
                    }
                    body.append(data, len);
                    return true;
                });
                if (tooLarge || (!ok && res.status == 413)) state = Body::TooLarge;
                else if (!ok) state = Body::Failed;
            }
            Serve(req, res, &body, state);
        });
        auto notAllowed = [this](const httplib::Request& req, httplib::Response& res) {
            res.status = 405;
            res.set_content("method not allowed", "text/plain; charset=utf-8");
            LogLine(req.method + " " + Printable(req.path), 405, 0);
        };
        http.Post(kAnyPath, notAllowed);
        http.Delete(kAnyPath, notAllowed);
        http.Patch(kAnyPath, notAllowed);
        http.Options(kAnyPath, notAllowed);
        http.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content("server error", "text/plain; charset=utf-8");
            LogLine(req.method + " " + Printable(req.path), 500, 0);
        });
    }

    Storage& storage;
    const FileStore& files;
    GameServerSettings settings;
    Api api;
    ListeningServer http;
    std::string projectLower;
    int port = -1;
    std::thread thread;

    mutable std::mutex faultMutex;
    Faults faults;
    std::mutex logMutex;
    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;
};

GameServer::GameServer(Storage& storage, const FileStore& files, GameServerSettings settings)
    : m_impl(std::make_unique<Impl>(storage, files, std::move(settings))) {
    m_impl->Setup();
}

GameServer::~GameServer() { Stop(); }

int GameServer::Bind() {
    if (m_impl->port > 0) return m_impl->port;
    const auto& s = m_impl->settings;
    if (s.Port == 0) {
        m_impl->port = m_impl->http.bind_to_any_port(s.Host);
    } else {
        m_impl->port = m_impl->http.bind_to_port(s.Host, s.Port) ? s.Port : -1;
    }
    if (m_impl->port <= 0) m_impl->port = -1;
    else m_impl->http.RaiseBacklog(1024);
    return m_impl->port;
}

bool GameServer::Start() {
    if (Bind() < 0) return false;
    m_impl->thread = std::thread([this] { m_impl->http.listen_after_bind(); });
    // Stop() only reaches a server that is already listening.
    for (int i = 0; i < 2000 && !m_impl->http.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_impl->http.is_running();
}

bool GameServer::Run() {
    if (Bind() < 0) return false;
    return m_impl->http.listen_after_bind();
}

void GameServer::Stop() {
    {
        std::lock_guard lock(m_impl->stopMutex);
        m_impl->stopping = true;
    }
    m_impl->stopCv.notify_all();
    m_impl->http.stop();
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
