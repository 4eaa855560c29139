// Round trip of one request through the game's HTTP client against the
// reference server on loopback, next to plain blocking libcurl (one easy
// handle, kept-open connection) making the same requests in the same run.
//
//   HttpOurClient_Ping / HttpCurlEasy_Ping        GET ping
//   HttpOurClient_Update / HttpCurlEasy_Update    chunked PUT of three profile keys
//
// Our client is pumped as a headless loop would: Wait (poll) then Pump.
#include "bench/LoopbackServer.h"
#include "platform/http/Http.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

namespace {

// One server for the whole run, with one player record to update.
struct BenchServer : bench::LoopbackServer {
    BenchServer() : LoopbackServer("http-bench", 16, 1) {}
    ~BenchServer() { platform::Http::Shutdown(); }
};

BenchServer& Server() {
    static BenchServer s;
    return s;
}

void RoundTrip(benchmark::State& state, const platform::HttpRequest& request) {
    bool done = false;
    int status = 0;
    platform::Http::Send(request, [&](const platform::HttpResponse& r) {
        status = r.Status;
        done = true;
    });
    while (!done) {
        platform::Http::Wait(5);
        platform::Http::Pump();
    }
    if (status != 200) state.SkipWithError("request failed");
}

void HttpOurClient_Ping(benchmark::State& state) {
    platform::HttpRequest r;
    r.Url = Server().PingUrl();
    r.Headers = {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}};
    for (auto _ : state) RoundTrip(state, r);
}

void HttpOurClient_Update(benchmark::State& state) {
    platform::HttpRequest r;
    r.Method = platform::HttpMethod::Put;
    r.Url = Server().UpdateUrl();
    r.Chunked = true;
    r.Headers = {{"Content-Type", "application/json"}};
    int64_t i = 0;
    for (auto _ : state) {
        r.Body = bench::UpdateBody(++i);
        RoundTrip(state, r);
    }
}

void HttpCurlEasy_Ping(benchmark::State& state) { bench::CurlEasyPing(state, Server().PingUrl()); }

void HttpCurlEasy_Update(benchmark::State& state) {
    bench::UploadBody body;
    CURL* e = bench::EasyHandle(Server().UpdateUrl(), &body);
    curl_slist* headers = bench::UpdateHeaders();
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    int64_t i = 0;
    for (auto _ : state) {
        body.text = bench::UpdateBody(++i);
        body.pos = 0;
        if (!bench::PerformOk(e)) state.SkipWithError("request failed");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(e);
}

} // namespace

BENCHMARK(HttpCurlEasy_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpOurClient_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpCurlEasy_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpOurClient_Update)->Unit(benchmark::kMicrosecond);
