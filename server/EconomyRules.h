#pragma once
// What the server believes of a profile write. The game changes its economy on
// the device and tells the server afterwards, so the server cannot replay the
// operations; it checks instead that no balance or score moved further than
// the game's own operations could have moved it since the record's last write.
// The caps come from the common database the server hands out.
#include "server/Profile.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace server {

/// The most one operation of the game can add to a profile.
struct EconomyRules {
    /// False when no common database was read: only the keys' ranges hold.
    bool Known = false;
    /// The gold one redeemed invite pays the redeemer; the server books it itself.
    int64_t InviteGold = 0;
    /// The gift code in lower case; "gift_code" may take no other new value.
    std::string GiftCode;
    int64_t Gold = 0;
    int64_t Money = 0;
    int64_t Trophy = 0;
    int64_t Wave = 0;
    /// Units of one ammunition kind.
    int64_t Ammo = 0;
    int64_t MmScore = 1;
    /// Money one gold is worth: the experience gold spending earns.
    double MoneyPerGold = 0;
    /// The starting profile, the base of a new record.
    int64_t StartGold = 0;
    int64_t StartMoney = 0;
    int64_t StartXp = 0;
    int64_t StartTrophy = 0;
    /// One write may carry the gains of one operation, and of one more for every
    /// this many seconds since the record's last write (updates the game lost on the way).
    int64_t SecondsPerOperation = 60;
    /// The most operations one write may carry (also a new record's).
    int64_t MaxOperations = 50;
    /// (MinTrophy, Category) of each league, rising: the league a game-over record may name.
    std::vector<std::pair<int64_t, int64_t>> Leagues;
};

/// The category of the league `trophy` reaches; 0 below the first.
int64_t LeagueCategory(const EconomyRules& rules, int64_t trophy);

/// No mission scores more: about four times the trophies of the top league's threshold.
constexpr int64_t kLargestMissionScore = 20'000;
/// The most packs one purchase buys (the shops' sliders stop there).
constexpr int64_t kLargestPurchasePacks = 40;

/// The caps of the common database as CommonDB holds it now (the caller loads it).
EconomyRules RulesFromCommonDB(int64_t largestMissionScore = kLargestMissionScore);

/// One key of a write that the server did not store.
struct Refusal {
    std::string Key;
    /// Why, for the log and the reply: numbers and rule, nothing secret.
    std::string Reason;
};

/// Checks the sent values against the stored ones (`stored` null for a new record, which
/// starts from the starting profile) for a write that may carry `operations` operations.
/// Refused keys are removed from `sent`.
std::vector<Refusal> CheckProfileWrite(const EconomyRules& rules, const ProfileValues* stored, ProfileValues& sent,
                                       int64_t operations);

/// How many operations a write may carry `elapsedSeconds` after the record's last write (negative: none known).
int64_t OperationsSince(const EconomyRules& rules, int64_t elapsedSeconds);

} // namespace server
