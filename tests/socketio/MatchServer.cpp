#include "tests/socketio/MatchServer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace matchtest {

namespace {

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
    const char* root = std::getenv("AIRFIGHT_SOURCE_DIR");
    return std::string(root && *root ? root : ".") + "/" + relative;
}

std::string LogPath(const std::string& name) {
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

std::unique_ptr<testing_support::GameServerProcess> StartMatchServer(int port, const std::string& logFile,
                                                                     std::vector<std::string> extra) {
    std::vector<std::string> args = {SourcePath("server/match/server.js"), "--port", std::to_string(port)};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<testing_support::GameServerProcess>(NodePath(), args, logFile);
}

std::unique_ptr<testing_support::GameServerProcess> StartScript(const std::string& script,
                                                                const std::vector<std::string>& args,
                                                                const std::string& logFile) {
    setenv("NODE_PATH", ModulesDir().c_str(), 1);
    std::vector<std::string> all = {SourcePath(script)};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<testing_support::GameServerProcess>(NodePath(), all, logFile);
}

int RunScript(const std::string& script, const std::vector<std::string>& args, std::string& out) {
    std::string cmd = "NODE_PATH='" + ModulesDir() + "' '" + NodePath() + "' '" + SourcePath(script) + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace matchtest
