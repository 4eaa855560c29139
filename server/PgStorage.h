#pragma once
// The server's records in a PostgreSQL database, shared by any number of
// server processes. Each request's unit of work is one transaction on one
// pooled connection; the database, not the process, keeps the requests apart:
// a request id is claimed by a row that a second sender waits on, profile rows
// are changed by single statements, and the rate limits hold a lock per key.
#include "server/Storage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace server {

struct PgSettings {
    /// "postgresql://user@host:port/dbname?..." (any libpq connection string).
    std::string Url;
    /// Connections kept open at most.
    int PoolSize = 8;
    /// How long a request waits for a free connection before it is answered 503.
    std::chrono::milliseconds PoolWait{2000};
    /// Longest a single statement may run (lock waits included) before it fails.
    std::chrono::milliseconds StatementTimeout{10000};
};

class PgStorage final : public Storage {
public:
    /// Connects and brings the schema up to date. Throws std::runtime_error when the
    /// database cannot be reached or holds a newer schema than this server knows.
    explicit PgStorage(PgSettings settings);
    ~PgStorage() override;
    PgStorage(const PgStorage&) = delete;
    PgStorage& operator=(const PgStorage&) = delete;

    /// Whether a text names a PostgreSQL database rather than a SQLite file.
    static bool IsUrl(std::string_view db);

    bool Ready() override;
    Reply ApplyOnce(std::string_view requestId, std::string_view fingerprint,
                    const std::function<Reply()>& work) override;
    StoredClient CreateClient(const ProfileValues& values,
                              const std::function<std::string(int64_t no)>& makeUn) override;
    std::optional<StoredClient> LoadClient(std::string_view id) override;
    std::optional<StoredClient> LoadClientByNo(int64_t no) override;
    std::optional<StoredClient> LoadClientByKeyHash(std::string_view keyHash) override;
    bool SetKeyHash(std::string_view id, std::string_view keyHash) override;
    bool UpdateClient(std::string_view id, const ProfileValues& values) override;
    std::vector<StoredClient> LoadClients(const std::vector<std::string>& ids) override;
    std::vector<std::string> FindOpponents(std::string_view exceptId, int64_t mmScore, int count) override;
    bool AddInvite(int64_t no) override;
    bool SetLocked(std::string_view id, bool locked) override;
    bool SetLater(std::string_view id, const LaterChanges& later) override;
    std::optional<LaterChanges> TakeLater(std::string_view id) override;
    bool RecordGameOver(const GameOverRecord& record) override;
    std::vector<BoardEntry> LeaderBoard(int board, int count) override;
    int64_t Rank(int board, std::string_view id) override;
    void AddDebugValue(std::string_view address, std::string_view value) override;
    EventWindow CountEvents(std::string_view scope, std::string_view key, int64_t sinceMs) override;
    void AddEvent(std::string_view scope, std::string_view key, int64_t atMs) override;
    void ClearEvents(std::string_view scope, std::string_view key) override;

    class Conn;
    class Result;

private:
    class Lease;

    Conn* Acquire();
    void Release(Conn* c);
    /// Runs `f` on the connection of the unit under way on this thread, or on a
    /// pooled one; `transaction` makes several statements outside a unit one.
    void With(bool transaction, const std::function<void(Conn&)>& f);
    void Migrate(Conn& c);
    std::optional<StoredClient> LoadWhere(Conn& c, const char* column, const std::string& value);
    void PruneWhenDue(Conn& c);

    PgSettings m_settings;
    std::string m_clientColumns;

    std::mutex m_mutex;
    std::condition_variable m_free;
    std::vector<Conn*> m_idle;
    int m_open = 0;
    std::atomic<int> m_writesSincePrune{0};
    /// The longest window a rate limit asked about: older attempts are pruned.
    std::atomic<int64_t> m_longestWindowMs{0};
};

} // namespace server
