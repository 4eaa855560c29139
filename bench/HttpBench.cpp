// Round trip of one request through the game's HTTP client against the
// reference server on loopback, next to plain blocking libcurl (one easy
// handle, kept-open connection) making the same requests in the same run.
//
//   HttpOurClient_Ping / HttpCurlEasy_Ping        GET ping
//   HttpOurClient_Update / HttpCurlEasy_Update    chunked PUT of three profile keys
//
// Our client is pumped as a headless loop would: Wait (poll) then Pump.
#include "platform/http/Http.h"
#include "server/FileStore.h"
#include "server/GameServer.h"
#include "server/SqliteStorage.h"

#include "engine/Log.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// One server for the whole run, with one player record to update.
struct BenchServer {
    BenchServer() {
        engine::Log::SetPrint(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "airfight-http-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
        std::filesystem::create_directories(dir + "/files");
        storage = std::make_unique<server::SqliteStorage>(dir + "/records.db");
        files = std::make_unique<server::FileStore>(dir + "/files");
        server::GameServerSettings s;
        s.Threads = 16;
        gameServer = std::make_unique<server::GameServer>(*storage, *files, s);
        gameServer->Start();
        base = gameServer->BaseUrl() + "/api/airfight/";
        clientId = storage->CreateClient({}, [](int64_t) { return std::string("aaaaaaa-123456"); }).Id;
    }
    ~BenchServer() {
        platform::Http::Shutdown();
        gameServer->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<server::SqliteStorage> storage;
    std::unique_ptr<server::FileStore> files;
    std::unique_ptr<server::GameServer> gameServer;
    std::string base;
    std::string clientId;
};

BenchServer& Server() {
    static BenchServer s;
    return s;
}

std::string PingUrl() { return Server().base + "ping?p=80"; }
std::string UpdateUrl() { return Server().base + "client_id/" + Server().clientId + "?p=80"; }
std::string UpdateBody(int64_t i) { return nlohmann::json{{"gold", i % 1000}, {"xp", i % 5000}, {"trophy", i % 300}}.dump(); }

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
    r.Url = PingUrl();
    r.Headers = {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}};
    for (auto _ : state) RoundTrip(state, r);
}

void HttpOurClient_Update(benchmark::State& state) {
    platform::HttpRequest r;
    r.Method = platform::HttpMethod::Put;
    r.Url = UpdateUrl();
    r.Chunked = true;
    r.Headers = {{"Content-Type", "application/json"}};
    int64_t i = 0;
    for (auto _ : state) {
        r.Body = UpdateBody(++i);
        RoundTrip(state, r);
    }
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

struct EasyBody {
    std::string text;
    size_t pos = 0;
};

size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
    auto* b = static_cast<EasyBody*>(user);
    size_t n = std::min(size * count, b->text.size() - b->pos);
    std::memcpy(buffer, b->text.data() + b->pos, n);
    b->pos += n;
    return n;
}

void HttpCurlEasy_Ping(benchmark::State& state) {
    (void)Server();
    CURL* e = curl_easy_init();
    std::string url = PingUrl();
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: max-age=0, no-cache, no-store");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
    for (auto _ : state) {
        long status = 0;
        if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError("request failed");
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) state.SkipWithError("request failed");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(e);
}

void HttpCurlEasy_Update(benchmark::State& state) {
    (void)Server();
    CURL* e = curl_easy_init();
    std::string url = UpdateUrl();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &ReadBody);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
    EasyBody body;
    curl_easy_setopt(e, CURLOPT_READDATA, &body);
    int64_t i = 0;
    for (auto _ : state) {
        body.text = UpdateBody(++i);
        body.pos = 0;
        long status = 0;
        if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError("request failed");
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) state.SkipWithError("request failed");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(e);
}

} // namespace

BENCHMARK(HttpCurlEasy_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpOurClient_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpCurlEasy_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(HttpOurClient_Update)->Unit(benchmark::kMicrosecond);
