#include "server/SqliteStorage.h"

#include "server/Ids.h"

#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <stdexcept>

namespace server {

namespace {

constexpr int64_t kRequestIdKeepMs = 24LL * 3600 * 1000;
constexpr int64_t kDebugValuesKept = 10000;
constexpr int kPruneEvery = 500;
// A checkpoint once the log holds this many pages (about 4 MB), and the file
// is cut back to the limit whenever it is reset.
constexpr int kCheckpointPages = 1000;
constexpr int64_t kLogSizeLimitBytes = 4 * 1024 * 1024;


const char* BoardColumn(int board) { return board == 1 ? "wave" : "trophy"; }

} // namespace

// A cached prepared statement, reset when the scope ends.
class SqliteStorage::Statement {
public:
    Statement(SqliteStorage& store, const std::string& sql) : m_db(store.m_db), m_stmt(store.Prepare(sql)) {}
    ~Statement() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, std::string_view text) {
        Check(sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        Check(sqlite3_bind_int64(m_stmt, i, v));
        return *this;
    }
    Statement& BindValue(int i, const ProfileValue& v) {
        if (const auto* s = std::get_if<std::string>(&v)) return Bind(i, std::string_view(*s));
        if (const auto* n = std::get_if<int64_t>(&v)) return Bind(i, *n);
        return Bind(i, int64_t{std::get<bool>(v) ? 1 : 0});
    }
    /// True while there is a row.
    bool Step() {
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(m_db));
    }
    void Run() {
        while (Step()) {
        }
    }
    bool IsNull(int col) { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
    int64_t Int(int col) { return sqlite3_column_int64(m_stmt, col); }
    std::string Text(int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        int n = sqlite3_column_bytes(m_stmt, col);
        return p ? std::string(p, static_cast<size_t>(n)) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(m_db));
    }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
};

// Savepoints nest, so a request's unit of work can call methods that make their own.
class SqliteStorage::Savepoint {
public:
    explicit Savepoint(SqliteStorage& store) : m_store(store) { m_store.Exec("SAVEPOINT unit"); }
    ~Savepoint() {
        if (!m_done) {
            sqlite3_exec(m_store.m_db, "ROLLBACK TO unit; RELEASE unit", nullptr, nullptr, nullptr);
        }
    }
    void Commit() {
        m_store.Exec("RELEASE unit");
        m_done = true;
    }

private:
    SqliteStorage& m_store;
    bool m_done = false;
};

