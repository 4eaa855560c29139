#pragma once
// Runs the real game server in this process on 127.0.0.1 (a free port chosen
// at run time, its own database and files folder) and talks to it with the
// game's HTTP client, pumped here as the frame loop would.
#include "platform/http/Http.h"
#include "server/GameServer.h"
#include "server/SqliteStorage.h"
#include "server/Storage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace servertest {

/// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }
    /// Writes a file below the folder (creating folders on the way).
    void Write(const std::string& relative, const std::string& bytes) const;

private:
    std::string m_path;
};

/// Pumps the client until the exchange completes (at most `limitSeconds`).
platform::HttpResponse Await(platform::HttpRequest request, double limitSeconds = 30.0);
/// Pumps until `done` is true or the limit passes; false on the limit.
bool PumpUntil(const std::function<bool()>& done, double limitSeconds = 30.0);

/// A connection to 127.0.0.1:`port` from the loopback address 127.0.0.`fromOctet`, so one
/// test can play several callers; -1 when it failed.
int ConnectFrom(int port, int fromOctet);

/// One reply as it came off the wire.
struct RawReply {
    int Status = 0;
    /// The head's header lines, as sent.
    std::string Head;
    std::string Body;
    /// The value of a header in the head ("" when it is missing).
    std::string HeaderValue(const std::string& name) const;
};

/// Sends `bytes` on a fresh connection from 127.0.0.`fromOctet` and reads the reply until the server closes.
RawReply RawExchange(int port, const std::string& bytes, int fromOctet = 1);

/// The databases the server suites run on.
enum class Backend { Sqlite, Postgres };
/// "Sqlite" or "Postgres", the last part of a parameterised test's name.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

/// A suite's tests written with TEST_P run once on each backend (INSTANTIATE_SERVER_SUITE);
/// with TEST_F they run on SQLite. A PostgreSQL test skips, saying why, when there is no server to run.
class ServerFixture : public ::testing::TestWithParam<Backend> {
protected:
    /// The backend of this test.
    Backend StorageBackend() const;
    /// The PostgreSQL database of this test ("" on SQLite).
    std::string m_dbUrl;

    void SetUp() override;
    void TearDown() override;

    /// Starts the server again with other settings (the same database and files).
    void Restart(const std::function<void(server::GameServerSettings&)>& change);

    /// "http://127.0.0.1:PORT/api/airfight/{action}?p=80", with "&" + extra when given.
    std::string ApiUrl(const std::string& action, const std::string& extra = {}) const;
    std::string Url(const std::string& path) const { return m_server->BaseUrl() + path; }

    platform::HttpResponse Get(const std::string& url, platform::HttpHeaders headers = {}, double timeout = 10.0);
    platform::HttpResponse Put(const std::string& url, const std::string& body, platform::HttpHeaders headers = {},
                               double timeout = 10.0, bool chunked = true);
    /// The game's two calls: GET and PUT of an action, with the game's headers. A request
    /// that names a record made here (path or "_id") carries that record's key, as the game's would.
    platform::HttpResponse ApiGet(const std::string& action, const std::string& extra = {});
    platform::HttpResponse ApiPut(const std::string& action, const std::string& body);
    /// The same with the given key (none when empty) instead.
    platform::HttpResponse ApiGetWithKey(const std::string& action, const std::string& key);
    platform::HttpResponse ApiPutWithKey(const std::string& action, const std::string& body, const std::string& key);

    /// An API request from 127.0.0.`fromOctet`, with the key when one is given.
    RawReply ApiFrom(int fromOctet, const std::string& method, const std::string& action, const std::string& body = {},
                     const std::string& key = {});

    /// Creates a record with the given profile body; its id, save code, number and key.
    struct Created {
        std::string Id;
        std::string Un;
        int64_t No = -1;
        std::string Key;
    };
    Created NewClient(const std::string& profileJson = "{}");

    std::vector<std::string> LogLines();

    static constexpr const char* kPassword = "test-cipher-password";

    TempDir m_dir;
    std::unique_ptr<server::Storage> m_storage;
    std::unique_ptr<server::FileStore> m_files;
    std::unique_ptr<server::GameServer> m_server;
    server::GameServerSettings m_settings;

    /// The keys of the records made here, by id.
    std::map<std::string, std::string> m_keys;

    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

} // namespace servertest

/// Runs a TEST_P suite of ServerFixture on SQLite and on PostgreSQL.
#define INSTANTIATE_SERVER_SUITE(Suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Storage, Suite,                                                                     \
                             ::testing::Values(servertest::Backend::Sqlite, servertest::Backend::Postgres),       \
                             servertest::BackendName)
