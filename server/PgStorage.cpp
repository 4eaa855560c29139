/*
 * Keeps client profiles, board scores, recorded replies, debug values and rate events in
 * PostgreSQL over a pool of libpq connections. Storage calls pass their SQL to With, which leases
 * a connection or, inside ApplyOnce, reuses the one bound to this thread, so the whole unit of
 * work is one transaction. Run turns a failed statement into an exception, and Release rolls back
 * a transaction that exception left open. The constructor brings the schema up to date before
 * another method can be called. The mutex guards the idle list and the count of open connections.
 */
#include "server/PgStorage.h"

#include "server/Ids.h"

#include <libpq-fe.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace server {

namespace {

// A recorded reply can be replayed for at least this long, 86,400,000 ms. Once a prune has removed
// it, the same id runs its work again.
constexpr int64_t kRequestIdKeepMs = 24LL * 3600 * 1000;
constexpr int64_t kDebugValuesKept = 10000;
constexpr int kPruneEvery = 500;
// Taken by whoever brings the schema up to date, so two processes starting
// together do not both make the tables.
constexpr const char* kMigrationLock = "7262001";



int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Undoes encode(..., 'hex') for reply bodies: "4a6b" gives the two bytes "Jk". A digit left over
// at the end is dropped, and a character that is no hex digit counts as 0.
std::string Unhex(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1])));
    return out;
}

// Column names cannot be sent as statement parameters, so this one is spliced into the SQL. It is
// one of two fixed words whatever number comes in; a board other than 1 reads as trophy.
const char* BoardColumn(int board) { return board == 1 ? "wave" : "trophy"; }

// Int and Bool share BIGINT: ValueText writes a Bool as 1 or 0, and LoadWhere reads anything but 0
// as true.
std::string ColumnType(const ProfileKey& k) {
    return (k.Kind == ValueKind::Text || k.Kind == ValueKind::List) ? "TEXT" : "BIGINT";
}

std::string ValueText(const ProfileValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    return std::get<bool>(v) ? "1" : "0";
}

} // namespace

// One pooled connection. Broken is set when the database went away under it;
// such a connection is closed on its return instead of being kept.
class PgStorage::Conn {
public:
    // Takes over `pg`; deleting the Conn closes the connection.
    explicit Conn(PGconn* pg) : Pg(pg) {}
    ~Conn() { PQfinish(Pg); }
    PGconn* Pg;
    bool Broken = false;
};

// Owns one libpq result and clears it once: a move leaves null behind, which PQclear ignores, and
// copying is ruled out.
class PgStorage::Result {
public:
    explicit Result(PGresult* r) : m_r(r) {}
    ~Result() { PQclear(m_r); }
    Result(Result&& o) noexcept : m_r(o.m_r) { o.m_r = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int Rows() const { return PQntuples(m_r); }
    bool IsNull(int row, int col) const { return PQgetisnull(m_r, row, col) != 0; }
    // Built from the stored length, not up to a zero byte. A NULL column reads as an empty string,
    // so callers that must tell the two apart ask IsNull first.
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(m_r, row, col), static_cast<size_t>(PQgetlength(m_r, row, col)));
    }
    // Results arrive as text. NULL, or text that does not start with a number, reads as 0.
    int64_t Int(int row, int col) const { return std::strtoll(PQgetvalue(m_r, row, col), nullptr, 10); }
    /// Rows an UPDATE, INSERT or DELETE changed.
    int64_t Changed() const { return std::strtoll(PQcmdTuples(m_r), nullptr, 10); }

private:
    PGresult* m_r;
};