SqliteStorage::SqliteStorage(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("cannot open database " + path + ": " + why);
    }
    sqlite3_busy_timeout(m_db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");

    for (const ProfileKey& k : ProfileKeys()) {
        m_clientColumns += ", ";
        m_clientColumns += k.Name;
    }
    try {
        Migrate();
    } catch (...) {
        // No destructor runs for a store that failed to open.
        for (auto& [sql, stmt] : m_statements) sqlite3_finalize(stmt);
        sqlite3_close(m_db);
        throw;
    }
    // The log is cut back by the writer itself, between its batches: a
    // checkpoint takes effect only on a connection that sees the log, and
    // TRUNCATE leaves no long file behind. The size limit is the backstop for
    // writes that come outside the writer.
    Exec("PRAGMA wal_autocheckpoint=0");
    Exec(("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimitBytes)).c_str());
    sqlite3_wal_hook(
        m_db,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqliteStorage*>(self)->m_logPages = pages;
            return SQLITE_OK;
        },
        this);
    m_writer = std::thread([this] { WriterLoop(); });
}

std::string NewerSchemaMessage(int found) {
    return "the database's schema is version " + std::to_string(found) + ", newer than this server knows (" +
           std::to_string(kSchemaVersion) + "): run the newer server that made it";
}

// The schema in steps: a database is brought from the version it records to
// the newest one, each step once. A database from before the steps were
// counted records none and takes the first, which makes what is missing.
void SqliteStorage::Migrate() {
    Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
        Statement q(*this, "SELECT MAX(version) FROM schema_version");
        if (q.Step() && !q.IsNull(0)) version = static_cast<int>(q.Int(0));
    }
    if (version > kSchemaVersion) throw std::runtime_error(NewerSchemaMessage(version));
    Exec("BEGIN IMMEDIATE");
    try {
        if (version < 1) {
            std::string columns;
            for (const ProfileKey& k : ProfileKeys()) {
                columns += ", ";
                columns += k.Name;
                columns += (k.Kind == ValueKind::Text || k.Kind == ValueKind::List) ? " TEXT" : " INTEGER";
            }
            Exec(("CREATE TABLE IF NOT EXISTS clients ("
                  "no INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, un TEXT NOT NULL, "
                  "locked INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL, updated INTEGER NOT NULL, "
                  "later_set TEXT NOT NULL DEFAULT '', later_add TEXT NOT NULL DEFAULT '', "
                  "later_support TEXT NOT NULL DEFAULT ''" +
                  columns + ")")
                     .c_str());
            // Records made before records had keys keep an empty one until a restore.
            AddMissingColumn("clients", "key_hash", "TEXT NOT NULL DEFAULT ''");
            Exec("CREATE INDEX IF NOT EXISTS clients_mm ON clients (mm_score)");
            Exec("CREATE INDEX IF NOT EXISTS clients_key ON clients (key_hash)");
            Exec("CREATE TABLE IF NOT EXISTS game_over ("
                 "client_id TEXT PRIMARY KEY REFERENCES clients (id), name TEXT NOT NULL, "
                 "trophy INTEGER NOT NULL, mm_score INTEGER NOT NULL, wave INTEGER NOT NULL, xp INTEGER NOT NULL, "
                 "league_no INTEGER NOT NULL, avatar_no INTEGER NOT NULL, updated INTEGER NOT NULL)");
            Exec("CREATE INDEX IF NOT EXISTS game_over_trophy ON game_over (trophy DESC, updated, client_id)");
            Exec("CREATE INDEX IF NOT EXISTS game_over_wave ON game_over (wave DESC, updated, client_id)");
            Exec("CREATE TABLE IF NOT EXISTS request_ids ("
                 "id TEXT PRIMARY KEY, fingerprint TEXT NOT NULL, status INTEGER NOT NULL, "
                 "content_type TEXT NOT NULL, body BLOB NOT NULL, created INTEGER NOT NULL)");
            AddMissingColumn("request_ids", "key_record", "TEXT NOT NULL DEFAULT ''");
            Exec("CREATE INDEX IF NOT EXISTS request_ids_created ON request_ids (created)");
            Exec("CREATE TABLE IF NOT EXISTS debug_values ("
                 "created INTEGER NOT NULL, address TEXT NOT NULL, value TEXT NOT NULL)");
        }
        if (version < 2) {
            Exec("CREATE TABLE rate_events (scope TEXT NOT NULL, key TEXT NOT NULL, at INTEGER NOT NULL)");
            Exec("CREATE INDEX rate_events_key ON rate_events (scope, key, at)");
        }
        // A profile key added since the last step gets its column.
        for (const ProfileKey& k : ProfileKeys())
            AddMissingColumn("clients", k.Name,
                             (k.Kind == ValueKind::Text || k.Kind == ValueKind::List) ? "TEXT" : "INTEGER");
        if (version < kSchemaVersion) {
            Exec("DELETE FROM schema_version");
            Exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(kSchemaVersion) + ")").c_str());
        }
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStorage::AddMissingColumn(const char* table, const std::string& column, const char* type) {
    {
        Statement info(*this, std::string("PRAGMA table_info(") + table + ")");
        while (info.Step())
            if (info.Text(1) == column) return;
    }
    Exec((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + type).c_str());
}

void SqliteStorage::CheckpointWhenDue() {
    if (m_logPages < kCheckpointPages) return;
    m_logPages = 0;
    // Nothing else reads through this connection meanwhile (the lock is held), so it completes.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stopWriter = true;
    }
    m_queueCv.notify_all();
    if (m_writer.joinable()) m_writer.join();
    for (auto& [sql, stmt] : m_statements) sqlite3_finalize(stmt);
    sqlite3_close(m_db);
}

void SqliteStorage::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("storage: " + why);
    }
}

sqlite3_stmt* SqliteStorage::Prepare(const std::string& sql) {
    if (auto it = m_statements.find(sql); it != m_statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("storage: ") + sqlite3_errmsg(m_db));
    m_statements.emplace(sql, stmt);
    return stmt;
}

