// The top bar: back or settings, the pilot, trophies and league, gold, money and energy.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/GUITop.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {

/// One currency box: frame, icon, amount, and its increase effect.
eui::Label* Currency(GameObject* parent, const char* name, const char* icon, float right, GameObject** effect,
                    eui::Widget** box) {
    eui::Panel* p = MakePanel(parent, name, {1, 0.5f}, {-right, 0}, {190, 56});
    // With the pivot on the right edge, the right argument is the distance from the bar's right
    // edge to the box's. At 212 the box covers 212 to 402, and at 412 it covers 412 to 602, a gap
    // of 10.
    p->pivot = {1, 0.5f};
    Back(Obj(p), "panel light");
    MakeSprite(Obj(p), "Icon", icon, {0, 0.5f}, {8, 0}, {40, 40});
    *effect = Effect(Obj(p), "Effect", {0, 0.5f}, {-4, 0}, {64, 64});
    *box = p;
    // The label is the result, while the effect and the box leave through the pointers, both of
    // which must be valid.
    return MakeLabel(Obj(p), "Amount", "0", 24, {1, 0.5f}, {-44, 0}, {120, 40}, eui::TextAlign::Right, true);
}

} // namespace

GUITop* BuildTopBar(GameObject* root) {
    auto* bar = Make<eui::Panel>(root, "TopBar");
    // The anchors stretch the bar along the parent's top edge, so the width in sizeDelta is 0,
    // meaning no change to the parent's width, and 84 is the real height. The top pivot makes it
    // hang down from that edge.
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {0, 84};
    bar->depth = kTopBarDepth;
    Back(Obj(bar), "panel", 0.85f);
    GameObject* go = Obj(bar);
    // Added before the buttons, whose callbacks are bound to it. It sits on the bar's own object,
    // so switching that object off hides the component's whole bar.
    auto* top = go->AddComponent<GUITop>();

    // Back and settings share the corner: one shows at home, the other everywhere else.
    eui::Button* back = MakeButton(go, "Back", "button gray", "", {0, 0.5f}, {12, 0}, {60, 60},
                                  Call(top, &GUITop::btnBack_Clicked));
    Icon(back, "arrow left", {36, 36});
    // Kept as a game object, like btnSetting, so the button can be switched with its icon. Both
    // are active as built and lie on the same spot.
    top->btnBack = Obj(back);
    eui::Button* setting = MakeButton(go, "Setting", "button gray", "", {0, 0.5f}, {12, 0}, {60, 60},
                                     Call(top, &GUITop::btnSetting_Clicked));
    Icon(setting, "icon settings", {40, 40});
    top->btnSetting = Obj(setting);

    // The pilot: the avatar opens the profile.
    eui::Panel* player = MakePanel(go, "Player", {0, 0.5f}, {84, 0}, {330, 72});
    // With a left pivot the block runs from 84 to 414, which leaves 16 before the trophy block at
    // 430. Widening it means moving that one too.
    player->pivot = {0, 0.5f};
    eui::Button* avatar = MakeButton(Obj(player), "Avatar", "frame", "", {0, 0.5f}, {0, 0}, {64, 64},
                                    Call(top, &GUITop::btnProfile_Clicked));
    // The button's own sprite doubles as the avatar picture, see icnAvatar below, so it is drawn
    // whole and not sliced like a frame.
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
    // A child of the bar, so the number stays centred on it if the bar moves.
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
    // Uses box while it still points at the gold box; the Money call below overwrites both box and
    // effect. Anything that needs the gold ones must come before it.
    eui::Button* plus = MakeButton(Obj(box), "Plus", "button green", "", {1, 0.5f}, {-6, 0}, {36, 36},
                                  Call(top, &GUITop::btnPlus_Clicked));
    Icon(plus, "icon plus", {24, 24});
    top->btnPlus = Obj(plus);
    top->lblMoney = Currency(go, "Money", "icon silver", 212, &effect, &box);
    top->effMoney = effect;

    eui::Button* energy = MakeButton(go, "Energy", "panel light", "", {1, 0.5f}, {-12, 0}, {190, 56},
                                    Call(top, &GUITop::btnEnergy_Clicked));
    // Matches the currency boxes: 12 from the right edge and 190 wide, it ends at 202, 10 short of
    // the money box.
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
    // Occupies the same place as the countdown, so only one of the two should show at a time. The
    // countdown is kept as a label because its text changes; this text is fixed, so its object is
    // kept for switching.
    eui::Label* full = MakeLabel(Obj(energy), "Full", "%energy_full%", 18, {0, 0.5f}, {54, 12}, {124, 22},
                                eui::TextAlign::Center, true, true);
    full->color = kGold;
    top->lblEnergyFull = Obj(full);

    // The game manager shows the bar on arrival in the hangar.
    go->SetActive(false);
    return top;
}

} // namespace ui::screens