namespace {

using Params = std::vector<std::string>;

// Failures that mean the database is away (the connection, a shutdown, a
// statement cut off by its timeout), as against a fault in the request.
bool IsUnavailable(PGconn* pg, const char* state) {
    if (PQstatus(pg) != CONNECTION_OK) return true;
    // Without an SQLSTATE the error was raised by libpq itself, not reported by the server.
    if (!state) return true;
    std::string_view s(state);
    // Class 08 is a connection failure, 57P a server shutting down or not yet up, 57014 a
    // cancelled statement, 53300 too many connections. A duplicate key (23505) matches none of
    // them and stays a plain storage error.
    return s.substr(0, 2) == "08" || s.substr(0, 3) == "57P" || s == "57014" || s == "53300";
}

// Sends one statement with its values as text, leaving the server to infer their types, and
// returns the result or throws. Values pass as C strings and end at their first zero byte, so
// callers turn raw bytes into hex.
PgStorage::Result Run(PgStorage::Conn& c, const std::string& sql, const Params& params = {}) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecParams(c.Pg, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0);
    // libpq gives a null result when it could not send the statement or ran out of memory; that
    // counts as a failure too.
    ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return PgStorage::Result(r);
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(c.Pg);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    // Must come before PQclear, because `state` points into the result.
    const bool away = IsUnavailable(c.Pg, state);
    PQclear(r);
    if (away) {
        // A statement that timed out also counts as unavailable, yet its connection still works:
        // it is not marked broken and can go back to the pool after a rollback.
        c.Broken = PQstatus(c.Pg) != CONNECTION_OK;
        throw StorageUnavailable("database unavailable: " + why);
    }
    throw std::runtime_error("storage: " + why);
}

// The store and connection of the unit of work running on this thread, set only while ApplyOnce
// calls its work. The store is kept as well so that a second PgStorage used on the same thread
// does not pick up a connection to the other's database.
thread_local PgStorage* t_unitStore = nullptr;
thread_local PgStorage::Conn* t_unitConn = nullptr;

} // namespace