std::string SqliteStorage::JournalMode() {
    std::lock_guard lock(m_mutex);
    Statement q(*this, "PRAGMA journal_mode");
    return q.Step() ? q.Text(0) : std::string();
}

Reply SqliteStorage::ApplyOnce(std::string_view requestId, std::string_view fingerprint,
                               const std::function<Reply()>& work) {
    // Work that runs on the writer (a unit calling back in) must not wait for itself.
    if (std::this_thread::get_id() == m_writer.get_id()) {
        std::lock_guard lock(m_mutex);
        return RunUnit(requestId, fingerprint, work);
    }
    Unit unit{requestId, fingerprint, &work, {}, nullptr, false};
    {
        std::unique_lock lock(m_queueMutex);
        m_queue.push_back(&unit);
        m_queueCv.notify_one();
        m_doneCv.wait(lock, [&] { return unit.Done; });
    }
    if (unit.Error) std::rethrow_exception(unit.Error);
    return std::move(unit.Result);
}

Reply SqliteStorage::RunUnit(std::string_view requestId, std::string_view fingerprint,
                             const std::function<Reply()>& work) {
    Savepoint unit(*this);
    if (!requestId.empty()) {
        Statement q(*this,
                    "SELECT fingerprint, status, content_type, body, key_record FROM request_ids WHERE id = ?");
        q.Bind(1, requestId);
        if (q.Step()) {
            if (q.Text(0) != fingerprint) return Reply{409, "text/plain; charset=utf-8", "request id already used"};
            Reply recorded{static_cast<int>(q.Int(1)), q.Text(2), q.Text(3)};
            recorded.KeyRecord = q.Text(4);
            return recorded;
        }
    }
    Reply reply = work();
    if (!requestId.empty() && reply.Status != 429) {
        Statement ins(*this, "INSERT INTO request_ids (id, fingerprint, status, content_type, body, created, "
                             "key_record) VALUES (?, ?, ?, ?, ?, ?, ?)");
        ins.Bind(1, requestId).Bind(2, fingerprint).Bind(3, int64_t{reply.Status});
        ins.Bind(4, std::string_view(reply.ContentType)).Bind(5, std::string_view(reply.Body)).Bind(6, NowMs());
        ins.Bind(7, std::string_view(reply.KeyRecord));
        ins.Run();
        if (++m_writesSincePrune >= kPruneEvery) Prune();
    }
    unit.Commit();
    return reply;
}

// Group commit: the units waiting when the writer comes round run one after
// the other in one transaction, each in its own savepoint, and are answered
// after that transaction commits. Under load one commit (and one write of the
// log) serves many requests; alone, a unit commits at once.
void SqliteStorage::WriterLoop() {
    for (;;) {
        std::vector<Unit*> batch;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueCv.wait(lock, [&] { return m_stopWriter || !m_queue.empty(); });
            if (m_queue.empty()) return;
            batch.swap(m_queue);
        }
        {
            std::lock_guard db(m_mutex);
            bool open = false;
            try {
                Exec("BEGIN IMMEDIATE");
                open = true;
            } catch (...) {
                for (Unit* u : batch) u->Error = std::current_exception();
            }
            if (open) {
                for (Unit* u : batch) {
                    try {
                        u->Result = RunUnit(u->RequestId, u->Fingerprint, *u->Work);
                    } catch (...) {
                        u->Error = std::current_exception();
                    }
                }
                try {
                    Exec("COMMIT");
                } catch (...) {
                    // Nothing of the batch is kept: every unit that had succeeded fails now.
                    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                    std::exception_ptr e = std::current_exception();
                    for (Unit* u : batch)
                        if (!u->Error) u->Error = e;
                }
            }
            CheckpointWhenDue();
        }
        {
            std::lock_guard lock(m_queueMutex);
            for (Unit* u : batch) u->Done = true;
        }
        m_doneCv.notify_all();
    }
}

