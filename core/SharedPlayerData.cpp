/*
 * Builds the local player's fight record from the profile as plain copies, so later profile
 * changes do not reach it.
 */
#include "core/SharedPlayerData.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"

SharedPlayerData SharedPlayerData::FromProfile(const GameClient& p) {
    return SharedPlayerData(GameClient::MainId(), p.name, CommonDB::TrophyToLeague(p.trophy.Val()),
                            p.fighter_id.Val(), p.slot_0.Val(), p.slot_1.Val(), p.slot_2.Val(),
                            p.mm_score.Val());
}
