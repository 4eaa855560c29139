#pragma once
// The game's HTTP client: GET and PUT over libcurl's multi interface. Sending
// never blocks; every exchange ends with exactly one callback, delivered from
// Pump() on the thread that sends (the main thread), so game code never sees
// another thread. Nothing here includes curl.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Put };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// One exchange to send.
struct HttpRequest {
    HttpMethod Method = HttpMethod::Get;
    std::string Url;
    /// Extra request headers, sent in this order.
    HttpHeaders Headers;
    /// Body of a PUT: text or bytes, sent as they are.
    std::string Body;
    /// PUT only: send the body with "Transfer-Encoding: chunked" instead of a length.
    bool Chunked = false;
    /// Limit for the whole exchange, connecting included.
    double TimeoutSeconds = 10.0;
    /// Replies longer than this end the exchange with an error.
    size_t MaxReplyBytes = size_t{64} << 20;
};

/// How one exchange ended: the one result type of every request the game makes,
/// delivered once, on the main thread, by the frame pump.
struct HttpResult {
    /// The HTTP status; 0 when no response arrived (no server, time-out, dropped connection).
    int Status = 0;
    /// The reply bytes; kept for error statuses too (servers put their reason there).
    std::string Body;
    /// Empty on success. A transport failure gives libcurl's text; a status of 400
    /// or above gives the status line ("HTTP/1.1 500 Internal Server Error").
    std::string Error;
    /// The exchange ran into its time-out.
    bool TimedOut = false;
    /// Seconds from Send to the end of the exchange.
    double Seconds = 0.0;

    bool Ok() const { return Error.empty(); }
};
/// The older name of the same type.
using HttpResponse = HttpResult;

/// The process-wide client. Use it from one thread only (the main thread).
class Http {
public:
    using Callback = std::function<void(const HttpResult&)>;
    /// Names one exchange for Cancel; never 0.
    using RequestId = uint64_t;

    /// Starts an exchange; `callback` runs once, from a later Pump(). A request
    /// that cannot start (bad URL, a scheme that is not allowed) also completes there.
    static RequestId Send(HttpRequest request, Callback callback);
    /// GET `url` with the given headers and time-out.
    static RequestId Get(std::string url, Callback callback, double timeoutSeconds = 10.0,
                         HttpHeaders headers = {});
    /// PUT `body` to `url` in chunked transfer, as the game's requests do.
    static RequestId Put(std::string url, std::string body, Callback callback, double timeoutSeconds = 10.0,
                         HttpHeaders headers = {}, bool chunked = true);

    /// Forgets an exchange that has not completed; its callback never runs. False when unknown.
    static bool Cancel(RequestId id);
    /// Forgets every pending exchange without calling back.
    static void CancelAll();

    /// Once per frame: moves every transfer on without waiting, then delivers
    /// the completions in the order they finished. Callbacks may send again.
    static void Pump();
    /// For loops with nothing else to do (headless tools, tests): sleeps until a
    /// transfer has something to do or `maxMilliseconds` pass. The game never calls it.
    static void Wait(int maxMilliseconds);
    /// Exchanges started and not yet delivered.
    static size_t Pending();

    /// https is off unless the game's settings turn it on; certificates are then
    /// checked as libcurl does by default.
    static void SetAllowHttps(bool allow);
    static bool AllowHttps();

    /// Cancels everything and releases libcurl (tests, the end of the app).
    static void Shutdown();

    /// Percent-encodes one URL path segment: everything but A-Z a-z 0-9 - . _ ~ becomes %XX.
    static std::string EncodePathSegment(std::string_view text);
    /// The same encoding for a query value.
    static std::string EncodeQueryValue(std::string_view text) { return EncodePathSegment(text); }
};

} // namespace platform
