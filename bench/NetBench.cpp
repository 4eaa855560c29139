// Round trip of one request through the game's request queue (PacketManager
// on the engine loop, the transport, the HTTP client) against the reference
// server on loopback, next to plain blocking libcurl (one easy handle, kept-open
// connection) making the same requests in the same run.
//
//   NetCurlEasy_Ping / NetQueue_Ping          GET ping
//   NetCurlEasy_Update / NetQueue_Update      chunked PUT of three profile keys, with a request id
//
// The queue runs as the game's loop would: one frame per poll of the client.
#include "core/GameDic.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Overrides.h"
#include "engine/World.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"
#include "platform/http/Http.h"
#include "server/FileStore.h"
#include "server/GameServer.h"
#include "server/SqliteStorage.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct QueueBench {
    QueueBench() {
        engine::Log::SetPrint(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "airfight-net-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
        std::filesystem::create_directories(dir + "/files");
        std::filesystem::create_directories(dir + "/device");
        storage = std::make_unique<server::SqliteStorage>(dir + "/records.db");
        files = std::make_unique<server::FileStore>(dir + "/files");
        server::GameServerSettings s;
        s.Threads = 16;
        gameServer = std::make_unique<server::GameServer>(*storage, *files, s);
        gameServer->Start();
        clientId = storage->CreateClient({}, [](int64_t) { return std::string("aaaaaaa-123456"); }).Id;

        // The device side: a store record pointing at the server, the transport and the queue.
        engine::Files::SetPersistentDataPath(dir + "/device");
        engine::Overrides::SetDefault("ServerManager.CipherPassword", "bench-cipher-password");
        GameDic::Store.ProjectName = "airfight";
        GameDic::Store.PortNo = "80";
        GameDic::Store.IpAddress = "127.0.0.1";
        GameDic::Store.ServerPort = std::to_string(gameServer->Port());
        GameDic::Store.Website = "127.0.0.1:" + GameDic::Store.ServerPort;
        engine::GameObject* gui = engine::GameObject::Create("GUI");
        gui->AddComponent<ServerManager>()->RunStartUp = false;
        gui->AddComponent<PacketManager>();
        engine::Loop::Frame(1.0 / 60);
        base = gameServer->BaseUrl() + "/api/airfight/";
    }
    ~QueueBench() {
        engine::World::Clear();
        platform::Http::Shutdown();
        gameServer->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<server::SqliteStorage> storage;
    std::unique_ptr<server::FileStore> files;
    std::unique_ptr<server::GameServer> gameServer;
    std::string clientId;
    std::string base;
};

QueueBench& Bench() {
    static QueueBench b;
    return b;
}

std::string UpdateBody(int64_t i) {
    return nlohmann::json{{"gold", i % 1000}, {"xp", i % 5000}, {"trophy", i % 300}}.dump();
}

void QueueRoundTrip(benchmark::State& state, Packet packet) {
    bool done = false;
    bool answered = false;
    packet.Callback = [&](const PacketReply& r) {
        answered = r.has_value();
        done = true;
    };
    PacketManager::AddPacket(std::move(packet));
    while (!done) {
        platform::Http::Wait(5);
        engine::Loop::Frame(1.0 / 60);
    }
    if (!answered) state.SkipWithError("request failed");
}

void NetQueue_Ping(benchmark::State& state) {
    (void)Bench();
    for (auto _ : state) {
        Packet p;
        p.Kind = "GET";
        p.Url = "ping";
        QueueRoundTrip(state, std::move(p));
    }
}

void NetQueue_Update(benchmark::State& state) {
    const std::string url = "client_id/" + Bench().clientId;
    int64_t i = 0;
    for (auto _ : state) {
        Packet p;
        p.Kind = "PUT";
        p.Url = url;
        p.JsonDic = UpdateBody(++i);
        QueueRoundTrip(state, std::move(p));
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

void Perform(benchmark::State& state, CURL* e) {
    long status = 0;
    if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError("request failed");
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) state.SkipWithError("request failed");
}

void NetCurlEasy_Ping(benchmark::State& state) {
    CURL* e = curl_easy_init();
    std::string url = Bench().base + "ping?p=80";
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: max-age=0, no-cache, no-store");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
    for (auto _ : state) Perform(state, e);
    curl_slist_free_all(headers);
    curl_easy_cleanup(e);
}

void NetCurlEasy_Update(benchmark::State& state) {
    CURL* e = curl_easy_init();
    std::string url = Bench().base + "client_id/" + Bench().clientId + "?p=80";
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &ReadBody);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
    EasyBody body;
    curl_easy_setopt(e, CURLOPT_READDATA, &body);
    int64_t i = 0;
    for (auto _ : state) {
        // The same request as the queue's: a fresh request id each time.
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
        headers = curl_slist_append(headers, "Expect:");
        headers = curl_slist_append(headers, ("X-Request-Id: " + PacketManager::NewRequestId()).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        body.text = UpdateBody(++i);
        body.pos = 0;
        Perform(state, e);
        curl_slist_free_all(headers);
    }
    curl_easy_cleanup(e);
}

} // namespace

BENCHMARK(NetCurlEasy_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetQueue_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetCurlEasy_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetQueue_Update)->Unit(benchmark::kMicrosecond);
