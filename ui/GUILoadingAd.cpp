/*
 * Waits for a rewarded video from a list of networks. Show resets the counters and picks the first
 * network, Update polls it every frame and moves on when its time is up, and Finish closes the
 * overlay and reports the outcome. Every wait ends through Finish, with the network shown or None.
 * WireAds is separate: it fills the hooks through which the ad manager and the menus reach each
 * other.
 */
#include "ui/GUILoadingAd.h"

#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/VeltraDebug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/math/Vector3.h"
#include "net/PacketManager.h"
#include "ui/WidgetHome.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetHousePromo.h"
#include "ui/WidgetWheelOfFortune.h"
#include "services/VideoADManager.h"
#include "ui/GUIManager.h"

void GUILoadingAd::Show() {
    CheckedADSystems = 0;
    showingAd = false;
    // Counted once per wait; PickNextSystem reads the list afresh and checks its own index, in
    // case the configuration has become shorter.
    MaxADSystems = static_cast<int>(CommonDB::ADConfig().ADSystems.size());
    gameObject()->SetActive(true);
    // With no preferred network there is nothing to wait for.
    if (MaxADSystems == 0) {
        GUIManager::ShowToast(GameDic::tr(Dic::ad_not_available));
        Finish(ADSystem::None);
        return;
    }
    PickNextSystem();
}

// Restarts the clock for the next network and asks the ad manager to reload. CheckedADSystems is
// raised after the pick, so it counts the current network too.
void GUILoadingAd::PickNextSystem() {
    ShowTime = engine::Time::time;
    const auto systems = CommonDB::ADConfig().ADSystems;
    CurAdSystem = CheckedADSystems < static_cast<int>(systems.size()) ? systems[CheckedADSystems] : ADSystem::None;
    ++CheckedADSystems;
    VeltraDebug::Log(std::string(EnumName(CurAdSystem)));
    if (VideoADManager::Me) VideoADManager::Me->ReloadALLSystems();
}

// The result is stored before it is reported, and switching the object off comes last, which also
// ends the polling.
void GUILoadingAd::Finish(ADSystem network) {
    FinishedWith = network;
    PacketManager::ShopAdFinished(network);
    gameObject()->SetActive(false);
}

void GUILoadingAd::Update() {
    if (Ring) Ring->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, -240.0f * static_cast<float>(engine::Time::unscaledTime)));
    VideoADManager* ads = VideoADManager::Me;
    // Without an ad manager nothing can arrive, so the wait ends at once.
    if (!ads) {
        Finish(ADSystem::None);
        return;
    }
    const CommonDB::ADConfigData config = CommonDB::ADConfig();
    // With two networks and a delay of 5, the second is picked after 5 seconds and the wait gives
    // up after about 10. ExclusiveAd gives up after the first network.
    if (engine::Time::time - ShowTime > config.ADSystemDelay) {
        if (CheckedADSystems >= MaxADSystems || config.ExclusiveAd) {
            GUIManager::ShowToast(GameDic::tr(Dic::ad_not_available));
            Finish(ADSystem::None);
            return;
        }
        // No return here: the new network is asked in this same frame.
        PickNextSystem();
    }
    switch (CurAdSystem) {
    case ADSystem::Tapsell:
    case ADSystem::AdMob:
    case ADSystem::UnityAds:
    case ADSystem::ADColony:
        if (ads->Available(CurAdSystem)) {
            showingAd = true;
            // Kept in a local so that Finish reports the network that was asked, whatever the call
            // to show it does to this object.
            const ADSystem shown = CurAdSystem;
            ads->ShowRewardOn(shown);
            Finish(shown);
        }
        break;
    default: break; // the other networks never have a video: keep waiting
    }
}

// The hooks capture nothing and look up the current manager when called, so they stay valid when
// the menus are destroyed or built again.
void GUILoadingAd::WireAds() {
    VideoADManager::ShowLoadingAd = [] {
        if (!GUIManager::Me || !GUIManager::Me->LoadingAd) return;
        if (auto* overlay = GUIManager::Me->LoadingAd->GetComponent<GUILoadingAd>()) overlay->Show();
    };
    VideoADManager::FillEnergyForFree = [] { PacketManager::ShopFillenergy(); };
    VideoADManager::GrantWheelSpin = [] {
        if (auto* wheel = GUIManager::Popup<WidgetWheelOfFortune>()) wheel->AdShowedSuccessfullty();
    };
    VideoADManager::ShowSpecialPrize = [](bool show) {
        if (!GUIManager::Me || !GUIManager::Me->wdgHome) return;
        if (auto& alert = GUIManager::Me->wdgHome->objSpecialPrizeAlert) alert->SetActive(show);
    };
    // A device build puts its ad SDK here first; the desktop shows its own promotions.
    if (!VideoADManager::MakeTapsellSdk)
        VideoADManager::MakeTapsellSdk = [] { return std::make_shared<HousePromoAds>(); };
    WidgetLoadScene::CountMissionPlay = [] { ++VideoADManager::MissionPlayCounter; };
    MenuLinks::ReloadAds = [] {
        if (!VideoADManager::Me) return;
        VideoADManager::Me->ReloadALLSystems();
        VideoADManager::Me->CheckRewardVideoAvailable();
    };
}
