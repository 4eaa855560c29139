/*
 * Starts the game, its server and its tool as child processes and collects their output and exit
 * status. GameServerProcess waits in its constructor for the server's first line and reads the
 * port from it, while GameProcess returns at once and is waited for with a time limit. In both, a
 * positive m_pid means a child that has not been reaped; the waiting methods set it to -1 once it
 * has. The free functions run a command through the shell and return when it has ended.
 */
#include "tests/common/Processes.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {

std::string BinaryPath(const std::string& name) {
    // A non-empty variable wins. Otherwise the binary is expected beside the running test program,
    // whatever the working directory is.
    if (const char* bin = std::getenv("AIRFIGHT_BIN_DIR"); bin && *bin) return std::string(bin) + "/" + name;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

GameServerProcess::GameServerProcess(const std::vector<std::string>& args, const std::string& logFile)
    : GameServerProcess(BinaryPath("airfight-server"), args, logFile) {}

GameServerProcess::GameServerProcess(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& logFile) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child drops its copy of the read end, which belongs to the parent.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or a server that dies before printing would not bring
    // the end of file that stops the loop below.
    close(out[1]);
    m_out = out[0];
    if (m_pid <= 0) return;
    std::string text;
    // A line may arrive in pieces, so reading goes on until a newline. The 10 s limit applies to
    // each wait, not to the whole loop; on silence or end of file, whatever has come is used.
    while (text.find('\n') == std::string::npos) {
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        char buf[256];
        ssize_t n = read(m_out, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    m_firstLine = text.substr(0, text.find('\n'));
    std::smatch m;
    if (std::regex_match(m_firstLine, m, std::regex(R"(listening on 127\.0\.0\.1:(\d+))"))) m_port = std::stoi(m[1]);
}

GameServerProcess::~GameServerProcess() {
    // A child that was already reaped is skipped, since the system may have given its number to
    // another process. Waiting after the kill avoids leaving a zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) close(m_out);
}

// Asks the server to shut down and returns its exit code, or -1 if it wasn't running or died from
// a signal. The wait has no time limit.
int GameServerProcess::Terminate() {
    if (m_pid <= 0) return -1;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the signal that ended the server, 9 for this kill. A server that had already exited by
// itself gives -1.
int GameServerProcess::Kill() {
    if (m_pid <= 0) return -1;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

// Sends no signal, so it suits a server that is expected to end by itself; otherwise it blocks.
int GameServerProcess::Wait() {
    if (m_pid <= 0) return -1;
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& outFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Errors get a file of their own, so what a test reads from `outFile` is purely the game's
    // stdout.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (outFile + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all = {BinaryPath("airfight"), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int GameProcess::Wait(double seconds) {
    if (m_pid <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        // On a timeout m_pid stays set: the caller may wait again, and otherwise the destructor
        // kills the game. The -1 is the same value as for a death by signal.
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

GameRun RunHeadlessGame(const std::string& args) {
    // The shell splits `args`, so values with spaces need quotes.
    std::string cmd = BinaryPath("airfight") + " --headless " + args + " 2>/dev/null";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Called after reading to the end, as a child facing a full pipe would block and not exit.
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

PictureRun TakeOffscreenPicture(const std::string& args, const std::string& png) {
    std::error_code ec;
    // A picture left by an earlier run would otherwise count as written by this one.
    std::filesystem::remove(png, ec);
    // Leak checks are off so that a leak report can't turn a good run into a failing status.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 LSAN_OPTIONS=detect_leaks=0 " +
                            BinaryPath("airfight") + " " + args + " --screenshot " + png + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    PictureRun r;
    r.written = std::filesystem::exists(png, ec);
    // Set when the run failed and left no picture. A run that exits with 0 but writes nothing has
    // both flags false.
    r.noGl = status != 0 && !r.written;
    if (r.written) r.size = std::filesystem::file_size(png, ec);
    return r;
}

// The exit status is dropped, so a tool that fails silently looks like one with nothing to say.
// Line ends at the back are cut, so "abc\r\n" becomes "abc" and compares directly.
std::string ToolOutput(const std::string& args) {
    const std::string cmd = BinaryPath("airfight-tool") + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

} // namespace testing_support