void SqliteStorage::Prune() {
    m_writesSincePrune = 0;
    {
        Statement del(*this, "DELETE FROM request_ids WHERE created < ?");
        del.Bind(1, NowMs() - kRequestIdKeepMs).Run();
    }
    {
        Statement dbg(*this, "DELETE FROM debug_values WHERE rowid <= (SELECT MAX(rowid) FROM debug_values) - ?");
        dbg.Bind(1, kDebugValuesKept).Run();
    }
    if (m_longestWindowMs > 0) {
        Statement old(*this, "DELETE FROM rate_events WHERE at <= ?");
        old.Bind(1, NowMs() - m_longestWindowMs).Run();
    }
}

StoredClient SqliteStorage::CreateClient(const ProfileValues& values,
                                         const std::function<std::string(int64_t no)>& makeUn) {
    std::lock_guard lock(m_mutex);
    Savepoint unit(*this);
    std::string columns = "id, un, locked, created, updated";
    std::string marks = "?, '', 0, ?, ?";
    for (const auto& [key, value] : values) {
        columns += ", ";
        columns += key->Name;
        marks += ", ?";
    }
    StoredClient c;
    c.Id = NewClientId();
    {
        Statement ins(*this, "INSERT INTO clients (" + columns + ") VALUES (" + marks + ")");
        int64_t now = NowMs();
        ins.Bind(1, std::string_view(c.Id)).Bind(2, now).Bind(3, now);
        int i = 4;
        for (const auto& [key, value] : values) ins.BindValue(i++, value);
        ins.Run();
    }
    c.No = sqlite3_last_insert_rowid(m_db);
    c.Un = makeUn(c.No);
    {
        Statement up(*this, "UPDATE clients SET un = ? WHERE no = ?");
        up.Bind(1, std::string_view(c.Un)).Bind(2, c.No).Run();
    }
    unit.Commit();
    c.Values = values;
    return c;
}

std::optional<StoredClient> SqliteStorage::LoadWhere(const char* column,
                                                     const std::function<void(Statement&)>& bind) {
    Statement q(*this, "SELECT no, id, un, locked, key_hash" + m_clientColumns + " FROM clients WHERE " + column +
                           " = ?");
    bind(q);
    if (!q.Step()) return std::nullopt;
    StoredClient c;
    c.No = q.Int(0);
    c.Id = q.Text(1);
    c.Un = q.Text(2);
    c.Locked = q.Int(3) != 0;
    c.KeyHash = q.Text(4);
    int col = 5;
    for (const ProfileKey& k : ProfileKeys()) {
        int i = col++;
        if (q.IsNull(i)) continue;
        switch (k.Kind) {
        case ValueKind::Text:
        case ValueKind::List: c.Values.emplace_back(&k, q.Text(i)); break;
        case ValueKind::Int: c.Values.emplace_back(&k, q.Int(i)); break;
        case ValueKind::Bool: c.Values.emplace_back(&k, q.Int(i) != 0); break;
        }
    }
    return c;
}

std::optional<StoredClient> SqliteStorage::LoadClient(std::string_view id) {
    std::lock_guard lock(m_mutex);
    return LoadWhere("id", [&](Statement& q) { q.Bind(1, id); });
}

std::optional<StoredClient> SqliteStorage::LoadClientByNo(int64_t no) {
    std::lock_guard lock(m_mutex);
    return LoadWhere("no", [&](Statement& q) { q.Bind(1, no); });
}

std::optional<StoredClient> SqliteStorage::LoadClientByKeyHash(std::string_view keyHash) {
    std::lock_guard lock(m_mutex);
    if (keyHash.empty()) return std::nullopt;
    return LoadWhere("key_hash", [&](Statement& q) { q.Bind(1, keyHash); });
}

bool SqliteStorage::SetKeyHash(std::string_view id, std::string_view keyHash) {
    std::lock_guard lock(m_mutex);
    Statement up(*this, "UPDATE clients SET key_hash = ? WHERE id = ?");
    up.Bind(1, keyHash).Bind(2, id).Run();
    return sqlite3_changes(m_db) > 0;
}

bool SqliteStorage::UpdateClient(std::string_view id, const ProfileValues& values) {
    std::lock_guard lock(m_mutex);
    // Only the sent keys are written, in one statement: updates of other keys
    // running at the same time are never overwritten with stale values.
    std::string sets = "updated = ?";
    for (const auto& [key, value] : values) {
        sets += ", ";
        sets += key->Name;
        sets += " = ?";
    }
    Statement up(*this, "UPDATE clients SET " + sets + " WHERE id = ?");
    up.Bind(1, NowMs());
    int i = 2;
    for (const auto& [key, value] : values) up.BindValue(i++, value);
    up.Bind(i, id);
    up.Run();
    return sqlite3_changes(m_db) > 0;
}

