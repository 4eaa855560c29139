// build/bin/airfight-server as scripts start it: a child process on a free
// port, read from its first line, stopped with SIGTERM.
#include "tests/server/ServerFixture.h"

#include "server/ServerOptions.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

using platform::HttpResponse;
using servertest::Await;

namespace {

std::string ServerBinary() {
    if (const char* bin = std::getenv("AIRFIGHT_BIN_DIR"); bin && *bin) return std::string(bin) + "/airfight-server";
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "airfight-server").string();
}

class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& args, const std::string& logFile) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all = {ServerBinary()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~ServerProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    /// The first stdout line, or "" when none came within the limit.
    std::string FirstLine(int limitMs = 10000) {
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, limitMs) <= 0) return {};
            char buf[256];
            ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0) return {};
            line.append(buf, static_cast<size_t>(n));
        }
        return line.substr(0, line.find('\n'));
    }
    /// Stops the process with SIGTERM; its exit status.
    int Terminate() {
        // Our kept-open connections would hold the server's stop until they idle out.
        platform::Http::Shutdown();
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

class ServerProcessTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Http::Shutdown(); }

    int PortOf(const std::string& line) {
        std::smatch m;
        if (!std::regex_match(line, m, std::regex(R"(listening on 127\.0\.0\.1:(\d+))"))) return -1;
        return std::stoi(m[1]);
    }
    HttpResponse Get(const std::string& url, double timeout = 5.0) {
        platform::HttpRequest r;
        r.Url = url;
        r.TimeoutSeconds = timeout;
        return Await(r);
    }
    std::vector<std::string> Args(std::vector<std::string> extra) {
        m_dir.Write("files/CommonDB.info", "db\n");
        std::vector<std::string> a = {"--port", "0", "--db", m_dir.Path() + "/server.db", "--files",
                                      m_dir.Path() + "/files", "--cipher-password", "process-test"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    std::string Log() {
        std::ifstream in(m_dir.Path() + "/server.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    servertest::TempDir m_dir;
};

} // namespace

TEST_F(ServerProcessTest, PrintsItsPortFirstAndServes) {
    ServerProcess p(Args({}), m_dir.Path() + "/server.log");
    ASSERT_TRUE(p.Started()) << ServerBinary();
    int port = PortOf(p.FirstLine());
    ASSERT_GT(port, 0);
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(Get(base + "/api/airfight/ping?p=80").Status, 200);
    EXPECT_EQ(Get(base + "/api/airfight/files/CommonDB.info?p=80").Body, "db\n");
    EXPECT_EQ(p.Terminate(), 0);
    EXPECT_NE(Log().find("GET /api/airfight/ping 200 "), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() + "/server.db"));
}

TEST_F(ServerProcessTest, UsesWriteAheadLogging) {
    ServerProcess p(Args({}), m_dir.Path() + "/server.log");
    int port = PortOf(p.FirstLine());
    ASSERT_GT(port, 0);
    platform::HttpRequest r;
    r.Method = platform::HttpMethod::Put;
    r.Url = "http://127.0.0.1:" + std::to_string(port) + "/api/airfight/client?p=80";
    r.Body = "{}";
    EXPECT_EQ(Await(r).Status, 200);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() + "/server.db-wal"));
    p.Terminate();
}

