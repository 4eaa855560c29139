// The fighter browser: the figures on the left, the fleet's dots between the
// arrows below, what the player may do on the right; the fighter stands in the middle.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetAirPlanes.h"
#include "ui/screens/FleetKit.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
using namespace ui::fleetkit;
namespace eui = engine::ui;

// The widget component is made before its parts because the buttons bind to its methods and its
// fields take their handles. Only the layout is set here; the name, figures and price wait for
// real values.
WidgetAirPlanes* BuildAirPlanes(GameObject* sections) {
    GameObject* go = GameObject::Create("AirPlanes", sections);
    auto* w = go->AddComponent<WidgetAirPlanes>();

    // Left: the fighter's name and figures.
    eui::Panel* left = MakePanel(go, "Left", {0, 0.5f}, {16, 0}, {340, 380});
    w->contLeft = left;
    Back(Obj(left), "panel", 0.85f);
    auto* props = Obj(left)->AddComponent<GUIPlaneProps>();
    w->PlaneProps = props;
    props->lblName = MakeLabel(Obj(left), "Name", "", 34, {0.5f, 1}, {0, -36}, {310, 48}, eui::TextAlign::Center,
                               true, true);
    props->lblName->color = kGold;
    const char* captions[] = {"%fleet_speed%", "%fleet_health%", "%fleet_fire_power%", "%fleet_manoeuvre%"};
    // Pointers to the handles in GUIPlaneProps let one loop build all four rows. The entries of
    // captions, values and bars must keep the same order, or a figure lands under the wrong
    // caption.
    engine::Handle<eui::Label>* values[] = {&props->lblSpeed, &props->lblHealth, &props->lblFirePower,
                                            &props->lblManouver};
    engine::Handle<eui::ProgressBar>* bars[] = {&props->barSpeed, &props->barHealth, &props->barFirePower,
                                                &props->barManouver};
    for (int i = 0; i < 4; ++i) {
        // The rows sit at -84, -156, -228 and -300; being 64 high, they leave 8 units between
        // them.
        const float y = -84.0f - 72.0f * static_cast<float>(i);
        // The + 1 skips the leading percent sign, so the first row's object is named
        // "fleet_speed%" rather than after the whole text key.
        GameObject* row = Obj(MakePanel(Obj(left), captions[i] + 1, {0.5f, 1}, {0, y}, {310, 64}));
        MakeLabel(row, "Caption", captions[i], 20, {0, 1}, {0, -14}, {170, 28}, eui::TextAlign::Left, false, true)
            ->color = kPale;
        *values[i] = MakeLabel(row, "Value", "", 22, {1, 1}, {0, -14}, {140, 28}, eui::TextAlign::Right, true);
        *bars[i] = FigureBar(row, "Bar", {0, -46}, 310);
    }

    // Below: the fleet's dots between the arrows.
    auto* bottom = Make<eui::Panel>(go, "Bottom");
    // Anchored to both lower corners with a width delta of 0, the panel stretches with its parent
    // and stays 110 high.
    bottom->anchorMin = {0, 0};
    bottom->anchorMax = {1, 0};
    bottom->pivot = {0.5f, 0};
    bottom->sizeDelta = {0, 110};
    w->contBottom = bottom;
    auto* prev = MakeButton(Obj(bottom), "Prev", "button gray", "", {0.5f, 0}, {-270, 24}, {72, 72},
                            Call(w, &WidgetAirPlanes::btnPrev_Clicked));
    Icon(prev, "arrow left", {40, 40});
    auto* next = MakeButton(Obj(bottom), "Next", "button gray", "", {0.5f, 0}, {270, 24}, {72, 72},
                            Call(w, &WidgetAirPlanes::btnNext_Clicked));
    Icon(next, "arrow right", {40, 40});
    // The window reaches 220 units to each side and the arrows begin at 270 - 36 = 234, so 14 stay
    // free. A window wider than 468 would run under the arrows.
    eui::Panel* window = MakePanel(Obj(bottom), "Selectors", {0.5f, 0}, {0, 40}, {440, 40});
    window->clipping = true;
    // The strip's origin is 80 units left of the window's centre: the chosen dot stays in view.
    eui::Panel* strip = MakePanel(Obj(window), "Strip", {0.5f, 0.5f}, {-80, 0}, {0, 40});
    strip->pivot = {0, 0.5f};
    w->selectorStrip = strip;

    // Right: fly and upgrade an owned fighter, buy the next one, or see why it is locked.
    eui::Panel* right = MakePanel(go, "Right", {1, 0}, {-16, 24}, {250, 196});
    w->contRight = right;
    auto* upgrade = MakeButton(Obj(right), "Upgrade", "button blue", "%home_upgrade%", {0.5f, 1}, {0, 0}, {250, 84},
                               Call(w, &WidgetAirPlanes::btnUpgrade_Clicked));
    w->objUpgrade = Obj(upgrade);
    // Use, Buy and Locked fill the same slot at the foot of the panel, and none is hidden here.
    // Each object is handed to the widget so that one can be shown at a time; two at once would
    // lie on top of each other.
    auto* use = MakeButton(Obj(right), "Use", "button green", "%fleet_fly%", {0.5f, 0}, {0, 0}, {250, 92},
                           Call(w, &WidgetAirPlanes::btnUse_Clicked));
    w->objUse = Obj(use);
    // The button's own caption stays empty because the word and the price tag share its face, the
    // word on the left and the tag on the right.
    auto* buy = MakeButton(Obj(right), "Buy", "button orange", "", {0.5f, 0}, {0, 0}, {250, 92},
                           Call(w, &WidgetAirPlanes::btnBuy_Clicked));
    MakeLabel(Obj(buy), "Label", "%fleet_buy%", 26, {0, 0.5f}, {10, 2}, {84, 40}, eui::TextAlign::Center, true,
              true);
    w->lblPrice = PriceTag(Obj(buy), {1, 0.5f}, {-10, 0}, w->iconGold, w->iconMoney, 30);
    w->objBuy = Obj(buy);
    // The locked state is a working button with its own handler, so a press on it can still be
    // answered.
    auto* locked = MakeButton(Obj(right), "Locked", "button gray", "", {0.5f, 0}, {0, 0}, {250, 92},
                              Call(w, &WidgetAirPlanes::btnLocked_Clicked));
    MakeSprite(Obj(locked), "Lock", "icon lock", {0, 0.5f}, {40, 0}, {44, 44});
    MakeLabel(Obj(locked), "Label", "%fleet_locked%", 26, {0.5f, 0.5f}, {24, 2}, {170, 40}, eui::TextAlign::Center,
              true, true);
    w->objLocked = Obj(locked);
    return w;
}

} // namespace ui::screens
