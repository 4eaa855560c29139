#include "ui/Screens.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "ui/FPSDisplay.h"
#include "ui/GUIManager.h"
#include "ui/GUITop.h"
#include "ui/GameColors.h"
#include "ui/WidgetExit.h"
#include "ui/WidgetHome.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetSplashScreen.h"
#include "ui/WidgetToast.h"

#include <functional>
#include <string>

// The layout is made for 1280 x 720 interface units. The root keeps that whole
// rectangle on screen (4:3 gets more height, 21:9 more width), and every group
// is anchored to the edge or the centre it belongs to, so nothing overlaps on
// any shape of screen from 4:3 to 21:9.

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vector2;
namespace eui = engine::ui;

namespace {

const Color kGold{1.0f, 0.84f, 0.35f, 1};
const Color kPale{0.86f, 0.91f, 1.0f, 1};
const Color kNight{0.04f, 0.06f, 0.10f, 1};

// Draw order under the interface root.
constexpr int kSectionsDepth = 0;
constexpr int kTopBarDepth = 10;
constexpr int kPopupsDepth = 20;
constexpr int kToastDepth = 30;
constexpr int kFpsDepth = 40;

template <typename T> T* Make(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

GameObject* Obj(eui::Widget* w) { return w->gameObject(); }

eui::Panel* MakePanel(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset, Vector2 size) {
    auto* p = Make<eui::Panel>(parent, name);
    p->PinTo(at, offset);
    p->sizeDelta = size;
    return p;
}

eui::Panel* FullPanel(GameObject* parent, const std::string& name, Color background = Color::clear) {
    auto* p = Make<eui::Panel>(parent, name);
    p->Stretch();
    p->background = background;
    return p;
}

eui::Sprite* MakeSprite(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 at,
                       Vector2 offset, Vector2 size, eui::SpriteType type = eui::SpriteType::Simple) {
    auto* s = Make<eui::Sprite>(parent, name);
    s->spriteName = sprite;
    s->type = type;
    s->PinTo(at, offset);
    s->sizeDelta = size;
    return s;
}

/// A sliced frame that fills its parent.
eui::Sprite* Back(GameObject* parent, const std::string& sprite, float alpha = 1.0f) {
    auto* s = Make<eui::Sprite>(parent, "Frame");
    s->spriteName = sprite;
    s->type = eui::SpriteType::Sliced;
    s->Stretch();
    s->alpha = alpha;
    s->depth = -1;
    return s;
}

/// `fixText` for dictionary and database texts, which are shaped when drawn.
eui::Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 at,
                     Vector2 offset, Vector2 box, eui::TextAlign align = eui::TextAlign::Left, bool bold = false,
                     bool fixText = false) {
    auto* l = Make<eui::Label>(parent, name);
    l->text = text;
    l->fontSize = size;
    l->font = bold ? "DefaultBold" : "Default";
    l->alignment = align;
    l->PinTo(at, offset);
    l->sizeDelta = box;
    l->fixText = fixText;
    l->outlineWidth = 1.0f;
    l->outlineColor = Color(0, 0, 0, 0.6f);
    return l;
}

/// A button with a dictionary caption ("%home_start%"); an empty caption gives none.
eui::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite,
                       const std::string& caption, Vector2 at, Vector2 offset, Vector2 size,
                       std::function<void()> onClick) {
    auto* b = Make<eui::Button>(parent, name);
    b->spriteName = sprite;
    b->type = eui::SpriteType::Sliced;
    b->PinTo(at, offset);
    b->sizeDelta = size;
    if (!caption.empty())
        MakeLabel(Obj(b), "Label", caption, 22, {0.5f, 0.5f}, {0, 2}, {size.x - 16, size.y - 8},
                  eui::TextAlign::Center, true, true);
    if (onClick) b->onClick.AddListener([f = std::move(onClick)](const eui::PointerEvent&) { f(); });
    return b;
}

/// An icon on a button, drawn over it.
eui::Sprite* Icon(eui::Widget* on, const std::string& sprite, Vector2 size) {
    return MakeSprite(Obj(on), "Icon", sprite, {0.5f, 0.5f}, {}, size);
}

