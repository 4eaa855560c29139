/*
 * Connects static hooks of the menus, network, audio and platform services to the game flow, and
 * passes command-line tags on to analytics. The lambdas in Wire capture nothing and look up the
 * client, managers and player when they are called, so wiring can come before those objects exist
 * and a replaced one is picked up. Several of them check for a missing object and then do nothing
 * or return a neutral value.
 */
#include "flow/ServiceLinks.h"

#include "audio/SoundManager.h"
#include "combat/Player.h"
#include "core/GameDic.h"
#include "core/GameLang.h"
#include "core/VeltraAnalytics.h"
#include "engine/InvariantText.h"
#include "engine/RunOptions.h"
#include "flow/GameManager.h"
#include "flow/MissionManager.h"
#include "net/PacketManager.h"
#include "net/RealtimeManager.h"
#include "core/BotRecords.h"
#include "services/AndroidPlugin.h"
#include "services/PushManager.h"
#include "ui/GUILoadingAd.h"
#include "ui/GUIManager.h"
#include "ui/StartMessage.h"
#include "ui/WidgetLoadScene.h"

#include <cstdio>

void ServiceLinks::Wire() {
    // Hands out a bare pointer while GameManager::Client keeps ownership; it is null when there is
    // no client, so callers should ask again rather than keep it.
    MenuLinks::Client = [] { return GameManager::Client.get(); };
    PacketManager::Client = [] { return GameManager::Client.get(); };
    PacketManager::OnAccountLocked = [] { StartMessage::Show(START_MSG::Locked); };
    PacketManager::ShowToast = [](Dic key) { GUIManager::ShowToast(GameDic::tr(key)); };
    PacketManager::ShowToastValue = [](Dic key, int value) {
        GUIManager::ShowToast(engine::Format(GameDic::tr(key), {engine::Arg(value)}));
    };
    PacketManager::ShowNoConnection = [] { GUIManager::ShowNoConnection(); };
    MenuLinks::CurrentTimeRough = [] { return GameManager::CurrentTimeRough(); };
    MenuLinks::IsOfflineOperation = [] { return MissionManager::IsOfflineOperation(); };
    MenuLinks::ConnectRealtime = [] {
        // With bot records active the request to connect is dropped without a message.
        if (RealtimeManager::Me && !BotRecords::Active()) RealtimeManager::Me->Connect();
    };
    MenuLinks::RealtimeConnected = [] { return RealtimeManager::Connected; };
    WidgetLoadScene::OnFullyShown = [](const std::vector<std::string>& fields) {
        if (GameManager::Me) GameManager::Me->LoadFromScreenData(fields);
    };
    // A key that ParseDic knows is translated through the dictionary. Any other is looked up among
    // the screen texts between percent signs, "quit" as "%quit%", and gives an empty string while
    // no language is loaded.
    AndroidPlugin::Text = [](std::string_view key) {
        if (auto dic = ParseDic(key)) return GameDic::tr(*dic);
        // The desktop side's own words are screen texts.
        return GameDic::Lang ? GameLang::Lookup(GameDic::Lang->StTexts, "%" + std::string(key) + "%") : std::string();
    };
    AndroidPlugin::CountTag = [](const std::string& tag) { VeltraAnalytics::AddTag(tag, 1); };
    PushManager::StorePlayerId = [](const std::string& playerId) {
        // False tells the caller that the id was not stored because there is no profile yet.
        // Otherwise the field is set first, since ClientUpdate is given just its name and not the
        // value.
        if (!GameManager::Client) return false;
        GameManager::Client->notif_id = playerId;
        PacketManager::ClientUpdate(std::vector<std::string>{"notif_id"});
        return true;
    };
    GUILoadingAd::WireAds();
    SoundManager::InStrike = [] { return GameManager::GameMode == GameMODE::Strike; };
    SoundManager::DogfightMeasure = [] { return Player::Me ? Player::Me->DFCPercent : 0.0f; };
    if (engine::RunOptions::dumpProfile) {
        static bool hooked = false;
        // The hooks above are plain assignments that can be repeated, but an exit hook is added,
        // so a second Wire without this flag would print the profile twice.
        if (!hooked) {
            hooked = true;
            // `--dump-profile`: the profile as the server would get it, at the end of the run.
            engine::RunOptions::AddExitHook([] {
                if (GameManager::Client) {
                    GameManager::Client->UpdateMongoClient();
                    std::printf("profile %s %s\n", GameClient::MainId().c_str(), GameManager::Client->ToJson().c_str());
                } else {
                    std::printf("profile none\n");
                }
            });
        }
    }
}

void ServiceLinks::ApplyRunTags() {
    for (const std::string& tag : engine::RunOptions::tags) {
        size_t eq = tag.find('=');
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c".
        std::string key = tag.substr(0, eq), value = tag.substr(eq + 1);
        // A value that parses as an integer is stored as a number, other values as text: "wave=3"
        // sets 3, "mode=fast" sets "fast".
        if (auto n = engine::InvariantText::ParseInt(value)) VeltraAnalytics::SetTag(key, *n);
        else VeltraAnalytics::SetTag(key, value);
    }
}
