#include "flow/MissionManager.h"

#include "flow/GameMode.h"

void MissionManager::InitMission() {
    // The mission set-up starts: the briefing is up and the player's fighter may move.
    flow::SetGameMode(GameMODE::StrikeBegining);
}
