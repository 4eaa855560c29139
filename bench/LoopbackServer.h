#pragma once
// What the network benchmarks share: the reference server running in-process
// on loopback with a few player records, and the blocking-libcurl plumbing of
// the reference measurements.
#include "engine/Log.h"
#include "server/FileStore.h"
#include "server/GameServer.h"
#include "server/SqliteStorage.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench {

/// The server with `records` player records, its files and records in a temporary folder.
struct LoopbackServer {
    LoopbackServer(const std::string& name, int threads, int records) {
        engine::Log::SetPrint(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / ("airfight-" + name + "-XXXXXX")).string();
        dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
        std::filesystem::create_directories(dir + "/files");
        storage = std::make_unique<server::SqliteStorage>(dir + "/records.db");
        files = std::make_unique<server::FileStore>(dir + "/files");
        server::GameServerSettings s;
        s.Threads = threads;
        gameServer = std::make_unique<server::GameServer>(*storage, *files, s);
        gameServer->Start();
        base = gameServer->BaseUrl() + "/api/airfight/";
        for (int i = 0; i < records; ++i)
            ids.push_back(storage->CreateClient({}, [](int64_t) { return std::string("aaaaaaa-123456"); }).Id);
    }
    ~LoopbackServer() {
        gameServer->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string PingUrl() const { return base + "ping?p=80"; }
    std::string UpdateUrl(size_t record = 0) const { return base + "client_id/" + ids.at(record) + "?p=80"; }

    std::string dir;
    std::unique_ptr<server::SqliteStorage> storage;
    std::unique_ptr<server::FileStore> files;
    std::unique_ptr<server::GameServer> gameServer;
    std::string base;
    std::vector<std::string> ids;
};

/// The body of the profile update every benchmark sends: three keys.
inline std::string UpdateBody(int64_t i) {
    return nlohmann::json{{"gold", i % 1000}, {"xp", i % 5000}, {"trophy", i % 300}}.dump();
}

inline size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

/// A request body libcurl reads from.
struct UploadBody {
    std::string text;
    size_t pos = 0;
};

inline size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
    auto* b = static_cast<UploadBody*>(user);
    size_t n = std::min(size * count, b->text.size() - b->pos);
    std::memcpy(buffer, b->text.data() + b->pos, n);
    b->pos += n;
    return n;
}

/// A blocking easy handle for `url` that throws its reply away; with `body`, a PUT reading it.
inline CURL* EasyHandle(const std::string& url, UploadBody* body = nullptr) {
    CURL* e = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
    if (body) {
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, &ReadBody);
        curl_easy_setopt(e, CURLOPT_READDATA, body);
    }
    return e;
}

/// The headers of a chunked JSON PUT, with a request id when one is given.
inline curl_slist* UpdateHeaders(const std::string& requestId = {}) {
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
    headers = curl_slist_append(headers, "Expect:");
    if (!requestId.empty()) headers = curl_slist_append(headers, ("X-Request-Id: " + requestId).c_str());
    return headers;
}

/// The headers of the game's GET requests.
inline curl_slist* GetHeaders() {
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: max-age=0, no-cache, no-store");
    return curl_slist_append(headers, "Pragma: no-cache");
}

/// Runs the request; false when it failed or did not answer 200.
inline bool PerformOk(CURL* e) {
    long status = 0;
    if (curl_easy_perform(e) != CURLE_OK) return false;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    return status == 200;
}

/// The plain-libcurl reference: GET ping on one kept-open handle per iteration.
inline void CurlEasyPing(benchmark::State& state, const std::string& url) {
    CURL* e = EasyHandle(url);
    curl_slist* headers = GetHeaders();
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    for (auto _ : state)
        if (!PerformOk(e)) state.SkipWithError("request failed");
    curl_slist_free_all(headers);
    curl_easy_cleanup(e);
}

} // namespace bench
