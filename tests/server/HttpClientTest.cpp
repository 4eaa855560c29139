// The game's HTTP client: what it sends, what it hands back, and how it ends
// exchanges that go wrong. The peer is the real game server, plus a small echo
// server for what only an echo can show (headers, transfer encoding, bytes).
#include "tests/server/ServerFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using platform::Http;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponse;
using servertest::Await;
using servertest::PumpUntil;

namespace {

// Shows a request back as the server saw it.
class EchoServer {
public:
    // The routes go in first, then the port is bound, and the listening thread starts last, so it
    // serves a finished route table and Url() has a real port as soon as the constructor returns.
    EchoServer() {
        m_http.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json o = nlohmann::json::object();
            // Request headers are a multimap; a name sent twice ends up with one value here, the
            // last one visited.
            for (const auto& [k, v] : req.headers) o[k] = v;
            res.set_content(o.dump(), "application/json");
        });
        m_http.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            std::string bytes;
            // One byte of each value from 0 to 255. The zero byte comes first, so code that treats
            // the body as a C string would see it as empty.
            for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
            res.set_content(bytes, "application/octet-stream");
        });
        m_http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 1 << 20 is 1,048,576 bytes, far above the 1000 bytes that ReplyLimitEndsTheExchange
            // allows.
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        });
        // Taking a ContentReader means the handler pulls the body itself, piece by piece; the
        // pieces are joined in arrival order whether the client sent a length or chunks.
        m_http.Put("/echo", [](const httplib::Request&, httplib::Response& res,
                               const httplib::ContentReader& reader) {
            std::string body;
            reader([&](const char* d, size_t n) {
                // The piece is given by pointer and length, so zero bytes inside it survive.
                // Returning true asks for the next piece; false would break off the read.
                body.append(d, n);
                return true;
            });
            res.set_content(body, "application/octet-stream");
        });
        m_http.Put("/echo-info", [](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
            size_t size = 0;
            reader([&](const char*, size_t n) {
                size += n;
                return true;
            });
            // get_header_value gives an empty string for a header that was not sent, so a test
            // that expects "" is checking for its absence.
            nlohmann::json o = {{"te", req.get_header_value("Transfer-Encoding")},
                                {"cl", req.get_header_value("Content-Length")},
                                {"ct", req.get_header_value("Content-Type")},
                                {"expect", req.get_header_value("Expect")},
                                {"size", size}};
            res.set_content(o.dump(), "application/json");
        });
        // The system picks the port, which lets runs side by side avoid each other. It has to be
        // known before the thread starts, because the thread listens on this binding.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // Up to 2000 naps of 1 ms, so that a test's first request finds the accept loop running.
        for (int i = 0; i < 2000 && !m_http.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The client is shut down before the server it talks to. The join has to come before the
    // members go: the thread runs inside m_http, and destroying a std::thread that is still
    // joinable ends the program.
    ~EchoServer() {
        Http::Shutdown();
        m_http.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_http;
    int m_port = -1;
    std::thread m_thread;
};

// A port with nobody listening: bound once, then released.
int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0, which asks bind for any free port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    // Replaces the 0 in the address with the port that bind really took; len goes in as the room
    // available and comes back as the size used.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket was bound but never listened on, so a later connection to this port finds nobody
    // to accept it.
    close(s);
    return ntohs(a.sin_port);
}

// Fills in the four fields the tests vary and leaves headers and reply limit at their defaults,
// for the test to set afterwards. Chunked matters for a PUT; the GET tests pass no body and leave
// it alone.
HttpRequest Request(HttpMethod m, std::string url, std::string body = {}, bool chunked = true) {
    HttpRequest r;
    r.Method = m;
    r.Url = std::move(url);
    r.Body = std::move(body);
    r.Chunked = chunked;
    return r;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class HttpClientTest : public servertest::ServerFixture {};

} // namespace

TEST_F(HttpClientTest, GetGivesStatusAndBody) {
    HttpResponse r = ApiGet("ping");
    EXPECT_EQ(r.Status, 200);
    EXPECT_TRUE(r.Ok()) << r.Error;
    // The answer is a UTC time such as 2023-11-14T22:13:20.123Z: 10 characters of date, the T, 12
    // of time and the Z make 24.
    EXPECT_EQ(r.Body.size(), 24u) << r.Body;
    EXPECT_FALSE(r.TimedOut);
    EXPECT_GE(r.Seconds, 0.0);
}