TEST_F(ServerProcessTest, FaultSwitchesFromTheCommandLine) {
    {
        ServerProcess p(Args({"--status", "500"}), m_dir.Path() + "/server.log");
        int port = PortOf(p.FirstLine());
        ASSERT_GT(port, 0);
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/api/airfight/ping?p=80");
        EXPECT_EQ(r.Status, 500);
        EXPECT_EQ(r.Error, "HTTP/1.1 500 Internal Server Error");
    }
    {
        ServerProcess p(Args({"--delay", "1.5"}), m_dir.Path() + "/server.log");
        int port = PortOf(p.FirstLine());
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/api/airfight/ping?p=80", 0.5);
        EXPECT_TRUE(r.TimedOut);
        EXPECT_EQ(p.Terminate(), 0) << "a delayed reply does not hold up the stop";
    }
    {
        ServerProcess p(Args({"--drop"}), m_dir.Path() + "/server.log");
        int port = PortOf(p.FirstLine());
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/api/airfight/ping?p=80");
        EXPECT_EQ(r.Status, 0);
        EXPECT_FALSE(r.Ok());
    }
    {
        ServerProcess p(Args({"--garbage"}), m_dir.Path() + "/server.log");
        int port = PortOf(p.FirstLine());
        HttpResponse r = Get("http://127.0.0.1:" + std::to_string(port) + "/games/airfight.php");
        EXPECT_EQ(r.Status, 200);
        EXPECT_TRUE(nlohmann::json::parse(r.Body, nullptr, false).is_discarded());
    }
}

TEST_F(ServerProcessTest, BadCommandLineExitsWithUsage) {
    ServerProcess p({"--port", "seventy"}, m_dir.Path() + "/server.log");
    EXPECT_EQ(p.Wait(), 2);
    EXPECT_NE(Log().find("--port needs a number"), std::string::npos) << Log();
}

TEST(ServerOptionsTest, DefaultsAndEveryOption) {
    using server::ParseServerOptions;
    auto d = ParseServerOptions({}, "pw", "/db", "/files");
    EXPECT_TRUE(d.Error.empty());
    EXPECT_EQ(d.Server.Port, 8080);
    EXPECT_EQ(d.Server.Host, "127.0.0.1");
    EXPECT_EQ(d.Server.CipherPassword, "pw");
    EXPECT_EQ(d.DbPath, "/db");
    EXPECT_EQ(d.FilesDir, "/files");
    EXPECT_EQ(d.Server.Api.DbName, "CommonDB.info");

    auto o = ParseServerOptions({"--port", "0", "--db", "x.db", "--files", "f", "--address", "game.example.org:8080",
                                 "--cipher-password", "secret", "--project", "Fly", "--country", "IR", "--db-name",
                                 "CommonDB2.info", "--threads", "16", "--delay", "0.25", "--status", "503", "--drop",
                                 "--garbage"},
                                "pw", "/db", "/files");
    ASSERT_TRUE(o.Error.empty()) << o.Error;
    EXPECT_EQ(o.Server.Port, 0);
    EXPECT_EQ(o.DbPath, "x.db");
    EXPECT_EQ(o.FilesDir, "f");
    EXPECT_EQ(o.Server.Address, "game.example.org:8080");
    EXPECT_EQ(o.Server.CipherPassword, "secret");
    EXPECT_EQ(o.Server.Project, "Fly");
    EXPECT_EQ(o.Server.Country, "IR");
    EXPECT_EQ(o.Server.Api.DbName, "CommonDB2.info");
    EXPECT_EQ(o.Server.Threads, 16);
    EXPECT_DOUBLE_EQ(o.Server.InitialFaults.DelaySeconds, 0.25);
    EXPECT_EQ(o.Server.InitialFaults.Status, 503);
    EXPECT_TRUE(o.Server.InitialFaults.Drop);
    EXPECT_TRUE(o.Server.InitialFaults.Garbage);
}

TEST(ServerOptionsTest, BadValuesAreRefused) {
    using server::ParseServerOptions;
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},          {"--port"},        {"--status", "99"},         {"--delay", "-1"},
        {"--delay", "nan"},           {"--address", "a/b"}, {"--project", "../x"},   {"--country", "usa"},
        {"--db-name", "../CommonDB.info"}, {"--db-name", "settings.txt"}, {"--threads", "1"}, {"--what"},
    };
    for (const auto& args : bad) EXPECT_FALSE(ParseServerOptions(args, "", "", "").Error.empty()) << args[0];
}
