#pragma once
// Matches without the network: the participant list of a team battle, a
// deathmatch or a naval battle made here instead of by the match server, from
// bots filled as the match host fills them or from a file of records. The run
// chooses the source once (`--bots N`, `--bots-file FILE`); the mission set-up
// asks for the list when a match starts.
#include "core/SharedPlayerData.h"
#include "engine/Random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BotRecords {
public:
    /// Participants of one match, the local player included.
    static constexpr int kMaxParticipants = 8;
    /// Ids of bots start with this; every other id is a human player's.
    static constexpr std::string_view kBotPrefix = "bot-";
    /// In a file, the record with this id is the local player: its team is kept, the rest comes from the profile.
    static constexpr std::string_view kSelfId = "self";
    /// Longest file of records read.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    /// Matches of this run get `botCount` generated bots (capped so the match holds at most 8).
    static void UseBots(int botCount, uint64_t seed);
    /// Matches of this run get these records (as a file gives them).
    static void UseRecords(std::vector<SharedPlayerData> records, uint64_t seed);
    /// Reads a file of records in the text form and uses them; false with `error` naming the fault.
    static bool UseFile(const std::string& path, uint64_t seed, std::string& error);
    /// Back to matches from the network.
    static void Clear();
    /// Whether this run's matches come from here rather than the match server.
    static bool Active();

    /// The participants of a match of operation `opUID` for the local player `player`, in match
    /// order: the player's own record (its id is the profile's main id) and the others.
    static std::vector<SharedPlayerData> MatchRecords(int opUID, const SharedPlayerData& player);

    // ---- the pieces, for the match host of an online match as well ----

    /// The player first (team 0), then `botCount` bots with ids "bot-1", "bot-2", ... filled at
    /// random; at most 8 participants in all.
    static std::vector<SharedPlayerData> FillBots(int opUID, const SharedPlayerData& player, int botCount,
                                                  engine::RandomSource& random);
    /// The team of the participant at `index` (0 the player): one team each in a deathmatch,
    /// otherwise teams 0 and 4 in turn.
    static int TeamOf(int opUID, int index);
    /// Whether the id is a bot's.
    static bool IsBot(std::string_view id) { return id.substr(0, kBotPrefix.size()) == kBotPrefix; }

    /// A players list: each record's text followed by "#".
    static std::string FormatPlayersList(const std::vector<SharedPlayerData>& records);
    /// Reads a players list: split on "#", pieces of blank space skipped; the error names the record.
    static std::optional<std::vector<SharedPlayerData>> ParsePlayersList(std::string_view text, std::string& error);
    /// A players list as a match needs it: at most 8 records, each with its own non-empty id.
    static std::optional<std::vector<SharedPlayerData>> ParseMatchFile(std::string_view text, std::string& error);

private:
    static inline std::optional<int> s_botCount;
    static inline std::optional<std::vector<SharedPlayerData>> s_records;
    static inline engine::RandomSource s_random{1};
};
