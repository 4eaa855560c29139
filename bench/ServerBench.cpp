// The reference server under load: 64 game clients at once, each on its own
// kept-open connection (one thread with a blocking libcurl handle per client),
// sending profile updates as fast as the replies come back. Reported: updates
// per second and the 50th and 99th percentile of the round trip.
//
//   ServerBench_Ping64     the same 64 clients sending ping: the reference, with no storage work
//   ServerBench_Update64   PUT client_id/{id} of three keys, each with its own request id
//
// Each runs once for a fixed wall time; read the counters, not the iteration time.
#include "bench/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kClients = 64;
constexpr double kSeconds = 3.0;

using Clock = std::chrono::steady_clock;

struct LoadServer : bench::LoopbackServer {
    LoadServer() : LoopbackServer("server-bench", kClients + 32, kClients) {}
};

LoadServer& Server() {
    static LoadServer s;
    return s;
}

// One game client: sends until the time is up; its round trips in microseconds.
void ClientLoop(int index, bool update, const std::atomic<bool>& stop, std::vector<double>* latencies,
                std::atomic<int>* failures) {
    LoadServer& s = Server();
    bench::UploadBody body;
    CURL* e = bench::EasyHandle(update ? s.UpdateUrl(static_cast<size_t>(index)) : s.PingUrl(), update ? &body : nullptr);
    int64_t n = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        curl_slist* headers = nullptr;
        if (update) {
            ++n;
            body.text = nlohmann::json{{"gold", n % 1000}, {"xp", n}, {"trophy", n % 300}}.dump();
            body.pos = 0;
            headers = bench::UpdateHeaders("bench-" + std::to_string(index) + "-" + std::to_string(n) + "-0000");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        }
        auto start = Clock::now();
        CURLcode rc = curl_easy_perform(e);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        latencies->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (rc != CURLE_OK || status != 200) failures->fetch_add(1);
        if (headers) {
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
            curl_slist_free_all(headers);
        }
    }
    curl_easy_cleanup(e);
}

void RunLoad(benchmark::State& state, bool update) {
    (void)Server();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<int> failures{0};
        std::vector<std::vector<double>> latencies(kClients);
        std::vector<std::thread> clients;
        auto start = Clock::now();
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back(ClientLoop, i, update, std::cref(stop), &latencies[static_cast<size_t>(i)], &failures);
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        stop = true;
        for (auto& t : clients) t.join();
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

        std::vector<double> all;
        for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        auto pct = [&](double p) {
            return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * static_cast<double>(all.size())))];
        };
        state.counters["requests_per_s"] = static_cast<double>(all.size()) / elapsed;
        state.counters["p50_ms"] = pct(0.50) / 1000.0;
        state.counters["p99_ms"] = pct(0.99) / 1000.0;
        state.counters["failures"] = failures.load();
        if (failures.load() > 0) state.SkipWithError("some requests failed");
    }
}

void ServerBench_Ping64(benchmark::State& state) { RunLoad(state, false); }
void ServerBench_Update64(benchmark::State& state) { RunLoad(state, true); }

} // namespace

BENCHMARK(ServerBench_Ping64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ServerBench_Update64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