TEST_F(HttpClientTest, RequestHeadersArriveAsGiven) {
    EchoServer echo;
    HttpRequest r = Request(HttpMethod::Get, echo.Url("/headers"));
    // The first value has commas in it and must arrive as one value, not as three.
    r.Headers = {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}, {"X-Request-Id", "abcdefgh12345678"}};
    HttpResponse resp = Await(r);
    ASSERT_EQ(resp.Status, 200) << resp.Error;
    auto j = nlohmann::json::parse(resp.Body);
    // JSON keys are case-sensitive, so this lookup also shows that the header name kept its letter
    // case. A missing header gives "" and fails the comparison instead of throwing.
    EXPECT_EQ(j.value("Cache-Control", ""), "max-age=0, no-cache, no-store");
    EXPECT_EQ(j.value("Pragma", ""), "no-cache");
    EXPECT_EQ(j.value("X-Request-Id", ""), "abcdefgh12345678");
}

TEST_F(HttpClientTest, ChunkedPutArrivesWholeWithoutLength) {
    EchoServer echo;
    std::string body(200000, 'a');
    // Breaks up the run of equal letters: index 7 becomes 'h', 14 'o', 21 'v', 28 'c'. A piece
    // lost, doubled or out of place then shows up in the comparison, which a body of one letter
    // could hide.
    for (size_t i = 0; i < body.size(); i += 7) body[i] = static_cast<char>('a' + i % 26);
    HttpRequest r = Request(HttpMethod::Put, echo.Url("/echo"), body, true);
    r.Headers = {{"Content-Type", "application/json"}};
    HttpResponse resp = Await(r);
    ASSERT_EQ(resp.Status, 200) << resp.Error;
    EXPECT_EQ(resp.Body, body);
}

TEST_F(HttpClientTest, ChunkedPutSaysChunkedAndSkipsExpect) {
    EchoServer echo;
    HttpRequest r = Request(HttpMethod::Put, echo.Url("/echo-info"), std::string(5000, 'j'), true);
    r.Headers = {{"Content-Type", "application/json"}};
    HttpResponse resp = Await(r);
    ASSERT_EQ(resp.Status, 200) << resp.Error;
    auto j = nlohmann::json::parse(resp.Body);
    EXPECT_EQ(j["te"], "chunked");
    // No length may go along with chunked encoding, since the two would be competing statements of
    // where the body ends.
    EXPECT_EQ(j["cl"], "");
    EXPECT_EQ(j["ct"], "application/json");
    // With an Expect header the client would hold the body back for an interim answer from the
    // server, which costs time on each PUT.
    EXPECT_EQ(j["expect"], "");
    EXPECT_EQ(j["size"], 5000);
}

TEST_F(HttpClientTest, PlainPutSendsItsLength) {
    EchoServer echo;
    HttpResponse resp = Await(Request(HttpMethod::Put, echo.Url("/echo-info"), "12345", false));
    ASSERT_EQ(resp.Status, 200) << resp.Error;
    auto j = nlohmann::json::parse(resp.Body);
    EXPECT_EQ(j["te"], "");
    // Header values are texts, hence "5" here, while size is the number of bytes the handler
    // counted itself.
    EXPECT_EQ(j["cl"], "5");
    EXPECT_EQ(j["size"], 5);
}

TEST_F(HttpClientTest, PutWithLengthWhenNotChunked) {
    EchoServer echo;
    HttpResponse resp = Await(Request(HttpMethod::Put, echo.Url("/echo"), "plain body", false));
    ASSERT_EQ(resp.Status, 200) << resp.Error;
    EXPECT_EQ(resp.Body, "plain body");
}

TEST_F(HttpClientTest, EmptyPutBody) {
    EchoServer echo;
    // Chunked with nothing to send is just the closing chunk of size zero. The exchange must still
    // end with a 200 instead of waiting for data.
    HttpResponse resp = Await(Request(HttpMethod::Put, echo.Url("/echo"), "", true));
    ASSERT_EQ(resp.Status, 200) << resp.Error;
    EXPECT_EQ(resp.Body, "");
}

