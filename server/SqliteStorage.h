#pragma once
// The server's records in one SQLite file (write-ahead log). One connection,
// one lock: SQLite writes one transaction at a time anyway, and the lock keeps
// a request's reads and writes together. Requests that change records run on
// one writer thread that commits them in groups.
#include "server/Storage.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteStorage final : public Storage {
public:
    /// Opens (creating when missing) the file at `path`; ":memory:" keeps everything in memory.
    /// Brings its schema up to date. Throws std::runtime_error when the file cannot be opened
    /// or set up, or holds a newer schema than this server knows.
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    /// The journal mode in use ("wal" for files).
    std::string JournalMode();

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

private:
    class Statement;
    class Savepoint;

    /// One request's unit of work, waiting for the writer.
    struct Unit {
        std::string_view RequestId;
        std::string_view Fingerprint;
        const std::function<Reply()>* Work = nullptr;
        Reply Result;
        std::exception_ptr Error;
        bool Done = false;
    };

    Reply RunUnit(std::string_view requestId, std::string_view fingerprint, const std::function<Reply()>& work);
    void WriterLoop();
    void CheckpointWhenDue();
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const std::string& sql);
    std::optional<StoredClient> LoadWhere(const char* column, const std::function<void(Statement&)>& bind);
    void Prune();
    void Migrate();
    void AddMissingColumn(const char* table, const std::string& column, const char* type);

    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
    std::string m_clientColumns;
    int m_writesSincePrune = 0;
    /// The longest window a rate limit asked about: older attempts are pruned.
    int64_t m_longestWindowMs = 0;
    /// Pages in the log after the latest commit (set by SQLite's log hook).
    int m_logPages = 0;

    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::condition_variable m_doneCv;
    std::vector<Unit*> m_queue;
    bool m_stopWriter = false;
    std::thread m_writer;
};

} // namespace server
