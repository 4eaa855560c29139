#include "flow/MissionManager.h"

#include "core/CommonDB.h"
#include "engine/Log.h"
#include "engine/Watch.h"
#include "flow/GameManager.h"

bool MissionManager::IsOnlineOperation() {
    for (const auto& op : CommonDB::Operations)
        if (op.UID.Val() == OperationUID) return op.isOnline;
    return false;
}

void MissionManager::InitMission() {
    // The mission set-up starts: the briefing is up and the player's fighter may move.
    GameManager::GameMode = GameMODE::StrikeBegining;
    engine::Watch::Set("mode", GameModeName(GameMODE::StrikeBegining));
    engine::Trace::Print("mode", GameModeName(GameMODE::StrikeBegining));
}