TEST_F(HttpClientTest, BinaryBodiesPassUnchanged) {
    EchoServer echo;
    HttpResponse resp = Await(Request(HttpMethod::Get, echo.Url("/bytes")));
    ASSERT_EQ(resp.Status, 200);
    ASSERT_EQ(resp.Body.size(), 256u);
    // char may be signed, and then byte 200 would compare as -56; the cast brings it back to 0 to
    // 255.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(static_cast<unsigned char>(resp.Body[static_cast<size_t>(i)]), i);

    std::string bytes;
    // The same values in descending order, so the upload ends with the zero byte where the
    // download began with it.
    for (int i = 255; i >= 0; --i) bytes.push_back(static_cast<char>(i));
    HttpResponse back = Await(Request(HttpMethod::Put, echo.Url("/echo"), bytes, true));
    EXPECT_EQ(back.Body, bytes);
}

TEST_F(HttpClientTest, ReplyLimitEndsTheExchange) {
    EchoServer echo;
    HttpRequest r = Request(HttpMethod::Get, echo.Url("/big"));
    r.MaxReplyBytes = 1000;
    HttpResponse resp = Await(r);
    // Going over the limit discards the 200 and the bytes already received, so a caller cannot
    // mistake a cut-off reply for a whole one.
    EXPECT_EQ(resp.Status, 0);
    EXPECT_FALSE(resp.Ok());
    EXPECT_TRUE(resp.Body.empty());
}

TEST_F(HttpClientTest, ErrorStatusKeepsStatusBodyAndStatusLine) {
    server::Faults f;
    f.Status = 500;
    m_server->SetFaults(f);
    HttpResponse r = ApiGet("ping");
    EXPECT_EQ(r.Status, 500);
    EXPECT_FALSE(r.Ok());
    // For an error status Error holds the server's status line, while Status and Body stay filled;
    // only exchanges without an answer have status 0.
    EXPECT_EQ(r.Error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(r.Body, "forced status 500");
}

TEST_F(HttpClientTest, NotFoundIsAnError) {
    HttpResponse r = Get(Url("/nothing/here"));
    EXPECT_EQ(r.Status, 404);
    EXPECT_EQ(r.Error, "HTTP/1.1 404 Not Found");
}

TEST_F(HttpClientTest, ServerDownCompletesWithErrorAndNoStatus) {
    std::string url = "http://127.0.0.1:" + std::to_string(FreePort()) + "/api/airfight/ping?p=80";
    // Counts deliveries over three exchanges to the same dead port, so one that is lost or
    // delivered twice changes the total.
    int calls = 0;
    HttpResponse resp;
    for (int i = 0; i < 3; ++i)
        Http::Get(url, [&](const HttpResponse& r) {
            resp = r;
            ++calls;
        });
    ASSERT_TRUE(PumpUntil([&] { return calls == 3; }));
    EXPECT_EQ(resp.Status, 0);
    EXPECT_FALSE(resp.Ok());
    EXPECT_FALSE(resp.Error.empty());
    EXPECT_TRUE(resp.Body.empty());
    // One more pump after all three are done: a finished exchange left in the client's list would
    // call back again here and make the count 4.
    Http::Pump();
    EXPECT_EQ(calls, 3) << "each exchange completes exactly once";
}

TEST_F(HttpClientTest, DelayLongerThanTheTimeOutEndsWithTimeOut) {
    server::Faults f;
    // The server waits 2.0 s and the client gives up after 0.4 s. The upper bound of 1.5 s lies
    // below the server's delay, so passing it proves that the client ended the wait; the lower
    // bound of 0.35 s leaves a little room for timer rounding.
    f.DelaySeconds = 2.0;
    m_server->SetFaults(f);
    auto start = std::chrono::steady_clock::now();
    HttpResponse r = Get(ApiUrl("ping"), {}, 0.4);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.TimedOut);
    EXPECT_EQ(r.Status, 0);
    EXPECT_FALSE(r.Ok());
    EXPECT_LT(took, 1.5);
    EXPECT_GE(took, 0.35);
}

