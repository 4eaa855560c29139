#include "flow/MissionManager.h"

#include "core/CommonDB.h"
#include "flow/GameManager.h"

bool MissionManager::IsOnlineOperation() {
    for (const auto& op : CommonDB::Operations)
        if (op.UID.Val() == OperationUID) return op.isOnline;
    return false;
}

void MissionManager::InitMission() {
    // The mission set-up starts: the briefing is up and the player's fighter may move.
    GameManager::SetMode(GameMODE::StrikeBegining);
}
