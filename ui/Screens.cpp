#include "ui/Screens.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "ui/FPSDisplay.h"
#include "ui/GUIManager.h"
#include "ui/GUITop.h"
#include "ui/GameColors.h"
#include "ui/WidgetExit.h"
#include "ui/WidgetHome.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetSplashScreen.h"
#include "ui/WidgetToast.h"

#include <string>

using engine::GameObject;

namespace {

GameObject* Child(GameObject* parent, std::string name) { return GameObject::Create(std::move(name), parent); }

template <typename T> T* Part(GameObject* parent, std::string name) {
    return Child(parent, std::move(name))->AddComponent<T>();
}

WidgetSplashScreen* BuildSplash(GameObject* sections) {
    GameObject* go = Child(sections, "SplashScreen");
    auto* w = go->AddComponent<WidgetSplashScreen>();
    w->contMain = Part<MenuPanel>(go, "Main");
    GameObject* main = w->contMain->gameObject();
    w->BlackBack = Part<MenuPanel>(main, "BlackBack");
    w->Logo = Part<MenuPanel>(main, "Logo");
    w->progress = Part<MenuBar>(main, "Progress");
    w->lblTipOfTheDay = Part<MenuLabel>(main, "TipOfTheDay");
    return w;
}

WidgetLoadScene* BuildLoadScene(GameObject* sections) {
    GameObject* go = Child(sections, "LoadScene");
    auto* w = go->AddComponent<WidgetLoadScene>();
    w->contMain = Part<MenuPanel>(go, "Main");
    GameObject* main = w->contMain->gameObject();
    w->objHangar = Child(main, "Hangar");
    w->objCareer = Child(main, "Career");
    w->objEndless = Child(main, "Endless");
    w->objTeamOnline = Child(main, "TeamOnline");
    w->objDeathMatch = Child(main, "DeathMatch");
    w->objNavyOnline = Child(main, "NavyOnline");
    w->progress = Part<MenuBar>(main, "Progress");
    w->lblTipOfTheDay = Part<MenuLabel>(main, "TipOfTheDay");
    return w;
}

WidgetHome* BuildHome(GameObject* sections) {
    GameObject* go = Child(sections, "Home");
    auto* w = go->AddComponent<WidgetHome>();
    w->contLeft = Part<MenuPanel>(go, "Left");
    w->contRight = Part<MenuPanel>(go, "Right");
    w->contBottom = Part<MenuPanel>(go, "Bottom");
    GameObject* right = w->contRight->gameObject();
    GameObject* daily = Child(right, "DailyReward");
    w->lblDailyReward = Part<MenuLabel>(daily, "Countdown");
    GameObject* wheel = Child(right, "SpecialPrize");
    w->objWheelReady = Child(wheel, "Ready");
    w->objWheelWaiting = Child(wheel, "Waiting");
    w->objSpecialPrizeAlert = Child(wheel, "Alert");
    w->icnSpecialPrize = Child(go, "SpecialPrizeMarker");
    return w;
}

WidgetExit* BuildExit(GameObject* popups) {
    GameObject* go = Child(popups, "Exit");
    auto* w = go->AddComponent<WidgetExit>();
    w->contMain = Part<MenuPanel>(go, "Main");
    return w;
}

GUITop* BuildTopBar(GameObject* root, GUIManager* nav) {
    GameObject* go = Child(root, "TopBar");
    auto* top = go->AddComponent<GUITop>();

    GameObject* player = Child(go, "Player");
    nav->icnAvatar = Part<MenuSprite>(player, "Avatar");
    nav->lblPlayerName = Part<MenuLabel>(player, "Name");
    nav->lblLevel = Part<MenuLabel>(player, "Level");
    nav->lblXP = Part<MenuLabel>(player, "XP");
    nav->prgsXP = Part<MenuBar>(player, "XPBar");
    nav->effXP = Child(player, "XPEffect");

    GameObject* trophy = Child(go, "Trophy");
    nav->lblTrophy = Part<MenuLabel>(trophy, "Count");
    nav->prgsTrophy = Part<MenuBar>(trophy, "Bar");
    nav->icnLeague = Part<MenuSprite>(trophy, "League");
    nav->effTrophy = Child(trophy, "Effect");

    GameObject* gold = Child(go, "Gold");
    nav->lblGold = Part<MenuLabel>(gold, "Amount");
    nav->effGold = Child(gold, "Effect");
    top->btnPlus = Child(gold, "Plus");

    GameObject* money = Child(go, "Money");
    nav->lblMoney = Part<MenuLabel>(money, "Amount");
    nav->effMoney = Child(money, "Effect");

    GameObject* energy = Child(go, "Energy");
    top->btnEnergy = energy;
    top->prgsEnergy = Part<MenuBar>(energy, "Bar");
    top->lblEnergyFull = Child(energy, "Full");
    top->lblEnergyTimer = Part<MenuLabel>(energy, "Countdown");
    top->effEnergy = Child(energy, "Effect");

    top->btnProfile = Child(go, "Profile");
    top->btnSetting = Child(go, "Setting");
    top->btnBack = Child(go, "Back");

    // Effects play when switched on; they start off.
    for (GameObject* effect : {nav->effXP.Get(), nav->effTrophy.Get(), nav->effGold.Get(), nav->effMoney.Get(),
                               top->effEnergy.Get()})
        effect->SetActive(false);
    // The game manager shows the bar on arrival in the hangar.
    go->SetActive(false);
    return top;
}

WidgetToast* BuildToast(GameObject* root) {
    GameObject* go = Child(root, "Toast");
    auto* w = go->AddComponent<WidgetToast>();
    w->contCenter = Part<MenuPanel>(go, "Center");
    w->lblContent = Part<MenuLabel>(w->contCenter->gameObject(), "Text");
    return w;
}

} // namespace

namespace ui {

GUIManager* BuildMenuLayer(GameObject* parent) {
    engine::World::Batch batch;
    GameObject* root = Child(parent, "_UIRoot");
    Child(root, "GUICamera");
    root->AddComponent<GameColors>();
    auto* nav = root->AddComponent<GUIManager>();

    GameObject* sections = Child(root, "Sections");
    GameObject* popups = Child(root, "Popups");

    WidgetSplashScreen* splash = BuildSplash(sections);
    WidgetHome* home = BuildHome(sections);
    WidgetLoadScene* load = BuildLoadScene(sections);
    WidgetExit* exit = BuildExit(popups);

    nav->SectionStructs = {
        {"Splash Screen", SECTION::SplashScreen, splash, SECTION::None},
        {"Home", SECTION::Home, home, SECTION::None},
        {"Load Scene", SECTION::LoadScene, load, SECTION::None},
    };
    nav->PopupStructs = {
        {"Exit", POPUP::Exit, exit, POPUP::None},
    };

    nav->SplashScreen = splash;
    nav->wdgHome = home;
    nav->LoadMissionScreen = load;
    nav->TopWidget = BuildTopBar(root, nav);
    nav->ToastScreen = BuildToast(root);

    auto* fps = Child(root, "FPS")->AddComponent<FPSDisplay>();
    fps->lblFPS = Part<MenuLabel>(fps->gameObject(), "Label");
    return nav;
}

} // namespace ui
