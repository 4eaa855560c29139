#pragma once
// The match server (Node) as a child process on a loopback port of its own, and
// the Node scripts the tests play bad peers with. Tests skip with the reason when
// Node or the server's packages are missing.
#include "tests/common/Processes.h"

#include <memory>
#include <string>
#include <vector>

namespace matchtest {

/// Why the match server cannot run here ("" when it can).
std::string MissingReason();
/// A path under the source tree.
std::string SourcePath(const std::string& relative);
/// A file for a child's log in the test's temporary folder.
std::string LogPath(const std::string& name);
/// The whole text of a file ("" when unreadable).
std::string ReadText(const std::string& path);

/// `node server/match/server.js --port <port> [extra]`; port 0 picks one.
std::unique_ptr<testing_support::GameServerProcess> StartMatchServer(int port, const std::string& logFile,
                                                                     std::vector<std::string> extra = {});
/// Starts `node <script> args...` with the server's packages on the module path.
std::unique_ptr<testing_support::GameServerProcess> StartScript(const std::string& script,
                                                                const std::vector<std::string>& args,
                                                                const std::string& logFile);

/// A Redis server of the test's own on a free loopback port, with nothing stored on disk.
class RedisProcess {
public:
    RedisProcess();
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;
    /// Its port once it answers; 0 when it did not start.
    int port() const { return m_port; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_pid = -1;
    int m_port = 0;
};
/// Why no Redis can run here ("" when it can).
std::string RedisMissingReason();

/// Runs `node <script> args...` to its end; its exit status, its standard output in `out`.
int RunScript(const std::string& script, const std::vector<std::string>& args, std::string& out);

} // namespace matchtest
