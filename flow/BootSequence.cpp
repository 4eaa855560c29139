/*
 * Runs the two halves of the boot around the player's profile. Start compares the app version with
 * the database's limits, then obtains the profile, hands it to GameManager::Client and reports it
 * to the server as known or new. Finish dereferences that profile, so it may run only after Start
 * has returned true.
 */
#include "flow/BootSequence.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/TextShaper.h"
#include "core/VeltraAnalytics.h"
#include "core/VeltraDebug.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "flow/GameManager.h"
#include "flow/ProfileRepair.h"
#include "net/PacketManager.h"
#include "services/AndroidPlugin.h"
#include "services/VideoADManager.h"
#include "ui/GUIManager.h"
#include "ui/StartMessage.h"

#include <string>
#include <vector>

bool BootSequence::Start(GameManager& gm) {
    if (gm.Version < CommonDB::MinVersion) {
        StartMessage::Show(START_MSG::ForceUpgrade);
        engine::Log::Info("Version " + std::to_string(gm.Version) + " is below the minimum " +
                          std::to_string(CommonDB::MinVersion) + "; start stopped");
        return false;
    }
    if (gm.Version < CommonDB::RecomandedVersion) StartMessage::Show(START_MSG::OptionalUpgrade);

    VeltraDebug::Log("Game Manager Started!");
    engine::Log::Info("Game Manager Started!");
    StoredProfile profile = ProfileRepair::LoadOrRepair();
    // Ownership moves to the static pointer; profile.existed is still readable, since only the
    // client member is moved from.
    GameManager::Client = std::move(profile.client);
    if (profile.existed) {
        engine::Log::Info("Client : " + GameClient::MainId());
        PacketManager::ClientUpdate();
    } else {
        PacketManager::ClientNew([](const PacketReply& reply) { PacketManager::StoreNewClientReply(reply); });
    }

    engine::Audio::SetInterfaceVolume(gm.GUIVolume);
    // With no wait left, GameManager::Update leaves the splash as soon as the data and the hangar
    // scene are both in.
    if (gm.DebugMode != DebugMODE::NoDebug) gm.WaitAtSplash = 0;
    return true;
}

void BootSequence::Finish(GameManager& gm) {
    GameClient& client = *GameManager::Client;
    engine::Log::Info("Finalizing Client Data!");
    VeltraDebug::Log("Finalizing Client Data!");
    std::string clean = TextShaper::Unmark(client.name);
    if (clean != client.name) client.name = clean;
    PacketManager::ClientUpdate(std::vector<std::string>{"name"});

    GUIManager::FillInitInfo();
    // GameManager::Update holds the splash until this is set, even when the hangar has finished
    // loading.
    gm.AllDataGatheredFromServer = true;

    if (VideoADManager::Me) VideoADManager::Me->InitADSystems();
    VeltraAnalytics::AddTag("sessions", 1);
    VeltraAnalytics::SetTag("version", gm.Version);

    if (AndroidPlugin::Me) {
        std::string fp = AndroidPlugin::Me->CallStatic("FP");
        if (!fp.empty()) PacketManager::DebugOnServer(fp);
    }

    // The starting value that HangarArrival::Later compares with to notice a league change.
    gm.prevLeague = CommonDB::TrophyToLeague(client.trophy.Val());
}

bool BootSequence::TutorialDue(const GameClient& client) {
    // A missing tag counts as unfinished, but a player with 1000 trophies or more skips the
    // tutorial anyway.
    return VeltraAnalytics::GetTag<int>("tut_finished", 0) == 0 && client.trophy.Val() < 1000;
}
