// The menu layer: the interface root, its layers in draw order, one builder per
// screen (ui/screens/), and the navigator's tables of what each screen serves.
#include "ui/Screens.h"

#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "ui/FPSDisplay.h"
#include "ui/GUILoadingAd.h"
#include "ui/GUIFreeTouch.h"
#include "ui/GUIManager.h"
#include "ui/GUINoConnection.h"
#include "ui/GUITop.h"
#include "ui/GameColors.h"
#include "ui/WidgetCareerSelectMission.h"
#include "ui/WidgetChangeName.h"
#include "ui/WidgetDailyReward.h"
#include "ui/WidgetGiftCode.h"
#include "ui/WidgetGiftCodePopup.h"
#include "ui/WidgetInviteCode.h"
#include "ui/WidgetShop.h"
#include "ui/WidgetEndlessInfo.h"
#include "ui/WidgetEndlessSelectMission.h"
#include "ui/WidgetExit.h"
#include "ui/WidgetFreeHangarCam.h"
#include "ui/WidgetFillEnergy.h"
#include "ui/WidgetOurGames.h"
#include "ui/WidgetWheelOfFortune.h"
#include "ui/WidgetHome.h"
#include "ui/WidgetPause.h"
#include "ui/WidgetPauseAmmo.h"
#include "ui/WidgetPauseSetting.h"
#include "ui/WidgetOperations.h"
#include "ui/WidgetRankUp.h"
#include "ui/WidgetRanking.h"
#include "ui/WidgetPrivacyPolicy.h"
#include "ui/WidgetRateUs.h"
#include "ui/WidgetSetting.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetOnlineSearch.h"
#include "ui/WidgetSplashScreen.h"
#include "ui/WidgetStrike.h"
#include "ui/WidgetStrikeBegin.h"
#include "ui/WidgetStrikeEnded.h"
#include "ui/WidgetStrikeEnding.h"
#include "ui/WidgetWaiting4Spawn.h"
#include "ui/WidgetToast.h"
#include "ui/WidgetAirPlanes.h"
#include "ui/WidgetAmmo.h"
#include "ui/WidgetBuyAmmo.h"
#include "ui/WidgetBuyFighter.h"
#include "ui/WidgetEquipments.h"
#include "ui/WidgetFighterNeeded.h"
#include "ui/WidgetUnlockSooner.h"
#include "ui/WidgetUpgrade.h"
#include "ui/screens/ScreenBuilders.h"
#include "ui/screens/ScreenKit.h"

using engine::GameObject;
using namespace ui::kit;

