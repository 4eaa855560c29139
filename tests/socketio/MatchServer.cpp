/*
 * Finds the programs the match tests need and runs them as child processes. The two reason
 * functions look on PATH and in the server's node_modules; a test calls them first, because the
 * start functions take Node for granted. Long-running Node scripts are handed to a
 * GameServerProcess, while RunScript goes through the shell and blocks until its script ends.
 * RedisProcess picks a free port, spawns the server and polls until a connection succeeds. Paths
 * in the source tree hang on AIRFIGHT_SOURCE_DIR.
 */
#include "tests/socketio/MatchServer.h"

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <csignal>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace matchtest {

namespace {

// Walks PATH in order and returns the first executable match. Empty entries are skipped, and an
// empty result means the program was not found.
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

/// A loopback port nobody listens on right now.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // The port field is still 0, which lets the system choose one; getsockname then reads the
    // choice. If either call fails the result stays 0, which RedisProcess takes as no port.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// A completed connect proves that something listens on the port. No data is exchanged, so it says
// nothing about the protocol behind it.
bool Answers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

std::string NodePath() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/node";
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

std::string ModulesDir() { return SourcePath("server/match/node_modules"); }

} // namespace

std::string SourcePath(const std::string& relative) {
    // An empty variable counts as unset. The fallback is the current folder, so the tests then
    // have to run from the source root.
    const char* root = std::getenv("AIRFIGHT_SOURCE_DIR");
    return std::string(root && *root ? root : ".") + "/" + relative;
}

std::string LogPath(const std::string& name) {
    // The process id keeps test programs that run side by side apart. Within one process the same
    // name gives the same file.
    return (std::filesystem::temp_directory_path() / ("airfight-match-" + std::to_string(getpid()) + "-" + name))
        .string();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string MissingReason() {
    if (NodePath().empty()) return "node is not installed (tools/setup.sh installs it)";
    if (!std::filesystem::exists(ModulesDir() + "/socket.io"))
        return "the match server's packages are missing (run tools/setup.sh: npm ci in server/match)";
    return {};
}

std::string RedisMissingReason() {
    if (OnPath("redis-server").empty()) return "redis-server is not installed (tools/setup.sh installs it)";
    // Node itself is not checked here, so a test needs MissingReason as well.
    if (!std::filesystem::exists(ModulesDir() + "/@socket.io/redis-adapter"))
        return "the match server's packages are missing (run tools/setup.sh: npm ci in server/match)";
    return {};
}

RedisProcess::RedisProcess() {
    const int port = FreePort();
    const std::string program = OnPath("redis-server");
    if (port <= 0 || program.empty()) return;
    std::vector<std::string> args = {program, "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                                     "--appendonly", "no", "--loglevel", "warning"};
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // Up to 250 tries 20 ms apart, so about 5 seconds of waiting. If none succeeds, m_port stays 0
    // but m_pid is kept, and the destructor still stops the child.
    for (int i = 0; i < 250 && m_pid > 0; ++i) {
        if (Answers(port)) {
            m_port = port;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

RedisProcess::~RedisProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Waits for the exit and collects the child, which would otherwise remain as a zombie.
        waitpid(m_pid, nullptr, 0);
    }
}

std::unique_ptr<testing_support::GameServerProcess> StartMatchServer(int port, const std::string& logFile,
                                                                     std::vector<std::string> extra) {
    std::vector<std::string> args = {SourcePath("server/match/server.js"), "--port", std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<testing_support::GameServerProcess>(NodePath(), args, logFile);
}

std::unique_ptr<testing_support::GameServerProcess> StartScript(const std::string& script,
                                                                const std::vector<std::string>& args,
                                                                const std::string& logFile) {
    // Node looks for packages upwards from the script's own folder, and scripts under tests do not
    // sit below server/match. The variable is set in the test process itself, so children started
    // later inherit it too.
    setenv("NODE_PATH", ModulesDir().c_str(), 1);
    std::vector<std::string> all = {SourcePath(script)};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<testing_support::GameServerProcess>(NodePath(), all, logFile);
}

int RunScript(const std::string& script, const std::vector<std::string>& args, std::string& out) {
    std::string cmd = "NODE_PATH='" + ModulesDir() + "' '" + NodePath() + "' '" + SourcePath(script) + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    // Standard error joins standard output, so a failing script's messages reach the test through
    // out.
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // pclose waits for the end. An exit code is readable after a normal exit only; otherwise the
    // result is -1, the same as when popen fails.
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace matchtest
