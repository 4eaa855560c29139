#pragma once
// A PostgreSQL server of the tests' own: initdb and pg_ctl into a temporary
// folder, on a free port of 127.0.0.1, started once per test run and shared by
// its tests (each test its own database). As root it runs as the "postgres"
// user the Debian package makes, since initdb refuses root.
#include <string>
#include <vector>

namespace testing_support {

class PgServer {
public:
    /// The run's server, started on first use; nullptr when there is none, with the reason in `why`.
    static PgServer* Shared(std::string* why);

    /// A fresh, empty database; its URL.
    std::string NewDatabase();
    /// Runs one SQL text on the database of `url` (tests that set up or look at records).
    std::string Query(const std::string& url, const std::string& sql);

    /// Stops the server (fast shutdown: connections are cut) and starts it again, for fault tests.
    bool Stop();
    bool Start();
    int Port() const { return m_port; }

    ~PgServer();

private:
    PgServer() = default;
    bool Launch(std::string* why);
    bool RunTool(const std::string& tool, const std::vector<std::string>& args, std::string* output);

    std::string m_bin;
    std::string m_dir;
    std::string m_runAs;
    int m_port = 0;
    int m_databases = 0;
};

/// Whether the game's tests run their server on the test PostgreSQL rather than on SQLite:
/// AIRFIGHT_TEST_DB=postgres.
bool ServerOnPostgres();

/// The database options of a test's airfight-server process: a SQLite file in `dir`, or, with
/// ServerOnPostgres(), a fresh database and a key file in `dir`. Empty, with the reason in `why`,
/// when PostgreSQL is asked for and there is none to run.
std::vector<std::string> ServerDatabaseArgs(const std::string& dir, std::string* why);

} // namespace testing_support