/// Calls `method` on the screen while it exists.
template <typename T> std::function<void()> Call(T* screen, void (T::*method)()) {
    return [h = Handle<T>(screen), method] {
        if (T* t = h.Get()) (t->*method)();
    };
}

/// A glow behind an icon that plays when switched on; it starts off.
GameObject* Effect(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset, Vector2 size,
                   const char* sprite = "glow gold") {
    eui::Sprite* s = MakeSprite(parent, name, sprite, at, offset, size);
    s->depth = -1;
    Obj(s)->AddComponent<MenuEffect>();
    Obj(s)->SetActive(false);
    return Obj(s);
}

// ---- splash ------------------------------------------------------------------------------

WidgetSplashScreen* BuildSplash(GameObject* sections) {
    GameObject* go = GameObject::Create("SplashScreen", sections);
    auto* w = go->AddComponent<WidgetSplashScreen>();
    eui::Panel* main = FullPanel(go, "Main", kNight);
    w->contMain = main;
    eui::Label* tip = MakeLabel(Obj(main), "TipOfTheDay", "", 24, {0.5f, 0}, {0, 120}, {900, 90},
                               eui::TextAlign::Center, false, true);
    tip->color = kPale;
    w->lblTipOfTheDay = tip;
    auto* bar = Make<eui::ProgressBar>(Obj(main), "Progress");
    bar->PinTo({0.5f, 0}, {0, 56});
    bar->sizeDelta = {760, 26};
    bar->fillSprite = "bar fill gold";
    bar->value = 0.01f;
    w->progress = bar;

    // The studio's black card, and its title on top, fade away first.
    eui::Panel* black = FullPanel(Obj(main), "BlackBack", Color::black);
    black->depth = 10;
    w->BlackBack = black;
    eui::Panel* logo = FullPanel(Obj(main), "Logo");
    logo->depth = 20;
    eui::Label* title = MakeLabel(Obj(logo), "Title", "AIRFIGHT", 96, {0.5f, 0.5f}, {0, 20}, {900, 140},
                                 eui::TextAlign::Center, true);
    title->color = kGold;
    title->outlineWidth = 3;
    MakeSprite(Obj(logo), "Wings", "icon star", {0.5f, 0.5f}, {0, -90}, {64, 64});
    w->Logo = logo;
    return w;
}

// ---- load screen ---------------------------------------------------------------------------

