// Round trip of one request through the game's request queue (PacketManager
// on the engine loop, the transport, the HTTP client) against the reference
// server on loopback, next to plain blocking libcurl (one easy handle, kept-open
// connection) making the same requests in the same run.
//
//   NetCurlEasy_Ping / NetQueue_Ping          GET ping
//   NetCurlEasy_Update / NetQueue_Update      chunked PUT of three profile keys, with a request id
//
// The queue runs as the game's loop would: one frame per poll of the client.
#include "bench/LoopbackServer.h"
#include "core/GameDic.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Overrides.h"
#include "engine/World.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"
#include "platform/http/Http.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <filesystem>
#include <string>

namespace {

struct QueueBench : bench::LoopbackServer {
    QueueBench() : LoopbackServer("net-bench", 16, 1) {
        // The device side: a store record pointing at the server, the transport and the queue.
        std::filesystem::create_directories(dir + "/device");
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
    }
    ~QueueBench() {
        engine::World::Clear();
        platform::Http::Shutdown();
    }
};

QueueBench& Bench() {
    static QueueBench b;
    return b;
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
    const std::string url = "client_id/" + Bench().ids.at(0);
    int64_t i = 0;
    for (auto _ : state) {
        Packet p;
        p.Kind = "PUT";
        p.Url = url;
        p.JsonDic = bench::UpdateBody(++i);
        QueueRoundTrip(state, std::move(p));
    }
}

void NetCurlEasy_Ping(benchmark::State& state) { bench::CurlEasyPing(state, Bench().PingUrl()); }

void NetCurlEasy_Update(benchmark::State& state) {
    bench::UploadBody body;
    CURL* e = bench::EasyHandle(Bench().UpdateUrl(), &body);
    int64_t i = 0;
    for (auto _ : state) {
        // The same request as the queue's: a fresh request id each time.
        curl_slist* headers = bench::UpdateHeaders(PacketManager::NewRequestId());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        body.text = bench::UpdateBody(++i);
        body.pos = 0;
        if (!bench::PerformOk(e)) state.SkipWithError("request failed");
        curl_slist_free_all(headers);
    }
    curl_easy_cleanup(e);
}

} // namespace

BENCHMARK(NetCurlEasy_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetQueue_Ping)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetCurlEasy_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetQueue_Update)->Unit(benchmark::kMicrosecond);
