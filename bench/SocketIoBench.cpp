// Event round trip through the real match server (Node, socket.io): emit "pos"
// in a match and wait for the server's relayed echo to reach the sender, one at
// a time. Our client is pumped as the game pumps it (Wait, then Pump on this
// thread); the official JavaScript client runs the same exchange in the same run.
//
//   SocketIo_OurClient_Echo     one round trip per iteration (our client)
//   SocketIo_EchoVsOfficial     p50/p99 of both clients and their ratios (our / official)
#include "net/MatchMessages.h"
#include "platform/socketio/SocketIo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts one Node match server as a child process and times how long an emitted position takes to
// come back to its sender. Both benchmarks share that server and skip when it has no port.
// OurClient joins a match while it is being constructed; its handlers record what arrived, and its
// loops pump the client until that record changes or time runs out. The comparison runs our client
// first, then starts the JavaScript client through a shell and reads its figures from one line of
// output.
extern char** environ;

namespace {

std::string Source(const std::string& relative) { return std::string(AIRFIGHT_SOURCE_ROOT) + "/" + relative; }

/// The match server for the whole run, on a port it picks.
struct MatchServer {
    // Every failure in here leaves port at 0, which is what the benchmarks test before they build
    // a client.
    MatchServer() {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe, so the line naming its
        // port can be read here.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // argv needs writable char pointers, so the arguments are named strings that outlive the
        // spawn call.
        std::string node = "node", script = Source("server/match/server.js"), flag = "--port", zero = "0";
        char* argv[] = {node.data(), script.data(), flag.data(), zero.data(), nullptr};
        // Resetting pid to -1 on failure skips the read loop below and keeps the destructor from
        // signalling or waiting for a process.
        if (posix_spawnp(&pid, "node", &actions, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // While this process held its own write end, read could not report end of file if the
        // child exited without printing a line.
        close(out[1]);
        std::string line;
        // A pipe may deliver the line in pieces, so they are gathered up to the first newline. The
        // ten-second limit applies to each wait, not to the whole start.
        while (pid > 0 && line.find('\n') == std::string::npos) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) break;
            char buf[128];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        // The port follows the last colon: text ending in ":4321" gives 4321, and text without a
        // colon leaves 0.
        if (const size_t colon = line.rfind(':'); colon != std::string::npos) port = std::atoi(line.c_str() + colon + 1);
    }
    ~MatchServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Reaps the child so it does not linger as a zombie; this blocks until the server has
            // exited.
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    int port = 0;
};

MatchServer& Server() {
    // Started on first use and stopped by the destructor at normal process exit, so both
    // benchmarks talk to the same server.
    static MatchServer s;
    return s;
}

/// Our client, in a match of its own, ready to echo.
struct OurClient {
    explicit OurClient(int port) : client(Options(port)) {
        client.On("connected", [this](const std::string&) { connected = true; });
        client.On("requestMatch", [this](const std::string& j) {
            std::string error;
            if (auto m = net::match::ReadRequestMatch(j, error)) match = m->MatchId;
        });
        client.On("pos", [this](const std::string&) { ++echoes; });
        client.OnLog([](const std::string&) {});
        // The handlers are registered before connecting, so early events find them in place.
        client.Connect();
        Until([this] { return connected; });
        client.Emit("requestMatch", net::match::RequestMatchJson("bench-ours", 2, "our-bench", 50, 0.2,
                                                                 SharedPlayerData("our-bench", "b", 1, 1, 0, 5, 10, 50)));
        // The result is not needed here: after a timeout match is still empty, and the callers
        // check that.
        Until([this] { return !match.empty(); });
    }
    static platform::SocketIoOptions Options(int port) {
        platform::SocketIoOptions o;
        o.Port = port;
        return o;
    }
    template <typename F> bool Until(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            client.Wait(5);
            client.Pump();
        }
        return done();
    }
    /// One emit and its echo; false when the echo did not come.
    bool RoundTrip(int i) {
        // Taken before the emit, so an echo handled at any later point shows as a changed count.
        const int before = echoes;
        client.Emit("pos", net::match::PosJson("our-bench", match, {static_cast<float>(i), 2.5f, -3.25f}));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (echoes == before && std::chrono::steady_clock::now() < end) {
            client.Wait(1);
            client.Pump();
        }
        return echoes != before;
    }
    platform::SocketIo client;
    bool connected = false;
    std::string match;
    int echoes = 0;
};

// Sorts the caller's vector in place and picks by rank: with 3000 samples, 0.5 reads index 1500
// and 0.99 reads index 2970. The vector must not be empty, because size() - 1 would wrap round.
double At(std::vector<double>& v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void SocketIo_OurClient_Echo(benchmark::State& state) {
    if (Server().port <= 0) return state.SkipWithError("the match server did not start (node, npm ci in server/match)");
    OurClient c(Server().port);
    if (c.match.empty()) return state.SkipWithError("no match");
    int i = 0;
    // Connecting and joining the match happen before this loop, so they stay out of the measured
    // time.
    for (auto _ : state)
        if (!c.RoundTrip(++i)) return state.SkipWithError("no echo");
}

void SocketIo_EchoVsOfficial(benchmark::State& state) {
    if (Server().port <= 0) return state.SkipWithError("the match server did not start (node, npm ci in server/match)");
    constexpr int kCount = 3000, kWarmup = 300;
    for (auto _ : state) {
        std::vector<double> ours;
        {
            // Gone before the official client runs, so the two never share the machine.
            OurClient c(Server().port);
            if (c.match.empty()) return state.SkipWithError("no match");
            for (int i = 0; i < kWarmup + kCount; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                if (!c.RoundTrip(i)) return state.SkipWithError("no echo");
                const double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                // The first 300 of the 3300 round trips are warm-up and are dropped, leaving 3000
                // samples.
                if (i >= kWarmup) ours.push_back(us);
            }
        }
        // The script receives the same sample and warm-up counts as our client, and NODE_PATH lets
        // it find the server's installed modules.
        const std::string cmd = "NODE_PATH='" + Source("server/match/node_modules") + "' node '" +
                                Source("bench/socketio_echo.js") + "' " + std::to_string(Server().port) + " " +
                                std::to_string(kCount) + " " + std::to_string(kWarmup);
        FILE* p = popen(cmd.c_str(), "r");
        // Zeroed so that, when nothing is read, parsing finds no number and jsP50 stays 0, which
        // the check below rejects.
        char buf[256] = {};
        const bool read = p && fgets(buf, sizeof buf, p) != nullptr;
        if (p) pclose(p);
        double jsP50 = 0, jsP99 = 0, jsMean = 0;
        std::istringstream(buf) >> jsP50 >> jsP99 >> jsMean;
        if (!read || jsP50 <= 0) return state.SkipWithError("the official client did not report");
        const double p50 = At(ours, 0.5), p99 = At(ours, 0.99);
        state.counters["ours_p50_us"] = p50;
        state.counters["ours_p99_us"] = p99;
        state.counters["official_p50_us"] = jsP50;
        state.counters["official_p99_us"] = jsP99;
        // Above 1 means our client is slower: 120 us against 100 us gives 1.2.
        state.counters["p50_ratio"] = p50 / jsP50;
        state.counters["p99_ratio"] = p99 / jsP99;
    }
}

} // namespace

BENCHMARK(SocketIo_OurClient_Echo)->Unit(benchmark::kMicrosecond);
// One iteration is enough, since it makes thousands of round trips itself; the results are in the
// counters, not the iteration time.
BENCHMARK(SocketIo_EchoVsOfficial)->Iterations(1)->Unit(benchmark::kMillisecond);