std::vector<StoredClient> SqliteStorage::LoadClients(const std::vector<std::string>& ids) {
    std::lock_guard lock(m_mutex);
    std::vector<StoredClient> out;
    for (const std::string& id : ids)
        if (auto c = LoadWhere("id", [&](Statement& q) { q.Bind(1, std::string_view(id)); })) out.push_back(*c);
    return out;
}

std::vector<std::string> SqliteStorage::FindOpponents(std::string_view exceptId, int64_t mmScore, int count) {
    std::lock_guard lock(m_mutex);
    Statement q(*this, "SELECT id FROM clients WHERE id <> ? AND locked = 0 "
                       "ORDER BY ABS(COALESCE(mm_score, 0) - ?), updated DESC LIMIT ?");
    q.Bind(1, exceptId).Bind(2, mmScore).Bind(3, int64_t{count});
    std::vector<std::string> ids;
    while (q.Step()) ids.push_back(q.Text(0));
    return ids;
}

bool SqliteStorage::AddInvite(int64_t no) {
    std::lock_guard lock(m_mutex);
    const ProfileKey* key = FindProfileKey("inv_cnt");
    Statement up(*this, "UPDATE clients SET inv_cnt = MIN(COALESCE(inv_cnt, 0) + 1, ?), updated = ? WHERE no = ?");
    up.Bind(1, key->Max).Bind(2, NowMs()).Bind(3, no).Run();
    return sqlite3_changes(m_db) > 0;
}

bool SqliteStorage::SetLocked(std::string_view id, bool locked) {
    std::lock_guard lock(m_mutex);
    Statement up(*this, "UPDATE clients SET locked = ? WHERE id = ?");
    up.Bind(1, int64_t{locked ? 1 : 0}).Bind(2, id).Run();
    return sqlite3_changes(m_db) > 0;
}

bool SqliteStorage::SetLater(std::string_view id, const LaterChanges& later) {
    std::lock_guard lock(m_mutex);
    Statement up(*this, "UPDATE clients SET later_set = ?, later_add = ?, later_support = ? WHERE id = ?");
    up.Bind(1, std::string_view(later.Set)).Bind(2, std::string_view(later.Add));
    up.Bind(3, std::string_view(later.Support)).Bind(4, id).Run();
    return sqlite3_changes(m_db) > 0;
}

std::optional<LaterChanges> SqliteStorage::TakeLater(std::string_view id) {
    std::lock_guard lock(m_mutex);
    Savepoint unit(*this);
    LaterChanges later;
    {
        Statement q(*this, "SELECT later_set, later_add, later_support FROM clients WHERE id = ?");
        q.Bind(1, id);
        if (!q.Step()) return std::nullopt;
        later = LaterChanges{q.Text(0), q.Text(1), q.Text(2)};
    }
    if (!later.Set.empty() || !later.Add.empty() || !later.Support.empty()) {
        Statement up(*this, "UPDATE clients SET later_set = '', later_add = '', later_support = '' WHERE id = ?");
        up.Bind(1, id).Run();
    }
    unit.Commit();
    return later;
}

bool SqliteStorage::RecordGameOver(const GameOverRecord& r) {
    std::lock_guard lock(m_mutex);
    Savepoint unit(*this);
    {
        Statement q(*this, "SELECT 1 FROM clients WHERE id = ?");
        q.Bind(1, std::string_view(r.Id));
        if (!q.Step()) return false;
    }
    {
        Statement up(*this,
                     "INSERT INTO game_over (client_id, name, trophy, mm_score, wave, xp, league_no, avatar_no, "
                     "updated) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (client_id) DO UPDATE SET "
                     "name = excluded.name, trophy = excluded.trophy, mm_score = excluded.mm_score, "
                     "wave = excluded.wave, xp = excluded.xp, league_no = excluded.league_no, "
                     "avatar_no = excluded.avatar_no, updated = excluded.updated");
        up.Bind(1, std::string_view(r.Id)).Bind(2, std::string_view(r.Name)).Bind(3, r.Trophy).Bind(4, r.MmScore);
        up.Bind(5, r.Wave).Bind(6, r.Xp).Bind(7, r.LeagueNo).Bind(8, r.AvatarNo).Bind(9, NowMs());
        up.Run();
    }
    unit.Commit();
    return true;
}