WidgetLoadScene* BuildLoadScene(GameObject* sections) {
    GameObject* go = GameObject::Create("LoadScene", sections);
    auto* w = go->AddComponent<WidgetLoadScene>();
    eui::Panel* main = FullPanel(go, "Main", kNight);
    main->raycastTarget = true; // nothing below takes a press while a scene loads
    w->contMain = main;

    auto destination = [&](const char* name, const char* icon) {
        eui::Panel* p = MakePanel(Obj(main), name, {0.5f, 0.5f}, {0, 60}, {720, 260});
        Back(Obj(p), "panel", 0.9f);
        MakeSprite(Obj(p), "Icon", icon, {0.5f, 1}, {0, -30}, {96, 96});
        return Handle<GameObject>(Obj(p));
    };
    eui::Label* title = MakeLabel(Obj(main), "Destination", "", 40, {0.5f, 0.5f}, {0, 0}, {680, 70},
                                  eui::TextAlign::Center, true, true);
    title->color = kGold;
    title->depth = 1;
    w->lblDestination = title;
    w->objHangar = destination("Hangar", "icon settings");
    w->objCareer = destination("Career", "icon star");
    w->objEndless = destination("Endless", "icon trophy");
    w->objTeamOnline = destination("TeamOnline", "icon vs");
    w->objDeathMatch = destination("DeathMatch", "icon Bot Enemy");
    w->objNavyOnline = destination("NavyOnline", "icon radar player");

    MakeLabel(Obj(main), "TipTitle", "%load_tip%", 22, {0.5f, 0}, {0, 190}, {900, 34}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    eui::Label* tip = MakeLabel(Obj(main), "TipOfTheDay", "", 24, {0.5f, 0}, {0, 120}, {900, 90},
                               eui::TextAlign::Center, false, true);
    tip->color = kPale;
    w->lblTipOfTheDay = tip;
    auto* bar = Make<eui::ProgressBar>(Obj(main), "Progress");
    bar->PinTo({0.5f, 0}, {0, 56});
    bar->sizeDelta = {760, 26};
    bar->fillSprite = "bar fill blue";
    bar->value = 0.01f;
    w->progress = bar;
    return w;
}

// ---- home ------------------------------------------------------------------------------------

WidgetHome* BuildHome(GameObject* sections, GUIManager* nav) {
    GameObject* go = GameObject::Create("Home", sections);
    auto* w = go->AddComponent<WidgetHome>();

    // Left: the fleet.
    eui::Panel* left = MakePanel(go, "Left", {0, 0.5f}, {16, -20}, {220, 420});
    w->contLeft = left;
    const std::pair<const char*, const char*> fleet[] = {{"Fighters", "%home_fighters%"},
                                                         {"Upgrade", "%home_upgrade%"},
                                                         {"Weapons", "%home_weapons%"},
                                                         {"Equipment", "%home_equipment%"}};
    void (WidgetHome::*fleetCalls[])() = {&WidgetHome::btnFighters_Clicked, &WidgetHome::btnUpgrade_Clicked,
                                          &WidgetHome::btnAmmo_Clicked, &WidgetHome::btnEquipments_Clicked};
    for (int i = 0; i < 4; ++i)
        MakeButton(Obj(left), fleet[i].first, "button blue", fleet[i].second, {0.5f, 1},
                   {0, -10.0f - 104.0f * static_cast<float>(i)}, {210, 88}, Call(w, fleetCalls[i]));

    // Right: rewards and the leaderboard.
    eui::Panel* right = MakePanel(go, "Right", {1, 0.5f}, {-16, -20}, {240, 420});
    w->contRight = right;
    eui::Button* daily = MakeButton(Obj(right), "DailyReward", "panel light", "", {0.5f, 1}, {0, -10}, {230, 120},
                                   Call(w, &WidgetHome::btnDailyReward_Clicked));
    MakeLabel(Obj(daily), "Title", "%home_daily_reward%", 22, {0.5f, 1}, {0, -10}, {210, 34},
              eui::TextAlign::Center, true, true)
        ->color = kGold;
    MakeSprite(Obj(daily), "Box", "frame gold", {0, 0}, {12, 12}, {54, 54});
    w->lblDailyReward = MakeLabel(Obj(daily), "Countdown", "00:00:00", 28, {1, 0}, {-12, 18}, {150, 44},
                                  eui::TextAlign::Right, true);

    eui::Button* wheel = MakeButton(Obj(right), "SpecialPrize", "panel light", "", {0.5f, 1}, {0, -142}, {230, 120},
                                   Call(w, &WidgetHome::btnSpecialPrize_Clicked));
    MakeLabel(Obj(wheel), "Title", "%home_wheel%", 22, {0.5f, 1}, {0, -10}, {210, 34}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    w->objWheelReady = Obj(MakeSprite(Obj(wheel), "Ready", "icon star", {0.5f, 0}, {0, 14}, {56, 56}));
    w->objWheelWaiting = Obj(MakeSprite(Obj(wheel), "Waiting", "icon lock", {0.5f, 0}, {0, 14}, {48, 48}));
    w->objSpecialPrizeAlert = Effect(Obj(wheel), "Alert", {1, 1}, {-18, -18}, {40, 40});

    MakeButton(Obj(right), "Ranking", "button orange", "%home_ranking%", {0.5f, 1}, {0, -274}, {230, 80},
               Call(w, &WidgetHome::btnLeaderboard_Clicked));

    // Bottom: support items, our games and privacy, and the start of a mission.
    auto* bottom = Make<eui::Panel>(go, "Bottom");
    bottom->anchorMin = {0, 0};
    bottom->anchorMax = {1, 0};
    bottom->pivot = {0.5f, 0};
    bottom->sizeDelta = {0, 120};
    w->contBottom = bottom;
    eui::Button* support = MakeButton(Obj(bottom), "Support", "button gray", "", {0, 0}, {16, 16}, {96, 96},
                                     Call(w, &WidgetHome::btnSupport_Clicked));
    Icon(support, "Equipt 0", {72, 72});
    eui::Button* fix = MakeButton(Obj(bottom), "AntiMissile", "button gray", "", {0, 0}, {124, 16}, {96, 96},
                                 Call(w, &WidgetHome::btnAntiMissile_Clicked));
    Icon(fix, "Equipt 1", {72, 72});
    MakeButton(Obj(bottom), "OurGames", "button gray", "%home_our_games%", {0.5f, 0}, {-110, 16}, {200, 60},
               Call(w, &WidgetHome::btnOurGames_Clicked));
    MakeButton(Obj(bottom), "Privacy", "button gray", "%set_privacy%", {0.5f, 0}, {110, 16}, {200, 60},
               Call(w, &WidgetHome::btnPrivacyPolicy_Clicked));
    MakeButton(Obj(bottom), "Start", "button green", "%home_start%", {1, 0}, {-16, 16}, {280, 96},
               Call(w, &WidgetHome::btnStartMission_Clicked));

    // The sale badge (the shop switches it) and the marker over the hangar's prize.
    eui::Label* sale = MakeLabel(Obj(right), "Sale", "%home_sale%", 22, {0.5f, 0}, {0, -4}, {200, 34},
                                eui::TextAlign::Center, true, true);
    sale->color = Color::red;
    Obj(sale)->SetActive(false);
    nav->SaleGUI = Obj(sale);
    eui::Sprite* marker = MakeSprite(go, "SpecialPrizeMarker", "icon star", {0.5f, 0.5f}, {}, {48, 48});
    Obj(marker)->SetActive(false);
    w->icnSpecialPrize = Obj(marker);
    return w;
}

// ---- popups ------------------------------------------------------------------------------------

/// A popup's dimmed backdrop (it takes the presses meant for the screen below) and its box.
eui::Panel* PopupFrame(GameObject* go, eui::Panel** box, Vector2 size) {
    eui::Panel* main = FullPanel(go, "Main", Color(0, 0, 0, 0.6f));
    main->raycastTarget = true;
    *box = MakePanel(Obj(main), "Box", {0.5f, 0.5f}, {}, size);
    Back(Obj(*box), "popup");
    return main;
}

WidgetExit* BuildExit(GameObject* popups) {
    GameObject* go = GameObject::Create("Exit", popups);
    auto* w = go->AddComponent<WidgetExit>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {560, 280});
    MakeLabel(Obj(box), "Title", "%exit_title%", 32, {0.5f, 1}, {0, -40}, {500, 90}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    MakeButton(Obj(box), "Exit", "button red", "%btn_yes%", {0.5f, 0}, {-120, 36}, {200, 76},
               Call(w, &WidgetExit::btnExit_Clicked));
    MakeButton(Obj(box), "Stay", "button green", "%btn_no%", {0.5f, 0}, {120, 36}, {200, 76},
               Call(w, &WidgetExit::btnStay_Clicked));
    return w;
}

// ---- top bar -----------------------------------------------------------------------------------

/// One currency box: frame, icon, amount, and its increase effect.
eui::Label* Currency(GameObject* parent, const char* name, const char* icon, float right, GameObject** effect,
                    eui::Widget** box) {
    eui::Panel* p = MakePanel(parent, name, {1, 0.5f}, {-right, 0}, {190, 56});
    p->pivot = {1, 0.5f};
    Back(Obj(p), "panel light");
    MakeSprite(Obj(p), "Icon", icon, {0, 0.5f}, {8, 0}, {40, 40});
    *effect = Effect(Obj(p), "Effect", {0, 0.5f}, {-4, 0}, {64, 64});
    *box = p;
    return MakeLabel(Obj(p), "Amount", "0", 24, {1, 0.5f}, {-44, 0}, {120, 40}, eui::TextAlign::Right, true);
}

GUITop* BuildTopBar(GameObject* root) {
    auto* bar = Make<eui::Panel>(root, "TopBar");
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {0, 84};
    bar->depth = kTopBarDepth;
    Back(Obj(bar), "panel", 0.85f);
    GameObject* go = Obj(bar);
    auto* top = go->AddComponent<GUITop>();

    // Back and settings share the corner: one shows at home, the other everywhere else.
    eui::Button* back = MakeButton(go, "Back", "button gray", "", {0, 0.5f}, {12, 0}, {60, 60},
                                  Call(top, &GUITop::btnBack_Clicked));
    Icon(back, "arrow left", {36, 36});
    top->btnBack = Obj(back);
    eui::Button* setting = MakeButton(go, "Setting", "button gray", "", {0, 0.5f}, {12, 0}, {60, 60},
                                     Call(top, &GUITop::btnSetting_Clicked));
    Icon(setting, "icon settings", {40, 40});
    top->btnSetting = Obj(setting);

    // The pilot: the avatar opens the profile.
    eui::Panel* player = MakePanel(go, "Player", {0, 0.5f}, {84, 0}, {330, 72});
    player->pivot = {0, 0.5f};
    eui::Button* avatar = MakeButton(Obj(player), "Avatar", "frame", "", {0, 0.5f}, {0, 0}, {64, 64},
                                    Call(top, &GUITop::btnProfile_Clicked));
    avatar->type = eui::SpriteType::Simple;
    top->btnProfile = Obj(avatar);
    top->icnAvatar = avatar;
    top->lblPlayerName = MakeLabel(Obj(player), "Name", "", 22, {0, 1}, {72, -4}, {250, 30}, eui::TextAlign::Left, true);
    top->lblLevel = MakeLabel(Obj(player), "Level", "1", 22, {0, 0}, {72, 6}, {38, 28}, eui::TextAlign::Center, true);
    top->lblLevel->color = kGold;
    auto* xpBar = Make<eui::ProgressBar>(Obj(player), "XPBar");
    xpBar->PinTo({0, 0}, {116, 10});
    xpBar->sizeDelta = {200, 20};
    xpBar->fillSprite = "bar fill blue";
    top->prgsXP = xpBar;
    top->lblXP = MakeLabel(Obj(xpBar), "XP", "0", 16, {0.5f, 0.5f}, {}, {190, 20}, eui::TextAlign::Center);
    top->effXP = Effect(Obj(player), "XPEffect", {0, 0}, {116, 0}, {200, 40}, "glow");

    // Trophies and league.
    eui::Panel* trophy = MakePanel(go, "Trophy", {0, 0.5f}, {430, 0}, {210, 72});
    trophy->pivot = {0, 0.5f};
    eui::Sprite* league = MakeSprite(Obj(trophy), "League", "Rank 0", {0, 0.5f}, {0, 0}, {56, 56});
    top->icnLeague = league;
    top->effTrophy = Effect(Obj(trophy), "Effect", {0, 0.5f}, {-8, 0}, {72, 72});
    MakeSprite(Obj(trophy), "TrophyIcon", "icon trophy", {0, 1}, {64, -8}, {26, 26});
    top->lblTrophy = MakeLabel(Obj(trophy), "Count", "0", 22, {0, 1}, {94, -6}, {110, 30}, eui::TextAlign::Left, true);
    auto* trophyBar = Make<eui::ProgressBar>(Obj(trophy), "Bar");
    trophyBar->PinTo({0, 0}, {64, 12});
    trophyBar->sizeDelta = {140, 16};
    trophyBar->fillSprite = "bar fill gold";
    top->prgsTrophy = trophyBar;

    // Currencies and energy, from the right edge.
    GameObject* effect = nullptr;
    eui::Widget* box = nullptr;
    top->lblGold = Currency(go, "Gold", "icon gold", 412, &effect, &box);
    top->effGold = effect;
    eui::Button* plus = MakeButton(Obj(box), "Plus", "button green", "", {1, 0.5f}, {-6, 0}, {36, 36},
                                  Call(top, &GUITop::btnPlus_Clicked));
    Icon(plus, "icon plus", {24, 24});
    top->btnPlus = Obj(plus);
    top->lblMoney = Currency(go, "Money", "icon silver", 212, &effect, &box);
    top->effMoney = effect;

    eui::Button* energy = MakeButton(go, "Energy", "panel light", "", {1, 0.5f}, {-12, 0}, {190, 56},
                                    Call(top, &GUITop::btnEnergy_Clicked));
    energy->pivot = {1, 0.5f};
    top->btnEnergy = Obj(energy);
    MakeSprite(Obj(energy), "Icon", "icon energy", {0, 0.5f}, {8, 0}, {40, 40});
    top->effEnergy = Effect(Obj(energy), "Effect", {0, 0.5f}, {-4, 0}, {64, 64}, "glow");
    auto* energyBar = Make<eui::ProgressBar>(Obj(energy), "Bar");
    energyBar->PinTo({0, 0.5f}, {54, -10});
    energyBar->sizeDelta = {124, 16};
    top->prgsEnergy = energyBar;
    top->lblEnergyTimer = MakeLabel(Obj(energy), "Countdown", "", 18, {0, 0.5f}, {54, 12}, {124, 22},
                                    eui::TextAlign::Center, true);
    eui::Label* full = MakeLabel(Obj(energy), "Full", "%energy_full%", 18, {0, 0.5f}, {54, 12}, {124, 22},
                                eui::TextAlign::Center, true, true);
    full->color = kGold;
    top->lblEnergyFull = Obj(full);

    // The game manager shows the bar on arrival in the hangar.
    go->SetActive(false);
    return top;
}

WidgetToast* BuildToast(GameObject* root) {
    eui::Panel* layer = FullPanel(root, "Toast");
    layer->depth = kToastDepth;
    GameObject* go = Obj(layer);
    auto* w = go->AddComponent<WidgetToast>();
    eui::Panel* center = MakePanel(go, "Center", {0.5f, 0}, {0, 150}, {760, 72});
    Back(Obj(center), "panel");
    w->contCenter = center;
    // Toasts are dictionary texts mostly: shaped when drawn.
    w->lblContent = MakeLabel(Obj(center), "Text", "", 24, {0.5f, 0.5f}, {}, {720, 60}, eui::TextAlign::Center, false,
                              true);
    return w;
}

} // namespace

namespace ui {

GUIManager* BuildMenuLayer(GameObject* parent) {
    engine::World::Batch batch;
    GameObject* rootObject = GameObject::Create("_UIRoot", parent);
    auto* root = rootObject->AddComponent<engine::ui::UiRoot>();
    root->scaleMode = engine::ui::UiRoot::ScaleMode::Expand;
    GameObject::Create("GUICamera", rootObject);
    rootObject->AddComponent<GameColors>();
    auto* nav = rootObject->AddComponent<GUIManager>();

    auto* sections = Make<engine::ui::Panel>(rootObject, "Sections");
    sections->Stretch();
    sections->depth = kSectionsDepth;
    auto* popups = Make<engine::ui::Panel>(rootObject, "Popups");
    popups->Stretch();
    popups->depth = kPopupsDepth;

    WidgetSplashScreen* splash = BuildSplash(Obj(sections));
    WidgetHome* home = BuildHome(Obj(sections), nav);
    WidgetLoadScene* load = BuildLoadScene(Obj(sections));
    WidgetExit* exit = BuildExit(Obj(popups));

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
    nav->TopWidget = BuildTopBar(rootObject);
    nav->ToastScreen = BuildToast(rootObject);

    engine::ui::Panel* fpsLayer = FullPanel(rootObject, "FPS");
    fpsLayer->depth = kFpsDepth;
    auto* fps = Obj(fpsLayer)->AddComponent<FPSDisplay>();
    fps->lblFPS = MakeLabel(Obj(fpsLayer), "Label", "", 18, {0, 0}, {8, 8}, {160, 24});
    return nav;
}

} // namespace ui
