#include "flow/GameScenes.h"

#include "audio/RadioManager.h"
#include "audio/SoundManager.h"
#include "combat/LastKillManager.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "flow/GameManager.h"
#include "flow/HangarScene.h"
#include "flow/Levels.h"
#include "flow/Loading.h"
#include "flow/MissionLinks.h"
#include "flow/MissionManager.h"
#include "flow/OnlineLinks.h"
#include "flow/RangeScene.h"
#include "net/PacketManager.h"
#include "net/RealtimeManager.h"
#include "net/ServerManager.h"
#include "services/AndroidPlugin.h"
#include "services/AnalyticsService.h"
#include "services/GameServicesManager.h"
#include "services/PushManager.h"
#include "services/RemoteConfigManager.h"
#include "services/VideoADManager.h"
#include "ui/GUIManager.h"
#include "ui/GameSettings.h"
#include "ui/WidgetRateUs.h"
#include "ui/WidgetSetting.h"
#include "ui/Screens.h"

using engine::GameObject;
using engine::Overrides;

namespace flow {

namespace {

void BuildLoadingScene() {
    GameObject::Create("GameServicesManager")->AddComponent<GameServicesManager>();
    GameObject* ui = GameObject::Create("LoadingUI");
    // Laid out like the menu layer, so its logo is where the splash screen's is.
    ui->AddComponent<engine::ui::UiRoot>()->scaleMode = engine::ui::UiRoot::ScaleMode::Expand;
    GameObject* panelObj = GameObject::Create("Panel", ui);
    auto* panel = panelObj->AddComponent<engine::ui::Panel>();
    panel->Stretch();
    ui::BuildGameLogo(panelObj);
    auto* ring = GameObject::Create("Ring", panelObj)->AddComponent<engine::ui::Sprite>();
    ring->spriteName = "icon loading";
    ring->PinTo({0.5f, 0.25f});
    ring->SetSize(64, 64);

    GameObject* go = GameObject::Create("Loading");
    auto* loading = go->AddComponent<Loading>();
    Overrides::Apply("Loading", "FadeSpeed", loading->FadeSpeed);
    Overrides::Apply("Loading", "FadeStart", loading->FadeStart);
    Overrides::Apply("Loading", "AudioDelay", loading->AudioDelay);
    Overrides::Apply("Loading", "LoadDelay", loading->LoadDelay);
    Overrides::Apply("Loading", "GameServicesTimeout", loading->GameServicesTimeout);
    loading->Panel = panel;
    loading->Ring = ring;
    auto* intro = go->AddComponent<engine::AudioSource>();
    intro->clip = engine::AudioClips::Get("intro");
    intro->group = engine::AudioGroup::Interface;
    loading->Intro = intro;
}

// The long-lived objects: created once, kept across every later scene load.
void BuildGuiScene() {
    std::vector<engine::Handle<GameObject>> mainObjects;
    auto keep = [&](GameObject* g) {
        mainObjects.emplace_back(g);
        return g;
    };

    GameObject* dicObj = keep(GameObject::Create("GameDic"));
    auto* dic = dicObj->AddComponent<GameDic>();
    dic->LoadBuiltIn();

    // The navigator starts before the game manager: the splash is up when the start step runs.
    keep(ui::BuildMenuLayer(nullptr)->gameObject());

    GameObject* gmObj = keep(GameObject::Create("GameManager"));
    auto* gm = gmObj->AddComponent<GameManager>();
    Overrides::Apply("GameManager", "Version", gm->Version);
    int debugMode = static_cast<int>(gm->DebugMode);
    Overrides::Apply("GameManager", "DebugMode", debugMode);
    gm->DebugMode = static_cast<DebugMODE>(std::clamp(debugMode, 0, 2));
    Overrides::Apply("GameManager", "NoWaitMode", gm->NoWaitMode);
    Overrides::Apply("GameManager", "UseLocalDic", gm->UseLocalDic);
    Overrides::Apply("GameManager", "GUIVolume", gm->GUIVolume);
    Overrides::Apply("GameManager", "WaitAtSplash", gm->WaitAtSplash);


    keep(GameObject::Create("PacketManager"))->AddComponent<PacketManager>();
    keep(GameObject::Create("SoundManager"))->AddComponent<SoundManager>();
    keep(GameObject::Create("RadioManager"))->AddComponent<RadioManager>();
    // The settings' volumes scale the mix the managers are built with (their field defaults).
    GameSettings::ApplyMusicVolume = [](float v) {
        if (SoundManager::Me) SoundManager::Me->BackgroundMusicMaxVolume = 0.75f * v;
    };
    GameSettings::ApplyRadioVolume = [](float v) {
        if (RadioManager::Me) RadioManager::Me->RadioVolume = 0.75f * v;
    };
    // The scene is built in one batch: the managers are awake once it has loaded.
    static int s_applySettings = 0;
    s_applySettings = engine::SceneManager::AddSceneLoadedHook([](const std::string&) {
        engine::SceneManager::RemoveSceneLoadedHook(s_applySettings);
        GameSettings::ApplyStored();
    });
    WidgetSetting::OpenOutside = [](const std::string& what) {
        AndroidPlugin* p = AndroidPlugin::Me;
        if (!p) return;
        if (what == "RateUs") p->RateUs();
        else if (what == "ShowSupport") p->ShowSupport();
        else if (what == "OurGames") p->OurGames();
        else if (what == "ShowInstagramChannel") p->ShowInstagramChannel();
    };
    WidgetRateUs::OpenRating = [] {
        if (AndroidPlugin::Me) AndroidPlugin::Me->RateUs();
    };
    keep(GameObject::Create("AndroidPlugin"))->AddComponent<AndroidPlugin>();
    keep(GameObject::Create("RemoteConfigManager"))->AddComponent<RemoteConfigManager>();
    keep(GameObject::Create("PushManager"))->AddComponent<PushManager>();
    keep(GameObject::Create("VideoADManager"))->AddComponent<VideoADManager>();

    GameObject* strike = keep(GameObject::Create("StrikeTimeParent"));
    GameObject::Create("MissionManager", strike)->AddComponent<MissionManager>();
    // Lives only while a mission runs: leaving one puts time back to normal.
    GameObject::Create("LastKillManager", strike)->AddComponent<LastKillManager>();
    WireMissionLinks();
    // The match channel lives with the menus: the search starts there and the match outlives scene loads.
    WireOnlineLinks(*keep(GameObject::Create("RealtimeManager"))->AddComponent<RealtimeManager>());
    gm->StrikeTimeParent = strike;

    GameObject* smObj = GameObject::Create("ServerManager");
    smObj->AddComponent<ServerManager>();
    mainObjects.emplace_back(smObj);
    gm->AllMainObjects = mainObjects;
    // The transport wakes last: it starts the game manager, keeps every main
    // object across scene loads and switches them off until the database is in.
    ServerManager::OnWake = [] {
        GameManager* g = GameManager::Me;
        if (!g) return;
        g->Init();
        for (auto& h : g->AllMainObjects) {
            if (!h) continue;
            engine::Object::DontDestroyOnLoad(h.Get());
            if (!h->GetComponent<ServerManager>()) h->SetActive(false);
        }
    };
    ServerManager::OnDatabaseLoaded = [] {
        if (GameManager::Me) GameManager::Me->EnableMainObjects();
    };
}

} // namespace

void RegisterGameScenes() {
    engine::SceneManager::Register("Loading", [] { BuildLoadingScene(); });
    engine::SceneManager::Register("GUI", [] { BuildGuiScene(); });
    RegisterLevelScenes();
    RegisterHangarAndViewerScenes();
    // The hangar with its manager, camera, fighters and mounted stores replaces the plain room.
    RegisterHangarScene();
    RegisterRangeScene();
    RegisterRangeAIScene();
}

} // namespace flow