std::vector<BoardEntry> SqliteStorage::LeaderBoard(int board, int count) {
    std::lock_guard lock(m_mutex);
    std::string score = std::string("g.") + BoardColumn(board);
    Statement q(*this, "SELECT g.name, " + score + ", g.xp, g.league_no, g.avatar_no FROM game_over g "
                       "JOIN clients c ON c.id = g.client_id WHERE c.locked = 0 ORDER BY " + score +
                       " DESC, g.updated, g.client_id LIMIT ?");
    q.Bind(1, int64_t{count});
    std::vector<BoardEntry> out;
    while (q.Step()) out.push_back(BoardEntry{q.Text(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4)});
    return out;
}

int64_t SqliteStorage::Rank(int board, std::string_view id) {
    std::lock_guard lock(m_mutex);
    std::string score = std::string("g.") + BoardColumn(board);
    int64_t mine = 0, updated = 0;
    {
        Statement q(*this, "SELECT " + score + ", g.updated FROM game_over g JOIN clients c ON c.id = g.client_id "
                           "WHERE g.client_id = ? AND c.locked = 0");
        q.Bind(1, id);
        if (!q.Step()) return -1;
        mine = q.Int(0);
        updated = q.Int(1);
    }
    // The rank is the place in the board's own order, ties included.
    Statement n(*this, "SELECT COUNT(*) FROM game_over g JOIN clients c ON c.id = g.client_id WHERE c.locked = 0 "
                       "AND (" + score + " > ?1 OR (" + score + " = ?1 AND (g.updated < ?2 OR "
                       "(g.updated = ?2 AND g.client_id < ?3))))");
    n.Bind(1, mine).Bind(2, updated).Bind(3, id);
    return n.Step() ? n.Int(0) + 1 : -1;
}

EventWindow SqliteStorage::CountEvents(std::string_view scope, std::string_view key, int64_t sinceMs) {
    std::lock_guard lock(m_mutex);
    // One writer at a time: the count and the attempt it lets through already run together.
    Statement q(*this, "SELECT COUNT(*), COALESCE(MIN(at), 0), COALESCE(MAX(at), 0) FROM rate_events "
                       "WHERE scope = ? AND key = ? AND at > ?");
    q.Bind(1, scope).Bind(2, key).Bind(3, sinceMs);
    EventWindow w;
    if (q.Step()) w = EventWindow{q.Int(0), q.Int(1), q.Int(2)};
    m_longestWindowMs = std::max(m_longestWindowMs, NowMs() - sinceMs);
    return w;
}

void SqliteStorage::AddEvent(std::string_view scope, std::string_view key, int64_t atMs) {
    std::lock_guard lock(m_mutex);
    Statement ins(*this, "INSERT INTO rate_events (scope, key, at) VALUES (?, ?, ?)");
    ins.Bind(1, scope).Bind(2, key).Bind(3, atMs).Run();
    if (++m_writesSincePrune >= kPruneEvery) Prune();
}

void SqliteStorage::ClearEvents(std::string_view scope, std::string_view key) {
    std::lock_guard lock(m_mutex);
    // "key" itself and the keys "key ..." (a space sorts just below '!').
    const std::string from = std::string(key) + " ", to = std::string(key) + "!";
    Statement del(*this, "DELETE FROM rate_events WHERE scope = ? AND (key = ? OR (key >= ? AND key < ?))");
    del.Bind(1, scope).Bind(2, key).Bind(3, std::string_view(from)).Bind(4, std::string_view(to)).Run();
}

void SqliteStorage::AddDebugValue(std::string_view address, std::string_view value) {
    std::lock_guard lock(m_mutex);
    Statement ins(*this, "INSERT INTO debug_values (created, address, value) VALUES (?, ?, ?)");
    ins.Bind(1, NowMs()).Bind(2, address).Bind(3, value).Run();
    if (++m_writesSincePrune >= kPruneEvery) Prune();
}

} // namespace server
