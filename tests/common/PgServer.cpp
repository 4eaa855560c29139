/*
 * Runs a private PostgreSQL server for the tests and hands out databases on it. Shared makes a
 * single launch attempt per process: Launch finds the binaries, makes a temporary folder, runs
 * initdb, picks a port and calls Start. RunTool carries out the initdb and pg_ctl calls and may
 * switch user first, so m_bin, m_dir and m_runAs must be set before it is used. Queries go over
 * libpq instead, with a new connection per call. The destructor stops the server and then deletes
 * the folder.
 */
#include "tests/common/PgServer.h"

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// AIRFIGHT_PG_BIN, else the newest of Debian's /usr/lib/postgresql/<version>/bin.
std::string FindBinaries() {
    // An empty variable counts as unset. The path is taken without a look inside, so a wrong one
    // shows up later as a failed initdb.
    if (const char* env = std::getenv("AIRFIGHT_PG_BIN"); env && *env) return env;
    std::error_code ec;
    std::vector<std::pair<int, std::string>> found;
    // With the error code overload, a missing folder gives an empty loop instead of an exception,
    // and the tests are skipped with a reason.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl"))
            found.emplace_back(std::atoi(entry.path().filename().c_str()), bin.string());
    }
    if (found.empty()) return {};
    // The version is compared as a number, so 15 sorts after 9; as text, 9 would come last.
    std::sort(found.begin(), found.end());
    return found.back().second;
}

// Binding to port 0 makes the kernel choose a free port, and getsockname reads the number back.
// Closing the socket leaves the port to the server. The result is 0 when either call fails.
int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// Owns the server in a function static, so its destructor runs at normal process exit and takes
// the server down with the test run.
std::unique_ptr<PgServer>& Instance() {
    static std::unique_ptr<PgServer> server;
    return server;
}

} // namespace

PgServer* PgServer::Shared(std::string* why) {
    static bool tried = false;
    static std::string reason;
    // A failure is remembered as well: later callers get the stored reason at once instead of
    // going through another launch.
    if (!tried) {
        tried = true;
        std::unique_ptr<PgServer> s(new PgServer());
        if (s->Launch(&reason)) Instance() = std::move(s);
        else std::fprintf(stderr, "PostgreSQL tests skipped: %s\n", reason.c_str());
    }
    if (!Instance() && why) *why = reason;
    return Instance().get();
}

// Runs one tool to its end and returns true only for exit code 0; a failed spawn or death by a
// signal gives false. Stdout and stderr share one file, which is read after the exit, so error
// text reaches the caller through `output`.
bool PgServer::RunTool(const std::string& tool, const std::vector<std::string>& args, std::string* output) {
    std::vector<std::string> all;
    // posix_spawn doesn't search PATH, so both the wrapper and the tool need full paths.
    if (!m_runAs.empty()) all = {"/usr/sbin/runuser", "-u", m_runAs, "--"};
    all.push_back(m_bin + "/" + tool);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so that vector must not change until the
    // spawn is done.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outFile = m_dir + "/tool.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // File actions run in order: stdout must already be the file when stderr is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = -1;
    if (rc == 0) waitpid(pid, &status, 0);
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    if (output) *output = text.str();
    return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PgServer::Launch(std::string* why) {
    m_bin = FindBinaries();
    if (m_bin.empty()) {
        *why = "no PostgreSQL server binaries (initdb, pg_ctl) in /usr/lib/postgresql/*/bin; tools/setup.sh installs them";
        return false;
    }
    std::string tmpl = (fs::temp_directory_path() / "airfight-pg-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        *why = "no temporary folder";
        return false;
    }
    m_dir = buf.data();
    // initdb refuses to run as root: the folder goes to the postgres user, who runs the tools.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) {
            *why = "running as root and there is no postgres user to run the server as";
            return false;
        }
        m_runAs = "postgres";
        // mkdtemp gives access to the owner alone, so without the new owner the postgres user
        // couldn't enter the folder.
        if (chown(m_dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            *why = "cannot hand the temporary folder to the postgres user";
            return false;
        }
    }
    std::string out;
    // The user name and the trust setting match the URLs from NewDatabase, which name airfight and
    // carry no password.
    if (!RunTool("initdb", {"-D", m_dir + "/data", "-U", "airfight", "-A", "trust", "-E", "UTF8", "--locale=C",
                            "--no-sync", "--no-instructions"},
                 &out)) {
        *why = "initdb failed: " + out;
        return false;
    }
    // Kept in the object, so a Stop followed by Start returns on the same port and URLs already
    // handed out stay valid.
    m_port = FreePort();
    if (!Start()) {
        // Start drops pg_ctl's own output; the reason for a failure is looked up in the server's
        // log.
        std::ifstream log(m_dir + "/server.log");
        std::stringstream text;
        text << log.rdbuf();
        *why = "the PostgreSQL server did not start: " + text.str();
        return false;
    }
    return true;
}

// Waits up to 30 s until the server accepts connections, so true means it can be queried. The Unix
// socket goes into the test folder too, which the server's user can write to.
bool PgServer::Start() {
    // Durability against a lost machine is not what the tests look at: no fsync keeps them quick.
    const std::string options = "-p " + std::to_string(m_port) + " -k " + m_dir +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off "
                                "-c full_page_writes=off -c max_connections=300 -c shared_buffers=64MB";
    return RunTool("pg_ctl", {"-D", m_dir + "/data", "-l", m_dir + "/server.log", "-w", "-t", "30", "-o", options,
                              "start"},
                   nullptr);
}

bool PgServer::Stop() {
    return RunTool("pg_ctl", {"-D", m_dir + "/data", "-w", "-t", "30", "-m", "fast", "stop"}, nullptr);
}

PgServer::~PgServer() {
    // Immediate mode skips the orderly shutdown, which costs nothing as the data is deleted next.
    // The stop has to come first, while the data folder still exists for pg_ctl.
    RunTool("pg_ctl", {"-D", m_dir + "/data", "-w", "-t", "30", "-m", "immediate", "stop"}, nullptr);
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

// Returns the first column of the first row, and an empty string for commands, for no rows and for
// NULL. Errors don't throw: they come back as text starting with "error: ", so callers must look
// at the result.
std::string PgServer::Query(const std::string& url, const std::string& sql) {
    PGconn* c = PQconnectdb(url.c_str());
    std::string out;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) out = PQgetvalue(r, 0, 0);
        else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            out = std::string("error: ") + PQresultErrorMessage(r);
        PQclear(r);
    } else {
        out = std::string("error: ") + PQerrorMessage(c);
    }
    PQfinish(c);
    return out;
}

std::string PgServer::NewDatabase() {
    // The process id keeps parallel test runs apart and the counter keeps calls apart: the second
    // database of process 4321 is t4321_2.
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++m_databases);
    const std::string base = "postgresql://airfight@127.0.0.1:" + std::to_string(m_port) + "/";
    Query(base + "postgres", "CREATE DATABASE " + name);
    return base + name;
}

bool ServerOnPostgres() {
    const char* db = std::getenv("AIRFIGHT_TEST_DB");
    return db && std::string(db) == "postgres";
}

// With PostgreSQL, a second call makes another empty database. A test that restarts its server on
// the same records must reuse the arguments from the first call.
std::vector<std::string> ServerDatabaseArgs(const std::string& dir, std::string* why) {
    if (!ServerOnPostgres()) return {"--db", dir + "/server.db"};
    PgServer* pg = PgServer::Shared(why);
    if (!pg) return {};
    return {"--db", pg->NewDatabase(), "--key-file", dir + "/server.key"};
}

} // namespace testing_support
