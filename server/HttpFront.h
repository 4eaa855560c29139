#pragma once
// The server's own HTTP/1.1 front: one thread that accepts connections and
// reads each request whole (head, then a sized or chunked body) under
// deadlines and per-address caps, and a small pool of workers that answer
// complete requests. A connection that sends slowly or not at all costs a
// socket and a few bytes, never a worker, so it cannot hold up anybody else.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

/// One request as the front read it.
struct FrontRequest {
    /// "GET", "PUT", ... as sent; HEAD arrives as "GET" (its reply body is left out).
    std::string Method;
    /// The percent-decoded path, without the query.
    std::string Path;
    /// Query values, decoded, in the order they came.
    std::vector<std::pair<std::string, std::string>> Query;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    std::string RemoteAddress;

    /// Why the body was not read; the reply closes the connection.
    enum class Problem { None, TooLarge, Multipart, BadBody, BadFraming };
    Problem BodyProblem = Problem::None;
    /// What was wrong with the framing (BadFraming).
    std::string ProblemText;

    /// The first header of that name (letter case ignored), or nullptr.
    const std::string* Header(std::string_view name) const;
};

/// What goes back; `Drop` hangs up without a reply.
struct FrontResponse {
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::string Body;
    bool Drop = false;
    /// The reply leaves this much later, without holding a worker meanwhile.
    double DelaySeconds = 0;
    /// More header lines (name, value).
    std::vector<std::pair<std::string, std::string>> Headers;
};

struct HttpFrontSettings {
    std::string Host = "127.0.0.1";
    /// 0: any free port.
    int Port = 0;
    /// Workers that answer complete requests.
    int Workers = 16;
    /// A request's whole head must arrive within this time of its first byte.
    double HeaderSeconds = 5.0;
    /// A connection with no request under way is closed after this time.
    double IdleSeconds = 2.0;
    /// A request's body must arrive within this time of its head.
    double BodySeconds = 10.0;
    /// A reply must be taken by the caller within this time.
    double WriteSeconds = 10.0;
    /// Open connections per caller address, and in all; beyond them a connection is closed at once.
    int MaxConnectionsPerAddress = 32;
    int MaxConnections = 4096;
    size_t MaxBodyBytes = 64 * 1024;
    size_t MaxHeadBytes = 16 * 1024;
    /// Complete requests waiting for a worker; beyond this they get 503.
    size_t MaxQueued = 1024;
};

class HttpFront {
public:
    using Handler = std::function<FrontResponse(const FrontRequest&)>;

    HttpFront(HttpFrontSettings settings, Handler handler);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    /// Binds and listens; the port, or -1 when that failed.
    int Bind();
    /// Serves on this thread until Stop; false when it could not bind.
    bool Run();
    /// Makes Run return (from any thread); requests under way are answered or dropped.
    void Stop();
    bool Running() const;
    /// Asks Run to stop gracefully: it listens no more, answers the requests under way
    /// (replies then close their connections), closes idle connections, and returns once
    /// none is left or `seconds` have passed.
    void Drain(double seconds);
    bool Draining() const;
    /// After a drain: whether every request under way was answered in time.
    bool DrainedAll() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace server
