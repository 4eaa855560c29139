// Match server load in one run: N concurrent matches of 8 clients, each sending
// its position 5 times a second (bench/match_load.js drives them with the
// official client). One match server with its state in memory is the reference;
// two match servers sharing one Redis (every match spread over both) are
// measured against it.
//
//   MatchServer_Load/N    relay p50/p99 (ms) and CPU per 1,000 incoming positions, one process and
//                         two behind Redis, and the two-process figures as ratios of the one-process ones
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <string>

namespace {

std::string Source(const std::string& relative) { return std::string(AIRFIGHT_SOURCE_ROOT) + "/" + relative; }

/// The numbers of the driver's JSON line (every value it prints is a number).
std::map<std::string, double> RunLoad(int matches, int servers, int seconds) {
    const std::string cmd = "NODE_PATH='" + Source("server/match/node_modules") + "' node '" +
                            Source("bench/match_load.js") + "' --matches " + std::to_string(matches) + " --seconds " +
                            std::to_string(seconds) + " --servers " + std::to_string(servers) + " 2>/dev/null";
    std::map<std::string, double> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) text += buf;
    pclose(p);
    const std::regex field("\"(\\w+)\":(-?[0-9.]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it)
        out[(*it)[1].str()] = std::stod((*it)[2].str());
    return out;
}

void MatchServer_Load(benchmark::State& state) {
    const int matches = static_cast<int>(state.range(0));
    constexpr int kSeconds = 10;
    for (auto _ : state) {
        const auto one = RunLoad(matches, 1, kSeconds);
        const auto two = RunLoad(matches, 2, kSeconds);
        if (one.count("p99_ms") == 0 || two.count("p99_ms") == 0)
            return state.SkipWithError("the load driver did not report (node, redis-server, npm ci in server/match)");
        state.counters["clients"] = one.at("clients");
        state.counters["msgs_in_per_s"] = one.at("sent") / kSeconds;
        state.counters["one_p50_ms"] = one.at("p50_ms");
        state.counters["one_p99_ms"] = one.at("p99_ms");
        state.counters["one_cpu_ms_per_1000"] = one.at("cpu_ms_per_1000_in");
        state.counters["two_p50_ms"] = two.at("p50_ms");
        state.counters["two_p99_ms"] = two.at("p99_ms");
        state.counters["two_cpu_ms_per_1000"] = two.at("cpu_ms_per_1000_in");
        state.counters["two_redis_cpu_ms_per_1000"] = two.at("redis_cpu_ms") * 1000 / std::max(1.0, two.at("sent"));
        state.counters["p99_ratio_two_vs_one"] = two.at("p99_ms") / std::max(1e-3, one.at("p99_ms"));
        state.counters["cpu_ratio_two_vs_one"] =
            two.at("cpu_ms_per_1000_in") / std::max(1e-3, one.at("cpu_ms_per_1000_in"));
        state.counters["lost"] = (one.at("sent") * 8 - one.at("delivered")) + (two.at("sent") * 8 - two.at("delivered"));
    }
}

} // namespace

BENCHMARK(MatchServer_Load)->Arg(10)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);
