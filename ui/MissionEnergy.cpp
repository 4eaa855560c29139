/*
 * Gates mission starts on energy worked out from the profile's stored time and the current time:
 * StartMission asks Require, which reads Amount, and only then calls PacketManager::MissionStart.
 */
#include "ui/MissionEnergy.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"

#include <string>

int MissionEnergy::Amount() {
    GameClient* client = MenuLinks::Profile();
    return client ? CommonDB::EnergyCurrentAmount(client->energy_time.Val(), MenuLinks::Now()) : 0;
}

bool MissionEnergy::Require() {
    if (Amount() >= 1) return true;
    GUIManager::ShowPopupMessage(POPUP::FillEnergy, std::to_string(CommonDB::FillEnergyCost));
    return false;
}

bool MissionEnergy::StartMission() {
    if (!Require()) return false;
    PacketManager::MissionStart();
    return true;
}
