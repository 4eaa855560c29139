#pragma once
// Where the server keeps its records. One small interface so that the SQLite
// store can be joined by another database later; the request handlers never
// see SQL. Every method is safe to call from several threads at once.
#include "server/Profile.h"
#include "server/RateEvents.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

/// A reply as it goes back to the game (and as a repeated request id gets it again).
struct Reply {
    Reply() = default;
    Reply(int status, std::string contentType, std::string body)
        : Status(status), ContentType(std::move(contentType)), Body(std::move(body)) {}

    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::string Body;
    /// A reply that hands out a record's key holds a placeholder for it, and the
    /// record's id here, so that the key itself is never stored with the reply.
    std::string KeyRecord;
    /// Sent as Retry-After when above 0.
    int RetryAfterSeconds = 0;
};

/// One player's record.
struct StoredClient {
    std::string Id;
    int64_t No = -1;
    /// The account's save code: invite code, "-", PIN. Only the restore reply carries it.
    std::string Un;
    bool Locked = false;
    /// SHA-256 of the record's key (hex); empty for a record made before records had keys.
    std::string KeyHash;
    /// The profile keys that have a value, in the profile's order.
    ProfileValues Values;
};

/// Changes kept for a player until the game asks for them ("later").
struct LaterChanges {
    std::string Set;
    std::string Add;
    std::string Support;
};

/// The latest game-over record of a player: the leaderboards read these.
struct GameOverRecord {
    std::string Id;
    std::string Name;
    int64_t Trophy = 0;
    int64_t MmScore = 0;
    int64_t Wave = 0;
    int64_t Xp = 0;
    int64_t LeagueNo = 0;
    int64_t AvatarNo = -1;
};

/// One ranked player: board 0 ranks by trophies, board 1 by endless waves.
struct BoardEntry {
    std::string Name;
    int64_t Score = 0;
    int64_t Xp = 0;
    int64_t LeagueNo = 0;
    int64_t AvatarNo = -1;
};

/// The database cannot be reached now (or no connection to it came free in time); the
/// request is answered 503 and may be sent again.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The newest schema this server knows; a database on a newer one is refused at start.
constexpr int kSchemaVersion = 2;

/// The message a database on a newer schema is refused with.
std::string NewerSchemaMessage(int found);

/// Every backend also keeps the rate limits' attempts, so that they hold across processes.
class Storage : public RateEvents {
public:
    ~Storage() override = default;

    /// Whether the database answers now (the readiness check of a load balancer).
    virtual bool Ready() { return true; }

    /// Runs `work` as one unit, once per request id: its writes and its reply
    /// commit together (or not at all when it throws), and a repeat of the id gets
    /// the recorded reply without running anything. An id seen before with another
    /// request gives 409. With an empty id the unit runs and nothing is recorded;
    /// a 429 is never recorded either, so the same packet may try again later.
    virtual Reply ApplyOnce(std::string_view requestId, std::string_view fingerprint,
                            const std::function<Reply()>& work) = 0;

    /// A new record with the given keys; `makeUn` builds the save code from the new player number.
    virtual StoredClient CreateClient(const ProfileValues& values,
                                      const std::function<std::string(int64_t no)>& makeUn) = 0;
    virtual std::optional<StoredClient> LoadClient(std::string_view id) = 0;
    virtual std::optional<StoredClient> LoadClientByNo(int64_t no) = 0;
    /// The record whose key hashes to `keyHash`.
    virtual std::optional<StoredClient> LoadClientByKeyHash(std::string_view keyHash) = 0;
    /// Keeps the hash of the record's key; false when there is no such record.
    virtual bool SetKeyHash(std::string_view id, std::string_view keyHash) = 0;
    /// Stores the given keys and leaves the others; false when there is no such record.
    virtual bool UpdateClient(std::string_view id, const ProfileValues& values) = 0;
    /// Records in the order of `ids`; unknown ids are skipped.
    virtual std::vector<StoredClient> LoadClients(const std::vector<std::string>& ids) = 0;
    /// Up to `count` ids of other unlocked players, nearest match-making score first.
    virtual std::vector<std::string> FindOpponents(std::string_view exceptId, int64_t mmScore, int count) = 0;
    /// One more redeemed invite for player `no`; false when there is no such player.
    virtual bool AddInvite(int64_t no) = 0;
    virtual bool SetLocked(std::string_view id, bool locked) = 0;

    /// Queues changes for a player (support tools, tests); false for an unknown id.
    virtual bool SetLater(std::string_view id, const LaterChanges& later) = 0;
    /// Hands out the queued changes and clears them; nullopt for an unknown id.
    virtual std::optional<LaterChanges> TakeLater(std::string_view id) = 0;

    /// Keeps the record as the player's latest; false for an unknown id.
    virtual bool RecordGameOver(const GameOverRecord& record) = 0;
    virtual std::vector<BoardEntry> LeaderBoard(int board, int count) = 0;
    /// 1-based rank on the board, -1 when the player has no record there.
    virtual int64_t Rank(int board, std::string_view id) = 0;

    /// Keeps one value a game sent for diagnosis.
    virtual void AddDebugValue(std::string_view address, std::string_view value) = 0;
};

} // namespace server
