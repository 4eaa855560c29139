#pragma once
// A PostgreSQL server of the tests' own: initdb and pg_ctl into a temporary
// folder, on a free port of 127.0.0.1, started once per test run and shared by
// its tests (each test its own database). As root it runs as the "postgres"
// user the Debian package makes, since initdb refuses root.
#include <string>
#include <vector>

namespace servertest {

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

} // namespace servertest