// A pooled connection for one scope.
class PgStorage::Lease {
public:
    // May wait for the pool and may throw. In that case no destructor runs, so nothing is released
    // that was not acquired.
    explicit Lease(PgStorage& s) : m_store(s), m_conn(s.Acquire()) {}
    ~Lease() { m_store.Release(m_conn); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Conn& operator*() { return *m_conn; }

private:
    PgStorage& m_store;
    Conn* m_conn;
};

// Tests the prefix only, in lower case; a file path or ":memory:" gives false.
bool PgStorage::IsUrl(std::string_view db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

PgStorage::PgStorage(PgSettings settings) : m_settings(std::move(settings)) {
    // With a size of 0 the condition Acquire waits for could never become true, and each call
    // would time out.
    m_settings.PoolSize = std::max(1, m_settings.PoolSize);
    for (const ProfileKey& k : ProfileKeys()) {
        // Each name brings its own leading comma, so the list can follow the fixed columns in
        // LoadWhere. That method reads by position and depends on this order.
        m_clientColumns += ", ";
        m_clientColumns += k.Name;
    }
    auto closeAll = [&] {
        for (Conn* c : m_idle) delete c;
        m_idle.clear();
    };
    // No destructor runs for a store that failed to open.
    try {
        // The lease ends inside the try, so its connection is back in the idle list, or already
        // closed, before a handler empties that list.
        Lease c(*this);
        Migrate(*c);
    } catch (const StorageUnavailable& e) {
        closeAll();
        throw std::runtime_error(std::string("cannot open the database: ") + e.what());
    } catch (...) {
        closeAll();
        throw;
    }
}

// Closes idle connections only. Every lease must have ended by now, since Release uses the mutex
// and the list.
PgStorage::~PgStorage() {
    std::lock_guard lock(m_mutex);
    for (Conn* c : m_idle) delete c;
    m_idle.clear();
}

// Hands out an idle connection or opens a new one while fewer than PoolSize exist. With a size of
// 2 and both leased, the caller waits up to PoolWait for a Release and then gets
// StorageUnavailable.
PgStorage::Conn* PgStorage::Acquire() {
    {
        std::unique_lock lock(m_mutex);
        const bool got = m_free.wait_for(lock, m_settings.PoolWait,
                                         [&] { return !m_idle.empty() || m_open < m_settings.PoolSize; });
        if (!got) throw StorageUnavailable("no database connection came free in time");
        if (!m_idle.empty()) {
            Conn* c = m_idle.back();
            m_idle.pop_back();
            return c;
        }
        // The place is taken before the connection exists; otherwise several threads connecting at
        // once, outside the lock, could exceed PoolSize.
        ++m_open;
    }
    // Connecting happens outside the lock: a slow database holds up only this request.
    const std::string timeout = std::to_string(std::max<int64_t>(1, m_settings.PoolWait.count() / 1000));
    // PostgreSQL reads a bare statement_timeout as milliseconds, while connect_timeout takes whole
    // seconds. A PoolWait of 500 ms would round down to 0, which libpq takes as no limit, hence
    // the minimum of 1.
    const std::string options = "-c statement_timeout=" + std::to_string(m_settings.StatementTimeout.count());
    // The caller's URL comes last, so whatever it sets wins over these defaults.
    const char* keys[] = {"connect_timeout", "options", "application_name", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), options.c_str(), "airfight-server", m_settings.Url.c_str(), nullptr};
    // The final 1 lets libpq expand a connection URL given as dbname.
    PGconn* pg = PQconnectdbParams(keys, values, 1);
    if (!pg || PQstatus(pg) != CONNECTION_OK) {
        std::string why = pg ? PQerrorMessage(pg) : "out of memory";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        // A failed attempt still leaves an object to free. Its message has been copied by now,
        // because PQerrorMessage points into it.
        PQfinish(pg);
        {
            std::lock_guard lock(m_mutex);
            // Gives back the place counted above, or the pool would shrink with each failed
            // attempt; the notify lets a waiting thread try in its turn.
            --m_open;
        }
        m_free.notify_one();
        throw StorageUnavailable("database unavailable: " + why);
    }
    // libpq prints notices to stderr by default, such as the one for a table that IF NOT EXISTS
    // finds present; these are discarded.
    PQsetNoticeProcessor(pg, [](void*, const char*) {}, nullptr);
    return new Conn(pg);
}

// Takes back a leased connection. A transaction still open here was cut short by an exception, so
// it is undone before anyone else can get the connection.
void PgStorage::Release(Conn* c) {
    if (!c->Broken && PQstatus(c->Pg) == CONNECTION_OK && PQtransactionStatus(c->Pg) != PQTRANS_IDLE) {
        PGresult* r = PQexec(c->Pg, "ROLLBACK");
        PQclear(r);
    }
    // Checked again after the rollback, which may itself have failed; only a live connection
    // outside a transaction is reused.
    const bool keep = !c->Broken && PQstatus(c->Pg) == CONNECTION_OK && PQtransactionStatus(c->Pg) == PQTRANS_IDLE;
    if (!keep) delete c;
    {
        // Either branch makes Acquire's condition true for one waiter: the idle list grows or the
        // open count drops.
        std::lock_guard lock(m_mutex);
        if (keep) m_idle.push_back(c);
        else --m_open;
    }
    m_free.notify_one();
}

// Runs `f` on the unit's connection if this thread is inside ApplyOnce, otherwise on a leased one.
// Within a unit the `transaction` flag has no effect, as one is already open and ApplyOnce decides
// when it commits.
void PgStorage::With(bool transaction, const std::function<void(Conn&)>& f) {
    if (t_unitStore == this && t_unitConn) {
        f(*t_unitConn);
        return;
    }
    Lease c(*this);
    if (!transaction) {
        f(*c);
        return;
    }
    Run(*c, "BEGIN");
    // If this throws, COMMIT is skipped and the lease rolls back on its way out.
    f(*c);
    Run(*c, "COMMIT");
}

// Goes through the pool like other calls, so it can take as long as PoolWait and also answers
// false when every connection stays busy that long.
bool PgStorage::Ready() {
    try {
        With(false, [&](Conn& c) { Run(c, "SELECT 1"); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The same steps as the SQLite store's, in PostgreSQL's types.
void PgStorage::Migrate(Conn& c) {
    // PostgreSQL can roll back table changes, so all steps commit together or not at all. The
    // advisory lock goes with the transaction, whichever way it ends.
    Run(c, "BEGIN");
    Run(c, std::string("SELECT pg_advisory_xact_lock(") + kMigrationLock + ")");
    Run(c, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // Read only after the lock is held: a process that had to wait sees the version the first one
    // committed. MAX over an empty table is a single NULL row, taken as version 0.
    Result v = Run(c, "SELECT MAX(version) FROM schema_version");
    const int version = v.IsNull(0, 0) ? 0 : static_cast<int>(v.Int(0, 0));
    if (version > kSchemaVersion) {
        Run(c, "ROLLBACK");
        throw std::runtime_error(NewerSchemaMessage(version));
    }
    // The steps add up: a new database goes through both, one at version 1 only through the
    // second.
    if (version < 1) {
        std::string columns;
        for (const ProfileKey& k : ProfileKeys()) columns += ", " + std::string(k.Name) + " " + ColumnType(k);
        // BY DEFAULT lets CreateClient insert a number it has already drawn from the sequence;
        // ALWAYS would reject it.
        Run(c, "CREATE TABLE clients (no BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
               "id TEXT NOT NULL UNIQUE, un TEXT NOT NULL, locked BIGINT NOT NULL DEFAULT 0, "
               "created BIGINT NOT NULL, updated BIGINT NOT NULL, later_set TEXT NOT NULL DEFAULT '', "
               "later_add TEXT NOT NULL DEFAULT '', later_support TEXT NOT NULL DEFAULT ''" +
                   columns + ", key_hash TEXT NOT NULL DEFAULT '')");
        Run(c, "CREATE INDEX clients_mm ON clients (mm_score)");
        Run(c, "CREATE INDEX clients_key ON clients (key_hash)");
        Run(c, "CREATE TABLE game_over (client_id TEXT PRIMARY KEY REFERENCES clients (id), name TEXT NOT NULL, "
               "trophy BIGINT NOT NULL, mm_score BIGINT NOT NULL, wave BIGINT NOT NULL, xp BIGINT NOT NULL, "
               "league_no BIGINT NOT NULL, avatar_no BIGINT NOT NULL, updated BIGINT NOT NULL)");
        // Same order as LeaderBoard sorts by, ties included; the next index does this for waves.
        Run(c, "CREATE INDEX game_over_trophy ON game_over (trophy DESC, updated, client_id)");
        Run(c, "CREATE INDEX game_over_wave ON game_over (wave DESC, updated, client_id)");
        Run(c, "CREATE TABLE request_ids (id TEXT PRIMARY KEY, fingerprint TEXT NOT NULL, status BIGINT NOT NULL, "
               "content_type TEXT NOT NULL, body BYTEA NOT NULL, created BIGINT NOT NULL, "
               "key_record TEXT NOT NULL DEFAULT '')");
        Run(c, "CREATE INDEX request_ids_created ON request_ids (created)");
        // SQLite numbers its rows itself; here the order of the values is a column.
        Run(c, "CREATE TABLE debug_values (seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
               "created BIGINT NOT NULL, address TEXT NOT NULL, value BYTEA NOT NULL)");
    }
    if (version < 2) {
        Run(c, "CREATE TABLE rate_events (scope TEXT NOT NULL, key TEXT NOT NULL, at BIGINT NOT NULL)");
        Run(c, "CREATE INDEX rate_events_key ON rate_events (scope, key, at)");
    }
    // Runs at every opening, whatever the version, so a key added to ProfileKeys gets its column
    // without a new schema version. Existing rows hold NULL there, which LoadWhere leaves out.
    for (const ProfileKey& k : ProfileKeys())
        Run(c, "ALTER TABLE clients ADD COLUMN IF NOT EXISTS " + std::string(k.Name) + " " + ColumnType(k));
    if (version < kSchemaVersion) {
        Run(c, "DELETE FROM schema_version");
        Run(c, "INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(kSchemaVersion)});
    }
    Run(c, "COMMIT");
}

// The id is claimed first, by a row only this transaction can see: a second
// sender of the same id (from any process) waits on that row, and once the
// first commits it reads the recorded reply instead of running the work.
Reply PgStorage::ApplyOnce(std::string_view requestId, std::string_view fingerprint,
                           const std::function<Reply()>& work) {
    // A call from within a unit joins it: its work runs in the outer transaction, and its own id
    // is neither claimed nor recorded.
    if (t_unitStore == this && t_unitConn) return work();
    Lease lease(*this);
    Conn& c = *lease;
    Run(c, "BEGIN");
    const std::string id(requestId);
    // An empty id skips the claim and the record, but the work still runs as one transaction.
    if (!id.empty()) {
        // Status 0 and the empty body only hold the place until the UPDATE below. If the first
        // sender rolls back, its row disappears and the waiting INSERT goes through, so the second
        // sender does the work.
        Result claim = Run(c,
                           "INSERT INTO request_ids (id, fingerprint, status, content_type, body, created) "
                           "VALUES ($1, $2, 0, '', ''::bytea, $3) ON CONFLICT (id) DO NOTHING",
                           {id, std::string(fingerprint), std::to_string(NowMs())});
        if (claim.Changed() == 0) {
            Result q = Run(c, "SELECT fingerprint, status, content_type, encode(body, 'hex'), key_record "
                              "FROM request_ids WHERE id = $1",
                           {id});
            Run(c, "COMMIT");
            // A prune can delete the old row between the failed claim and this read.
            if (q.Rows() == 0) throw StorageUnavailable("request id vanished while it was read");
            // The same id with a different fingerprint is another request, so it gets neither the
            // recorded reply nor a run of its work.
            if (q.Text(0, 0) != fingerprint) return Reply{409, "text/plain; charset=utf-8", "request id already used"};
            Reply recorded{static_cast<int>(q.Int(0, 1)), q.Text(0, 2), Unhex(q.Text(0, 3))};
            recorded.KeyRecord = q.Text(0, 4);
            return recorded;
        }
    }
    Reply reply;
    // From here until the pair is cleared, storage calls made by `work` on this thread go to `c`.
    // Calls it makes from another thread would lease their own connection and stay outside the
    // transaction.
    t_unitStore = this;
    t_unitConn = &c;
    try {
        reply = work();
    } catch (...) {
        // Left set, these would send the thread's later calls to a connection already back in the
        // pool. The rollback that follows removes the claim too, so the same id can be sent again.
        t_unitStore = nullptr;
        t_unitConn = nullptr;
        throw;
    }
    t_unitStore = nullptr;
    t_unitConn = nullptr;
    if (!id.empty()) {
        // A reply of 429 (too many requests) is not recorded, so the same id may succeed later.
        // What the work wrote, such as rate events, still commits.
        if (reply.Status == 429) {
            Run(c, "DELETE FROM request_ids WHERE id = $1", {id});
        } else {
            Run(c, "UPDATE request_ids SET status = $2, content_type = $3, body = decode($4, 'hex'), key_record = $5 "
                   "WHERE id = $1",
                // Reply bytes go as hex: they are not text in the database's encoding.
                {id, std::to_string(reply.Status), reply.ContentType, HexText(reply.Body), reply.KeyRecord});
        }
        PruneWhenDue(c);
    }
    Run(c, "COMMIT");
    return reply;
}

// Called once for each newly handled request that has an id: the first 499 calls return at once
// and the 500th deletes old rows within the caller's transaction.
void PgStorage::PruneWhenDue(Conn& c) {
    if (++m_writesSincePrune < kPruneEvery) return;
    m_writesSincePrune = 0;
    Run(c, "DELETE FROM request_ids WHERE created < $1", {std::to_string(NowMs() - kRequestIdKeepMs)});
    // With a highest seq of 10,250 this removes 1 to 250 and keeps 10,000. On an empty table MAX
    // is NULL, so nothing matches.
    Run(c, "DELETE FROM debug_values WHERE seq <= (SELECT MAX(seq) FROM debug_values) - $1",
        {std::to_string(kDebugValuesKept)});
    // Zero means CountEvents has not yet set a window in this store, so there is no telling which
    // events are still needed and none are deleted.
    if (int64_t keep = m_longestWindowMs.load(); keep > 0)
        Run(c, "DELETE FROM rate_events WHERE at <= $1", {std::to_string(NowMs() - keep)});
}

// `makeUn` runs while a connection is held, and if it throws no record is written. A number drawn
// from the sequence is not given back when a later step fails, so numbers can have gaps.
StoredClient PgStorage::CreateClient(const ProfileValues& values,
                                     const std::function<std::string(int64_t no)>& makeUn) {
    StoredClient out;
    With(false, [&](Conn& c) {
        // The number comes first, so the save code goes in with the record.
        Result n = Run(c, "SELECT nextval(pg_get_serial_sequence('clients', 'no'))");
        StoredClient made;
        made.No = n.Int(0, 0);
        made.Id = NewClientId();
        made.Un = makeUn(made.No);
        std::string columns = "no, id, un, locked, created, updated";
        // $4 stands for both created and updated, so a new record starts with the two equal.
        std::string marks = "$1, $2, $3, 0, $4, $4";
        Params p = {std::to_string(made.No), made.Id, made.Un, std::to_string(NowMs())};
        for (const auto& [key, value] : values) {
            columns += ", " + std::string(key->Name);
            p.push_back(ValueText(value));
            // The value was just added, so the list's size is its placeholder number: the first
            // profile value becomes $5.
            marks += ", $" + std::to_string(p.size());
        }
        Run(c, "INSERT INTO clients (" + columns + ") VALUES (" + marks + ")", p);
        made.Values = values;
        out = std::move(made);
    });
    return out;
}

// `column` becomes part of the SQL text, so it must be a fixed name as the callers here pass; only
// `value` travels as a parameter.
std::optional<StoredClient> PgStorage::LoadWhere(Conn& c, const char* column, const std::string& value) {
    Result q = Run(c, "SELECT no, id, un, locked, key_hash" + m_clientColumns + " FROM clients WHERE " + column +
                          " = $1",
                   {value});
    if (q.Rows() == 0) return std::nullopt;
    StoredClient s;
    s.No = q.Int(0, 0);
    s.Id = q.Text(0, 1);
    s.Un = q.Text(0, 2);
    s.Locked = q.Int(0, 3) != 0;
    s.KeyHash = q.Text(0, 4);
    // Columns 0 to 4 are the fixed ones; the profile keys follow in the order the constructor
    // listed them.
    int col = 5;
    for (const ProfileKey& k : ProfileKeys()) {
        int i = col++;
        // A key never stored is left out, not given a default. The column number has already moved
        // on, so later keys stay aligned.
        if (q.IsNull(0, i)) continue;
        switch (k.Kind) {
        case ValueKind::Text:
        case ValueKind::List: s.Values.emplace_back(&k, q.Text(0, i)); break;
        case ValueKind::Int: s.Values.emplace_back(&k, q.Int(0, i)); break;
        case ValueKind::Bool: s.Values.emplace_back(&k, q.Int(0, i) != 0); break;
        }
    }
    return s;
}

std::optional<StoredClient> PgStorage::LoadClient(std::string_view id) {
    std::optional<StoredClient> out;
    With(false, [&](Conn& c) { out = LoadWhere(c, "id", std::string(id)); });
    return out;
}

std::optional<StoredClient> PgStorage::LoadClientByNo(int64_t no) {
    std::optional<StoredClient> out;
    With(false, [&](Conn& c) { out = LoadWhere(c, "no", std::to_string(no)); });
    return out;
}

std::optional<StoredClient> PgStorage::LoadClientByKeyHash(std::string_view keyHash) {
    // Records without a key hold an empty hash, so a search for one would return some unrelated
    // client.
    if (keyHash.empty()) return std::nullopt;
    std::optional<StoredClient> out;
    With(false, [&](Conn& c) { out = LoadWhere(c, "key_hash", std::string(keyHash)); });
    return out;
}

// False means no client has that id; setting the hash it already has still counts as a change.
bool PgStorage::SetKeyHash(std::string_view id, std::string_view keyHash) {
    int64_t changed = 0;
    With(false, [&](Conn& c) {
        changed = Run(c, "UPDATE clients SET key_hash = $1 WHERE id = $2", {std::string(keyHash), std::string(id)})
                      .Changed();
    });
    return changed > 0;
}

bool PgStorage::UpdateClient(std::string_view id, const ProfileValues& values) {
    // One statement with only the sent keys: the row lock orders updates of one
    // profile from every process, and none overwrites another's keys.
    Params p = {std::to_string(NowMs())};
    std::string sets = "updated = $1";
    for (const auto& [key, value] : values) {
        // $1 is the time, so two values take $2 and $3 and the id becomes $4. With no values only
        // the time is written, and the result still tells whether the client exists.
        p.push_back(ValueText(value));
        sets += ", " + std::string(key->Name) + " = $" + std::to_string(p.size());
    }
    p.emplace_back(id);
    int64_t changed = 0;
    With(false, [&](Conn& c) {
        changed = Run(c, "UPDATE clients SET " + sets + " WHERE id = $" + std::to_string(p.size()), p).Changed();
    });
    return changed > 0;
}

// Keeps the order of `ids`. Unknown ids are skipped, so the result can be shorter than the request
// and must not be matched to it by position.
std::vector<StoredClient> PgStorage::LoadClients(const std::vector<std::string>& ids) {
    std::vector<StoredClient> out;
    With(false, [&](Conn& c) {
        for (const std::string& id : ids)
            if (auto s = LoadWhere(c, "id", id)) out.push_back(std::move(*s));
    });
    return out;
}

// Sorts by distance from `mmScore`, taking a missing score as 0: for 100, a client at 90 comes
// before one at 130. At equal distance the more recently updated one comes first.
std::vector<std::string> PgStorage::FindOpponents(std::string_view exceptId, int64_t mmScore, int count) {
    std::vector<std::string> ids;
    With(false, [&](Conn& c) {
        Result q = Run(c, "SELECT id FROM clients WHERE id <> $1 AND locked = 0 "
                          "ORDER BY ABS(COALESCE(mm_score, 0) - $2), updated DESC LIMIT $3",
                       {std::string(exceptId), std::to_string(mmScore), std::to_string(count)});
        for (int i = 0; i < q.Rows(); ++i) ids.push_back(q.Text(i, 0));
    });
    return ids;
}

// The sum is done inside the UPDATE, so invites arriving together are each counted. A missing
// count becomes 1, and one at the maximum stays there while the call still returns true.
bool PgStorage::AddInvite(int64_t no) {
    const ProfileKey* key = FindProfileKey("inv_cnt");
    int64_t changed = 0;
    With(false, [&](Conn& c) {
        changed = Run(c, "UPDATE clients SET inv_cnt = LEAST(COALESCE(inv_cnt, 0) + 1, $1), updated = $2 WHERE no = $3",
                      {std::to_string(key->Max), std::to_string(NowMs()), std::to_string(no)})
                      .Changed();
    });
    return changed > 0;
}

// Locking deletes nothing: FindOpponents, LeaderBoard and Rank filter on this flag when they read,
// so unlocking brings the client back.
bool PgStorage::SetLocked(std::string_view id, bool locked) {
    int64_t changed = 0;
    With(false, [&](Conn& c) {
        changed = Run(c, "UPDATE clients SET locked = $1 WHERE id = $2", {locked ? "1" : "0", std::string(id)}).Changed();
    });
    return changed > 0;
}

// Replaces all three texts, including any not yet taken.
bool PgStorage::SetLater(std::string_view id, const LaterChanges& later) {
    int64_t changed = 0;
    With(false, [&](Conn& c) {
        changed = Run(c, "UPDATE clients SET later_set = $1, later_add = $2, later_support = $3 WHERE id = $4",
                      {later.Set, later.Add, later.Support, std::string(id)})
                      .Changed();
    });
    return changed > 0;
}

// No value means no such client; a client with nothing waiting gives three empty texts. The old
// texts come from the subquery, as the updated row itself already holds the cleared ones.
std::optional<LaterChanges> PgStorage::TakeLater(std::string_view id) {
    std::optional<LaterChanges> out;
    With(false, [&](Conn& c) {
        // Read and cleared in one statement: two takers never both get the changes.
        Result q = Run(c, "UPDATE clients c SET later_set = '', later_add = '', later_support = '' FROM "
                          "(SELECT id, later_set, later_add, later_support FROM clients WHERE id = $1 FOR UPDATE) old "
                          "WHERE c.id = old.id RETURNING old.later_set, old.later_add, old.later_support",
                       {std::string(id)});
        if (q.Rows() > 0) out = LaterChanges{q.Text(0, 0), q.Text(0, 1), q.Text(0, 2)};
    });
    return out;
}

// Keeps one row per client, and the latest result replaces the former even when its scores are
// lower. The EXISTS test makes an unknown client change no rows and return false instead of
// breaking the foreign key.
bool PgStorage::RecordGameOver(const GameOverRecord& r) {
    int64_t changed = 0;
    With(false, [&](Conn& c) {
        changed = Run(c,
                      "INSERT INTO game_over (client_id, name, trophy, mm_score, wave, xp, league_no, avatar_no, updated) "
                      "SELECT $1, $2, $3, $4, $5, $6, $7, $8, $9 WHERE EXISTS (SELECT 1 FROM clients WHERE id = $1) "
                      "ON CONFLICT (client_id) DO UPDATE SET name = excluded.name, trophy = excluded.trophy, "
                      "mm_score = excluded.mm_score, wave = excluded.wave, xp = excluded.xp, "
                      "league_no = excluded.league_no, avatar_no = excluded.avatar_no, updated = excluded.updated",
                      {r.Id, r.Name, std::to_string(r.Trophy), std::to_string(r.MmScore), std::to_string(r.Wave),
                       std::to_string(r.Xp), std::to_string(r.LeagueNo), std::to_string(r.AvatarNo),
                       std::to_string(NowMs())})
                      .Changed();
    });
    return changed > 0;
}

// Among equal scores the one recorded earlier stands higher, then the smaller client id, so the
// order is the same on each call.
std::vector<BoardEntry> PgStorage::LeaderBoard(int board, int count) {
    const std::string score = std::string("g.") + BoardColumn(board);
    std::vector<BoardEntry> out;
    With(false, [&](Conn& c) {
        Result q = Run(c, "SELECT g.name, " + score + ", g.xp, g.league_no, g.avatar_no FROM game_over g "
                          "JOIN clients c ON c.id = g.client_id WHERE c.locked = 0 ORDER BY " + score +
                          " DESC, g.updated, g.client_id LIMIT $1",
                       {std::to_string(count)});
        for (int i = 0; i < q.Rows(); ++i)
            out.push_back(BoardEntry{q.Text(i, 0), q.Int(i, 1), q.Int(i, 2), q.Int(i, 3), q.Int(i, 4)});
    });
    return out;
}

// Counts the unlocked entries ahead of this one and adds 1: with scores 300, 200 and 200, the
// later of the two equal ones has two ahead and ranks 3. A client that is locked or has no
// recorded game gets -1.
int64_t PgStorage::Rank(int board, std::string_view id) {
    const std::string score = std::string("g.") + BoardColumn(board);
    int64_t rank = -1;
    With(false, [&](Conn& c) {
        // The rank is the place in the board's own order, ties included.
        Result q = Run(c, "SELECT (SELECT COUNT(*) FROM game_over g JOIN clients c ON c.id = g.client_id "
                          "WHERE c.locked = 0 AND (" + score + " > m.score OR (" + score + " = m.score AND "
                          "(g.updated < m.updated OR (g.updated = m.updated AND g.client_id < m.client_id))))) + 1 "
                          "FROM (SELECT " + score + " AS score, g.updated, g.client_id FROM game_over g "
                          "JOIN clients c ON c.id = g.client_id WHERE g.client_id = $1 AND c.locked = 0) m",
                       {std::string(id)});
        if (q.Rows() > 0) rank = q.Int(0, 0);
    });
    return rank;
}

void PgStorage::AddDebugValue(std::string_view address, std::string_view value) {
    With(false, [&](Conn& c) {
        Run(c, "INSERT INTO debug_values (created, address, value) VALUES ($1, $2, decode($3, 'hex'))",
            {std::to_string(NowMs()), std::string(address), HexText(value)});
    });
}

// Counts a key's events after `sinceMs` and gives the oldest and newest of them. It also remembers
// the longest window asked for, which PruneWhenDue uses so that it does not delete events still
// being counted.
EventWindow PgStorage::CountEvents(std::string_view scope, std::string_view key, int64_t sinceMs) {
    int64_t window = NowMs() - sinceMs;
    // Raises the maximum without a lock. A failed exchange reloads `seen`, and the loop ends once
    // this window is stored or another thread has stored one at least as long.
    for (int64_t seen = m_longestWindowMs.load(); window > seen && !m_longestWindowMs.compare_exchange_weak(seen, window);) {
    }
    EventWindow w;
    // Outside a unit the advisory lock is skipped, since it would end with its own statement. Two
    // keys with equal hashes merely wait for each other; the count still compares the full text.
    With(false, [&](Conn& c) {
        // Held to the end of the unit: the count and the attempt it lets through
        // come before any other process's count of the same key. The count is its
        // own statement, so it sees what the lock's last holder committed.
        if (t_unitStore == this && t_unitConn == &c)
            Run(c, "SELECT pg_advisory_xact_lock(hashtext($1), hashtext($2))", {std::string(scope), std::string(key)});
        Result q = Run(c, "SELECT COUNT(*), COALESCE(MIN(at), 0), COALESCE(MAX(at), 0) FROM rate_events "
                          "WHERE scope = $1 AND key = $2 AND at > $3",
                       {std::string(scope), std::string(key), std::to_string(sinceMs)});
        // With no events in the window all three numbers are 0.
        w = EventWindow{q.Int(0, 0), q.Int(0, 1), q.Int(0, 2)};
    });
    return w;
}

// `atMs` must come from the same clock as NowMs, because counting and pruning compare it with
// times from there.
void PgStorage::AddEvent(std::string_view scope, std::string_view key, int64_t atMs) {
    With(false, [&](Conn& c) {
        Run(c, "INSERT INTO rate_events (scope, key, at) VALUES ($1, $2, $3)",
            {std::string(scope), std::string(key), std::to_string(atMs)});
    });
}

// Also clears keys that continue with a space: "a" removes "a" and "a b" but not "ab". starts_with
// compares literally, so % or _ in a key has no special meaning.
void PgStorage::ClearEvents(std::string_view scope, std::string_view key) {
    const std::string k(key);
    With(false, [&](Conn& c) {
        Run(c, "DELETE FROM rate_events WHERE scope = $1 AND (key = $2 OR starts_with(key, $3))",
            {std::string(scope), k, k + " "});
    });
}

} // namespace server
