#pragma once
// The messages of the match channel: what the game sends, and what it accepts
// from the match server. Every value on the wire is a text; readers check what
// they get (match, ids, team numbers and counts, finite coordinates) and name
// the fault, so a bad peer costs a log line and never an index out of range.
#include "core/SharedPlayerData.h"
#include "engine/math/Vector3.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RandomSource;
} // namespace engine

namespace net::match {

/// Participants of one match, bots included.
inline constexpr int kMaxParticipants = 8;
/// Participants on one team.
inline constexpr int kMaxPerTeam = 7;
/// Team numbers run 0..kMaxTeam (the base of team t is at t × 45 degrees).
inline constexpr int kMaxTeam = 7;
/// Longest id, match id or target read.
inline constexpr size_t kMaxIdChars = 64;
/// Longest players list read.
inline constexpr size_t kMaxPlayersChars = 8 * 1024;
/// The opponents the host asks for, and the details it asks about them.
inline constexpr int kOpponentsAsked = 8;
inline constexpr std::string_view kOpponentDetail = "name trophy fighter_id slot_0 slot_1 slot_2 mm_score";
inline constexpr std::string_view kOpponentSort = "trophy";
/// The naval battle always plays on its own scene.
inline constexpr int kNavyOperation = 4;
inline constexpr int kNavyScene = 15;

/// Incoming "requestMatch": a match was formed.
struct MatchFormed {
    std::string MatchId;
    std::string Host;
    int Operation = -1;
    std::string PlayersData;
    std::vector<SharedPlayerData> Players;
};

/// Incoming "startMatch".
struct MatchStart {
    std::string Match;
    int Operation = -1;
    int SceneNo = 0;
    std::string PlayersData;
    std::vector<SharedPlayerData> Players;
};

/// Incoming "pos".
struct PosReport {
    std::string Id;
    std::string Match;
    engine::Vector3 Position;
};

/// Incoming "shot".
struct ShotReport {
    std::string Id;
    std::string Match;
    int Slot = 0;
    /// The target's pilot id; "null" when the shot had none.
    std::string Target;
};

/// Incoming "respawn".
struct RespawnReport {
    std::string Id;
    std::string Match;
};

/// A players list as a match allows it: at most 8 records with their own ids, teams 0..7, at most 7 on one.
std::optional<std::vector<SharedPlayerData>> ReadPlayers(std::string_view list, std::string& error);

std::optional<MatchFormed> ReadRequestMatch(std::string_view json, std::string& error);
std::optional<MatchStart> ReadStartMatch(std::string_view json, std::string& error);
std::optional<PosReport> ReadPos(std::string_view json, std::string& error);
std::optional<ShotReport> ReadShot(std::string_view json, std::string& error);
std::optional<RespawnReport> ReadRespawn(std::string_view json, std::string& error);

/// "x,y,z" in decimal text.
std::string FormatXyz(const engine::Vector3& p);
/// Three finite numbers joined by ","; nothing otherwise.
std::optional<engine::Vector3> ParseXyz(std::string_view text);

std::string RequestMatchJson(std::string_view game, int operation, std::string_view id, int mmscore, double timeout,
                             const SharedPlayerData& player);
std::string StartMatchJson(std::string_view match, int operation, int sceneNo, std::string_view playersData);
std::string PosJson(std::string_view id, std::string_view match, const engine::Vector3& p);
std::string ShotJson(std::string_view id, std::string_view match, int slot, std::string_view target);
std::string RespawnJson(std::string_view id, std::string_view match);

/// The scene of a match: the naval one for the naval battle, else 1 up to league − 1, at most 5.
int PickScene(int operation, int league, engine::RandomSource& random);

/// The host's completed players list: each bot filled from the opponent at its place (or at random).
std::string CompletePlayers(const std::vector<SharedPlayerData>& records,
                            const std::vector<std::map<std::string, std::string>>& opponents, int operation,
                            const SharedPlayerData& local, engine::RandomSource& random);

} // namespace net::match