namespace ui {

// Works in a fixed order because each step uses pointers from the one before: the builders need
// the layer objects, a few need the navigator, and the tables need the finished widgets. Each
// screen is built here once, whether or not the player opens it.
GUIManager* BuildMenuLayer(GameObject* parent) {
    // A local object, so it stays alive until the return and spans the building of the whole tree.
    engine::World::Batch batch;
    GameObject* rootObject = GameObject::Create("_UIRoot", parent);
    auto* root = rootObject->AddComponent<engine::ui::UiRoot>();
    root->scaleMode = engine::ui::UiRoot::ScaleMode::Expand;
    GameObject::Create("GUICamera", rootObject);
    rootObject->AddComponent<GameColors>();
    // Created before the screens because BuildHome, BuildShop and BuildDailyReward take it as an
    // argument; its tables are filled further down, once the widgets exist.
    auto* nav = rootObject->AddComponent<GUIManager>();

    // The open hangar under every screen: drags turn its camera, taps go to the navigator.
    auto* freeTouch = Make<GUIFreeTouch>(rootObject, "FreeTouch");
    freeTouch->Stretch();
    // One step below the sections panel; with equal depths, nothing here would say which of the
    // two lies in front.
    freeTouch->depth = kSectionsDepth - 1;
    auto* sections = Make<engine::ui::Panel>(rootObject, "Sections");
    sections->Stretch();
    sections->depth = kSectionsDepth;
    // Popups have a panel of their own, so their order against the sections rests on its depth and
    // not on when a screen is built.
    auto* popups = Make<engine::ui::Panel>(rootObject, "Popups");
    popups->Stretch();
    popups->depth = kPopupsDepth;

    // The parent passed in decides the layer, and the calls below switch between the two more than
    // once. When adding a screen, match it to its table: Sections widgets go in SectionStructs,
    // Popups widgets in PopupStructs.
    WidgetSplashScreen* splash = screens::BuildSplashScreen(Obj(sections));
    WidgetHome* home = screens::BuildHome(Obj(sections), nav);
    WidgetLoadScene* load = screens::BuildLoadScene(Obj(sections));
    WidgetStrikeBegin* briefing = screens::BuildStrikeBegin(Obj(sections));
    WidgetStrike* strike = screens::BuildStrike(Obj(sections));
    WidgetStrikeEnding* ending = screens::BuildStrikeEnding(Obj(sections));
    WidgetStrikeEnded* results = screens::BuildStrikeEnd(Obj(sections));
    WidgetWaiting4Spawn* wait = screens::BuildWait4Spawn(Obj(sections));
    // Class and role differ in name here: a WidgetSetting serves SECTION::Profile, while
    // POPUP::Pause_Setting uses WidgetPauseSetting.
    WidgetSetting* profile = screens::BuildProfile(Obj(sections));
    WidgetFreeHangarCam* freeCam = screens::BuildFreeHangarCam(Obj(sections));
    WidgetExit* exit = screens::BuildExit(Obj(popups));
    WidgetChangeName* changeName = screens::BuildChangeName(Obj(popups));
    WidgetPause* pause = screens::BuildPause(Obj(popups));
    WidgetPauseAmmo* pauseAmmo = screens::BuildPauseAmmo(Obj(popups));
    WidgetPauseSetting* pauseSetting = screens::BuildPauseSetting(Obj(popups));
    WidgetShop* shop = screens::BuildShop(Obj(popups), nav);
    WidgetDailyReward* dailyReward = screens::BuildDailyReward(Obj(popups), nav);
    // This widget serves POPUP::GiftCodePopup and the next one POPUP::GiftCode. The rows accept
    // either pointer, so a swap would compile and open the wrong popup.
    WidgetGiftCodePopup* giftAnnouncement = screens::BuildGiftCodePopup(Obj(popups));
    WidgetGiftCode* giftCode = screens::BuildGiftCode(Obj(popups));
    WidgetInviteCode* inviteCode = screens::BuildInviteCode(Obj(popups));
    WidgetEndlessSelectMission* endless = screens::BuildSelectMissionEndless(Obj(sections));
    WidgetCareerSelectMission* career = screens::BuildSelectMissionCareer(Obj(sections));
    WidgetOperations* operations = screens::BuildOperations(Obj(popups));
    WidgetRanking* ranking = screens::BuildRanking(Obj(popups));
    WidgetRankUp* rankUp = screens::BuildRankUp(Obj(popups));
    WidgetStoyInfo* storyInfo = screens::BuildStoyInfo(Obj(popups));
    WidgetEndlessInfo* endlessInfo = screens::BuildEndlessInfo(Obj(popups));
    WidgetOnlineSearch* onlineSearch = screens::BuildOnlineSearch(Obj(popups));
    WidgetRateUs* rateUs = screens::BuildRateUs(Obj(popups));
    WidgetPrivacyPolicy* privacy = screens::BuildPrivacyPolicy(Obj(popups));
    WidgetWheelOfFortune* wheel = screens::BuildSpinwheel(Obj(popups));
    WidgetFillEnergy* fillEnergy = screens::BuildFillEnergy(Obj(popups));
    WidgetOurGames* ourGames = screens::BuildOurGames(Obj(popups));
    WidgetAirPlanes* airPlanes = screens::BuildAirPlanes(Obj(sections));
    WidgetBuyFighter* buyFighter = screens::BuildBuyFighter(Obj(sections));
    WidgetUpgrade* upgrade = screens::BuildUpgrade(Obj(sections));
    WidgetAmmo* ammo = screens::BuildAmmo(Obj(sections));
    WidgetEquipments* equipments = screens::BuildEquipments(Obj(sections));
    WidgetBuyAmmo* buyAmmo = screens::BuildBuyAmmo(Obj(popups));
    WidgetUnlockSooner* unlockSooner = screens::BuildUnlockSooner(Obj(popups));
    WidgetFighterNeeded* fighterNeeded = screens::BuildFighterNeeded(Obj(popups));

    // Each widget built under Sections has one row: a label, its SECTION value, the widget and a
    // second SECTION value. That last one is None for the splash, home, loading and strike screens
    // and Home for the rest, except BuyFighter, which gives AirPlanes. The assignment replaces the
    // whole table.
    nav->SectionStructs = {
        {"Splash Screen", SECTION::SplashScreen, splash, SECTION::None},
        {"Home", SECTION::Home, home, SECTION::None},
        {"Load Scene", SECTION::LoadScene, load, SECTION::None},
        {"Strike Begin", SECTION::StrikeBegin, briefing, SECTION::None},
        {"Strike", SECTION::Strike, strike, SECTION::None},
        {"Strike Ending", SECTION::StrikeEnding, ending, SECTION::None},
        {"Strike End", SECTION::StrikeEnd, results, SECTION::None},
        {"Wait 4 Spawn", SECTION::Wait4Spawn, wait, SECTION::None},
        {"Select Mission Endless", SECTION::SelectMissionEndless, endless, SECTION::Home},
        {"Select Mission Career", SECTION::SelectMissionCareer, career, SECTION::Home},
        {"Profile", SECTION::Profile, profile, SECTION::Home},
        {"Free Hangar Cam", SECTION::FreeHangarCam, freeCam, SECTION::Home},
        {"Air Planes", SECTION::AirPlanes, airPlanes, SECTION::Home},
        {"Buy Fighter", SECTION::BuyFighter, buyFighter, SECTION::AirPlanes},
        {"Upgrade", SECTION::Upgrade, upgrade, SECTION::Home},
        {"Ammo", SECTION::Ammo, ammo, SECTION::Home},
        {"Equipments", SECTION::Equipments, equipments, SECTION::Home},
    };
    // The same layout for the widgets under Popups. The last value is None except in the two
    // Pause_ rows, which give PauseMenu. MissionEnergy asks for its refill by POPUP::FillEnergy,
    // so that row must stay while it does.
    nav->PopupStructs = {
        {"Exit", POPUP::Exit, exit, POPUP::None},
        {"ChangeName", POPUP::ChangeName, changeName, POPUP::None},
        {"Shop", POPUP::Shop, shop, POPUP::None},
        {"Daily Reward", POPUP::DailyRewardPopup, dailyReward, POPUP::None},
        {"Gift Code Popup", POPUP::GiftCodePopup, giftAnnouncement, POPUP::None},
        {"Gift Code", POPUP::GiftCode, giftCode, POPUP::None},
        {"Invite Code", POPUP::InviteCode, inviteCode, POPUP::None},
        {"Operations", POPUP::Operations, operations, POPUP::None},
        {"Ranking", POPUP::Ranking, ranking, POPUP::None},
        {"RankUp", POPUP::RankUp, rankUp, POPUP::None},
        {"Story Info", POPUP::StoyInfo, storyInfo, POPUP::None},
        {"Endless Info", POPUP::EndlessInfo, endlessInfo, POPUP::None},
        {"Online Search", POPUP::OnlineSearch, onlineSearch, POPUP::None},
        {"Rate Us", POPUP::RateUs, rateUs, POPUP::None},
        {"Privacy Policy", POPUP::PrivacyPolicy, privacy, POPUP::None},
        {"Spinwheel", POPUP::Spinwheel, wheel, POPUP::None},
        {"FillEnergy", POPUP::FillEnergy, fillEnergy, POPUP::None},
        {"OurGames", POPUP::OurGames, ourGames, POPUP::None},
        {"Buy Ammo", POPUP::BuyAmmo, buyAmmo, POPUP::None},
        {"Unlock Sooner", POPUP::UnlockSooner, unlockSooner, POPUP::None},
        {"Fighter Needed", POPUP::FighterNeeded, fighterNeeded, POPUP::None},
        {"Pause Menu", POPUP::PauseMenu, pause, POPUP::None},
        {"Pause Setting", POPUP::Pause_Setting, pauseSetting, POPUP::PauseMenu},
        {"Pause Buy Ammo", POPUP::Pause_BuyAmmo, pauseAmmo, POPUP::PauseMenu},
    };

    // These three widgets are also in the section table; when one is replaced, change both places.
    nav->SplashScreen = splash;
    nav->wdgHome = home;
    nav->LoadMissionScreen = load;
    // From here the builders get the root instead of a layer, and their results have no row in
    // either table: the navigator reaches them through fields of its own.
    nav->TopWidget = screens::BuildTopBar(rootObject);
    // The navigator keeps the object rather than the component, so the builder's result is
    // dereferenced and must not be null.
    nav->LoadingAd = screens::BuildLoadingAd(rootObject)->gameObject();
    screens::BuildHousePromo(rootObject);
    nav->ToastScreen = screens::BuildToast(rootObject);
    nav->NoConnection = screens::BuildNoConnection(rootObject);

    engine::ui::Panel* fpsLayer = FullPanel(rootObject, "FPS");
    fpsLayer->depth = kFpsDepth;
    auto* fps = Obj(fpsLayer)->AddComponent<FPSDisplay>();
    fps->lblFPS = MakeLabel(Obj(fpsLayer), "Label", "", 18, {0, 0}, {8, 8}, {160, 24});
    return nav;
}

// Takes one of two routes. With a navigator it only switches section, as BuildMenuLayer has
// already built that HUD; without one it makes a root and colours, calls the same BuildStrike and
// starts the showing itself.
void ShowStrikeHud() {
    if (GUIManager::Me) {
        GUIManager::GoToSection(SECTION::Strike, "");
        return;
    }
    engine::World::Batch batch;
    // Without the game's start-up there is no dictionary: the HUD brings one,
    // so its texts read in the language the store and the settings choose.
    if (!GameDic::Me) {
        // Created without a parent, so the dictionary isn't part of the HUD's tree. It comes
        // before BuildStrike so that it is there when the HUD's texts are made.
        auto* dic = GameObject::Create("GameDic")->AddComponent<GameDic>();
        dic->LoadBuiltIn();
        dic->Init();
    }
    GameObject* rootObject = GameObject::Create("_StrikeUI");
    auto* root = rootObject->AddComponent<engine::ui::UiRoot>();
    root->scaleMode = engine::ui::UiRoot::ScaleMode::Expand;
    rootObject->AddComponent<GameColors>();
    WidgetStrike* strike = screens::BuildStrike(rootObject);
    // From hidden, so the showing applies its data and slides in.
    strike->ShowPercent = 0;
    // Both flags default to true in MenuWidget. With LastStateIsShow true, ProcessHead would pop
    // the request without animating; with PrevStat true, it would skip SetData and UpdateGUIInfo.
    strike->LastStateIsShow = false;
    strike->PrevStat = false;
    // The base Show queues the request and activates the object; the transition runs in later
    // Updates, which read the state set above. At the default speed it takes about a third of a
    // second.
    strike->Show(0.0f, "");
}

} // namespace ui