TEST_F(HttpClientTest, DelayWithinTheTimeOutStillAnswers) {
    server::Faults f;
    f.DelaySeconds = 0.3;
    m_server->SetFaults(f);
    HttpResponse r = Get(ApiUrl("ping"), {}, 3.0);
    EXPECT_EQ(r.Status, 200) << r.Error;
    // Seconds includes the server's 0.3 s of waiting; 0.25 leaves room for rounding.
    EXPECT_GE(r.Seconds, 0.25);
}

TEST_F(HttpClientTest, DroppedConnectionCompletesWithError) {
    server::Faults f;
    f.Drop = true;
    m_server->SetFaults(f);
    HttpResponse g = ApiGet("ping");
    EXPECT_EQ(g.Status, 0);
    EXPECT_FALSE(g.Ok());
    HttpResponse p = ApiPut("client", "{}");
    EXPECT_EQ(p.Status, 0);
    EXPECT_FALSE(p.Ok());
    // A default Faults has the switches off, so the next request shows that dropping connections
    // left the server itself running.
    m_server->SetFaults({});
    EXPECT_EQ(ApiGet("ping").Status, 200) << "the server serves again once the switch is off";
}

TEST_F(HttpClientTest, GarbageBodyIsHandedOverAsItCame) {
    server::Faults f;
    f.Garbage = true;
    m_server->SetFaults(f);
    HttpResponse r = ApiGet("client_id/abc");
    EXPECT_EQ(r.Status, 200);
    // Ok() judges the exchange, not the content: a 200 with an unreadable body counts as success,
    // and callers have to check the body themselves.
    EXPECT_TRUE(r.Ok());
    // With exceptions turned off, parse marks bad text as discarded instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(r.Body, nullptr, false).is_discarded());
}

