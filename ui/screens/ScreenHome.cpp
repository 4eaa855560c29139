// The home screen: the fleet on the left, rewards and the leaderboard on the right, support items and the start of a mission below.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/WidgetAirPlanes.h"
#include "ui/WidgetHome.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the home screen as four separate panels, left, top, right and bottom, so the widget can
// handle each one on its own. Presses go to methods of the widget, while labels, bars and icons
// that change are handed over as handles. Some parts share one place, such as the countdown and
// the ready text, or the two states of the wheel, and need one to be hidden. The GUI manager
// receives the sale badge and must not be null.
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
    // Member function pointers in the same order as the names above; the loop pairs them by index.
    // Reordering or adding to one table without the other would put the wrong action behind a
    // caption.
    void (WidgetHome::*fleetCalls[])() = {&WidgetHome::btnFighters_Clicked, &WidgetHome::btnUpgrade_Clicked,
                                          &WidgetHome::btnAmmo_Clicked, &WidgetHome::btnEquipments_Clicked};
    // Rows are 104 apart and 88 high: y runs -10, -114, -218, -322, so the last button ends at 410
    // in the 420 high panel. A fifth would not fit.
    for (int i = 0; i < 4; ++i)
        MakeButton(Obj(left), fleet[i].first, "button blue", fleet[i].second, {0.5f, 1},
                   {0, -10.0f - 104.0f * static_cast<float>(i)}, {210, 88}, Call(w, fleetCalls[i]));

    // Top: the equipped fighter's name and figures, over the hangar's view of it.
    eui::Panel* top = MakePanel(go, "Top", {0.5f, 1}, {0, -96}, {560, 96});
    w->contTop = top;
    Back(Obj(top), "panel", 0.7f);
    // The component that holds the figures lives on the top panel's own object, so it goes
    // wherever that panel goes.
    auto* props = Obj(top)->AddComponent<GUIPlaneProps>();
    w->PlaneProps = props;
    props->lblName = MakeLabel(Obj(top), "Name", "", 24, {0.5f, 1}, {0, -6}, {520, 32}, eui::TextAlign::Center, true,
                               true);
    props->lblName->color = kGold;
    const char* captions[] = {"%fleet_speed%", "%fleet_health%", "%fleet_fire_power%", "%fleet_manoeuvre%"};
    // Pointers to the handle fields, so that assigning through them in the loop fills the
    // component itself. Captions, values and bars must keep the same order, or a figure would
    // appear under the wrong caption.
    engine::Handle<eui::Label>* values[] = {&props->lblSpeed, &props->lblHealth, &props->lblFirePower,
                                            &props->lblManouver};
    engine::Handle<eui::ProgressBar>* bars[] = {&props->barSpeed, &props->barHealth, &props->barFirePower,
                                                &props->barManouver};
    for (int i = 0; i < 4; ++i) {
        // Adding 1 skips the leading percent sign, so the first cell is named fleet_speed% with
        // the closing sign still there. The cells start at x 14, 148, 282 and 416; the last ends
        // at 544 of the panel's 560.
        GameObject* cell = Obj(MakePanel(Obj(top), captions[i] + 1, {0, 0},
                                         {14.0f + 134.0f * static_cast<float>(i), 8}, {128, 54}));
        MakeLabel(cell, "Caption", captions[i], 15, {0.5f, 1}, {0, 0}, {128, 20}, eui::TextAlign::Center, false, true)
            ->color = kPale;
        *values[i] = MakeLabel(cell, "Value", "", 17, {0.5f, 1}, {0, -19}, {128, 22}, eui::TextAlign::Center, true);
        auto* bar = Make<eui::ProgressBar>(cell, "Bar");
        bar->PinTo({0.5f, 0}, {0, 0});
        bar->sizeDelta = {124, 10};
        bar->fillSprite = "bar fill blue";
        *bars[i] = bar;
    }

    // Right: rewards and the leaderboard.
    eui::Panel* right = MakePanel(go, "Right", {1, 0.5f}, {-16, -20}, {240, 420});
    w->contRight = right;
    eui::Button* daily = MakeButton(Obj(right), "DailyReward", "panel light", "", {0.5f, 1}, {0, -10}, {230, 120},
                                   Call(w, &WidgetHome::btnDailyReward_Clicked));
    MakeLabel(Obj(daily), "Title", "%home_daily_reward%", 22, {0.5f, 1}, {0, -10}, {210, 34},
              eui::TextAlign::Center, true, true)
        ->color = kGold;
    // Since the pivot is moved to the middle below, the offset points to the icon's centre: 39
    // less half of 62 leaves 8 units to the left and lower edges of the button.
    eui::Sprite* gift = MakeSprite(Obj(daily), "Gift", "icon gift", {0, 0}, {39, 39}, {62, 62});
    gift->pivot = {0.5f, 0.5f}; // it pulses and rocks about its middle
    w->icnDailyBox = Obj(gift);
    w->lblDailyReward = MakeLabel(Obj(daily), "Countdown", "00:00:00", 28, {1, 0}, {-12, 18}, {150, 44},
                                  eui::TextAlign::Right, true);
    // Takes exactly the countdown's place, so it starts hidden and the two should never be active
    // together.
    w->lblDailyReady = MakeLabel(Obj(daily), "Ready", "%daily_collect%", 28, {1, 0}, {-12, 18}, {150, 44},
                                 eui::TextAlign::Right, true, true);
    w->lblDailyReady->gameObject()->SetActive(false);

    eui::Button* wheel = MakeButton(Obj(right), "SpecialPrize", "panel light", "", {0.5f, 1}, {0, -142}, {230, 120},
                                   Call(w, &WidgetHome::btnSpecialPrize_Clicked));
    MakeLabel(Obj(wheel), "Title", "%home_wheel%", 22, {0.5f, 1}, {0, -10}, {210, 34}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    // The ready and waiting icons overlap and both start active; the widget holds the two objects
    // so it can show the one that applies.
    w->objWheelReady = Obj(MakeSprite(Obj(wheel), "Ready", "icon wheel", {0.5f, 0}, {0, 12}, {60, 60}));
    w->objWheelWaiting = Obj(MakeSprite(Obj(wheel), "Waiting", "icon lock", {0.5f, 0}, {0, 14}, {48, 48}));
    w->objSpecialPrizeAlert = Effect(Obj(wheel), "Alert", {1, 1}, {-18, -18}, {40, 40});

    MakeButton(Obj(right), "Ranking", "button orange", "%home_ranking%", {0.5f, 1}, {0, -274}, {230, 80},
               Call(w, &WidgetHome::btnLeaderboard_Clicked));

    // Bottom: support items, our games and privacy, and the start of a mission.
    auto* bottom = Make<eui::Panel>(go, "Bottom");
    // Anchored from the left to the right edge, the panel stretches with the screen. A width of 0
    // in sizeDelta then means no difference from the parent's width, while 120 is the real height.
    bottom->anchorMin = {0, 0};
    bottom->anchorMax = {1, 0};
    bottom->pivot = {0.5f, 0};
    bottom->sizeDelta = {0, 120};
    w->contBottom = bottom;
    // Offsets count from the lower left corner: this button covers 16 to 112, and the next starts
    // at 124, leaving 12 between them.
    eui::Button* support = MakeButton(Obj(bottom), "Support", "button gray", "", {0, 0}, {16, 16}, {96, 96},
                                     Call(w, &WidgetHome::btnSupport_Clicked));
    // Uses the same sprite name as the first item of the equipment screen; the button after it
    // uses the second.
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
    // The badge stays a child of the right panel, so it moves and hides with it, although the GUI
    // manager is the one holding the handle.
    nav->SaleGUI = Obj(sale);
    // A glowing wheel that opens the wheel: a marker of the interface, never
    // mistaken for something lying in the hangar.
    eui::Button* marker = MakeButton(go, "SpecialPrizeMarker", "glow gold", "", {0.5f, 0.5f}, {}, {96, 96},
                                     Call(w, &WidgetHome::btnSpecialPrize_Clicked));
    marker->alpha = 0.85f;
    Icon(marker, "icon wheel", {60, 60});
    Obj(marker)->SetActive(false);
    // Handed over inactive at the middle of the screen; it has to be positioned and switched on
    // before it can mark anything.
    w->icnSpecialPrize = Obj(marker);
    return w;
}

} // namespace ui::screens
