#pragma once
// Child processes for end-to-end tests: the reference game server on a port it
// picks itself, and headless runs of the game.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

/// A path in the build's binary folder (AIRFIGHT_BIN_DIR, else next to the test).
std::string BinaryPath(const std::string& name);

/// A started build/bin/airfight-server; stopped when this goes out of scope.
class GameServerProcess {
public:
    /// Starts the server with `args` (pass "--port 0" to let it pick a port) and
    /// waits for its first line; its log goes to `logFile`.
    GameServerProcess(const std::vector<std::string>& args, const std::string& logFile);
    /// The same for another server program that prints the same first line (the match server).
    GameServerProcess(const std::string& program, const std::vector<std::string>& args, const std::string& logFile);
    ~GameServerProcess();
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    /// The port from its first line "listening on 127.0.0.1:PORT"; -1 when it did not start.
    int port() const { return m_port; }
    /// The first line of its standard output ("" when none came).
    const std::string& firstLine() const { return m_firstLine; }
    bool Started() const { return m_pid > 0; }
    /// SIGTERM, then the exit status.
    int Terminate();
    /// SIGKILL: it ends at once, whatever it was doing; the signal that ended it.
    int Kill();
    /// Waits for it to end on its own; the exit status.
    int Wait();

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_port = -1;
    std::string m_firstLine;
};

struct GameRun {
    std::string out; ///< standard output (the trace)
    int status = -1; ///< exit status (-1 when it did not exit normally)
};

/// A headless game running beside the test: `airfight --headless <args>`, its standard output
/// (the trace) going to `outFile` as it is written; killed when this goes out of scope.
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& args, const std::string& outFile);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    /// Waits up to `seconds` for it to end; its exit status, -1 when it did not end (or not normally).
    int Wait(double seconds);

private:
    pid_t m_pid = -1;
};

/// Runs `airfight --headless <args>` to its end; standard error is dropped.
GameRun RunHeadlessGame(const std::string& args);

/// What an offscreen picture run left behind.
struct PictureRun {
    bool noGl = false;   ///< the game failed and wrote nothing: this machine has no offscreen GL
    bool written = false; ///< the picture file exists
    uintmax_t size = 0;  ///< its size in bytes
};

/// Runs the windowed game on the offscreen video driver, `airfight <args> --screenshot <png>`, after
/// removing an older `png`. The leak checker is off for it: the GL driver's own start-up allocations
/// would fail the run under the sanitizers.
PictureRun TakeOffscreenPicture(const std::string& args, const std::string& png);

/// Runs `airfight-tool <args>` to its end: its standard output without the last line break.
std::string ToolOutput(const std::string& args);

} // namespace testing_support