TEST_F(HttpClientTest, CallbacksRunOnlyFromPumpOnTheCallingThread) {
    bool done = false;
    std::thread::id where;
    Http::Get(ApiUrl("ping"), [&](const HttpResponse&) {
        done = true;
        where = std::this_thread::get_id();
    });
    // Long enough for a loopback reply to have arrived, so done staying false means that delivery
    // waits for a pump, not for the network.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "nothing is delivered between pumps";
    // An exchange counts as pending until its callback has run, even if the reply is already in.
    EXPECT_EQ(Http::Pending(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(Http::Pending(), 0u);
}

TEST_F(HttpClientTest, FailureToStartIsDeliveredByPumpToo) {
    bool done = false;
    HttpResponse resp;
    Http::Get("ftp://127.0.0.1/file", [&](const HttpResponse& r) {
        resp = r;
        done = true;
    });
    // The scheme is refused at once, yet the callback does not run inside Get. Callers can
    // therefore finish their own setup after Get returns, whichever way the request fails.
    EXPECT_FALSE(done);
    Http::Pump();
    EXPECT_TRUE(done);
    EXPECT_EQ(resp.Status, 0);
    EXPECT_FALSE(resp.Error.empty());
}

TEST_F(HttpClientTest, HttpsIsOffUntilTheSettingsAllowIt) {
    EXPECT_FALSE(Http::AllowHttps());
    bool done = false;
    HttpResponse resp;
    Http::Get("https://127.0.0.1:1/", [&](const HttpResponse& r) {
        resp = r;
        done = true;
    });
    // One pump is enough, because the refusal needs no network traffic.
    Http::Pump();
    ASSERT_TRUE(done);
    EXPECT_EQ(resp.Error, "https is not enabled");

    // Allowed, a plain-HTTP server on the other end fails the TLS handshake: an error, never a crash.
    Http::SetAllowHttps(true);
    HttpResponse tls = Get("https://127.0.0.1:" + std::to_string(m_server->Port()) + "/api/airfight/ping?p=80", {}, 3.0);
    // The switch is static and outlives this test, so it goes back before the checks; otherwise
    // later tests would start with https allowed.
    Http::SetAllowHttps(false);
    EXPECT_EQ(tls.Status, 0);
    EXPECT_FALSE(tls.Ok());
}

TEST_F(HttpClientTest, HeadersThatWouldBreakTheRequestAreRefused) {
    HttpRequest r = Request(HttpMethod::Get, ApiUrl("ping"));
    // The line break inside the value would end this header and start a second one. The client
    // refuses the whole request, with status 0, instead of sending a trimmed value.
    r.Headers = {{"X-Evil", "a\r\nX-Injected: 1"}};
    HttpResponse resp = Await(r);
    EXPECT_EQ(resp.Status, 0);
    EXPECT_EQ(resp.Error, "Bad request header");
}

TEST_F(HttpClientTest, CancelledExchangeNeverCallsBack) {
    server::Faults f;
    f.DelaySeconds = 0.3;
    m_server->SetFaults(f);
    bool called = false;
    Http::RequestId id = Http::Get(ApiUrl("ping"), [&](const HttpResponse&) { called = true; });
    EXPECT_TRUE(Http::Cancel(id));
    // The first call already removed the exchange, so its id no longer stands for anything.
    EXPECT_FALSE(Http::Cancel(id));
    bool other = false;
    // Sent after the cancelled request and held up by the same 0.3 s, so once this one has
    // answered, the first would have had its chance to call back.
    Http::Get(ApiUrl("ping"), [&](const HttpResponse&) { other = true; });
    ASSERT_TRUE(PumpUntil([&] { return other; }));
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    int step = 0;
    Http::Get(ApiUrl("ping"), [&](const HttpResponse& a) {
        EXPECT_EQ(a.Status, 200);
        step = 1;
        // The new exchange is added while Pump is delivering, so Pump has to cope with its list
        // growing under it.
        Http::Get(ApiUrl("config"), [&](const HttpResponse& b) {
            EXPECT_EQ(b.Status, 200);
            step = 2;
        });
    });
    ASSERT_TRUE(PumpUntil([&] { return step == 2; }));
}

TEST_F(HttpClientTest, ThrowingCallbackDoesNotStopOtherDeliveries) {
    int delivered = 0;
    Http::Get(ApiUrl("ping"), [&](const HttpResponse&) {
        // Counted before the throw, so a total of 2 means that both callbacks ran and that the
        // exception did not escape from the pump into the test.
        ++delivered;
        throw std::runtime_error("handler bug");
    });
    Http::Get(ApiUrl("ping"), [&](const HttpResponse&) { ++delivered; });
    ASSERT_TRUE(PumpUntil([&] { return delivered == 2; }));
}

TEST_F(HttpClientTest, ManyExchangesAtOnceAllComplete) {
    // A plain int is enough for 100 exchanges in flight, since callbacks run on the thread that
    // pumps.
    int done = 0;
    for (int i = 0; i < 100; ++i)
        Http::Get(ApiUrl("ping"), [&](const HttpResponse& r) {
            EXPECT_EQ(r.Status, 200);
            ++done;
        });
    ASSERT_TRUE(PumpUntil([&] { return done == 100; }));
}

TEST(HttpEncodeTest, PathSegmentsKeepOnlyUnreservedCharacters) {
    EXPECT_EQ(Http::EncodePathSegment("abcXYZ019-._~"), "abcXYZ019-._~");
    // A space becomes %20, not a plus sign, and a slash becomes %2F, so a value with slashes stays
    // one path segment. The percent sign is encoded too, or decoding would be ambiguous.
    EXPECT_EQ(Http::EncodePathSegment("a b/c?d&e=f#g%"), "a%20b%2Fc%3Fd%26e%3Df%23g%25");
    // Encoding goes byte by byte: the two UTF-8 bytes of one letter give two escapes.
    EXPECT_EQ(Http::EncodePathSegment("\xc3\xbc"), "%C3%BC");
    // The explicit length of 2 is needed, because a string made from the bare literal would stop
    // at the zero byte and be empty.
    EXPECT_EQ(Http::EncodePathSegment(std::string("\0\x7f", 2)), "%00%7F");
    EXPECT_EQ(Http::EncodePathSegment(""), "");
    EXPECT_EQ(Http::EncodeQueryValue("x=1&y"), "x%3D1%26y");
}
