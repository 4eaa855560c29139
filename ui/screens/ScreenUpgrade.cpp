// The upgrade screen: speed and health racks on the left, fire power and
// manoeuvre on the right, the equipped fighter between them.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetUpgrade.h"
#include "ui/screens/FleetKit.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
using namespace ui::fleetkit;
namespace eui = engine::ui;

namespace {

// Builds one rack and stores its changing parts in the GUIUpgradeRack component, which has to
// exist before the labels and buttons are assigned to it. Costs, the added amount and the level
// states are left blank here. One value serves as both anchor and offset base, so the caller picks
// the screen edge.
GUIUpgradeRack* BuildRack(GameObject* parent, const std::string& name, const char* caption, Vector2 at,
                          Vector2 offset) {
    eui::Panel* box = MakePanel(parent, name, at, offset, {420, 230});
    Back(Obj(box), "panel", 0.85f);
    auto* rack = Obj(box)->AddComponent<GUIUpgradeRack>();
    MakeLabel(Obj(box), "Caption", caption, 24, {0, 1}, {18, -12}, {250, 32}, eui::TextAlign::Left, true, true)
        ->color = kGold;
    rack->lblAdd = MakeLabel(Obj(box), "Add", "", 22, {1, 1}, {-18, -12}, {140, 32}, eui::TextAlign::Right, true);
    rack->lblAdd->color = Color(0.55f, 0.95f, 0.45f, 1);
    // The five levels; the reached ones light up and the price shows on those to come.
    for (size_t i = 0; i < 5; ++i) {
        // Centres run -152, -76, 0, 76, 152, symmetric about the middle of the box. With buttons
        // 64 wide, a step of 76 leaves 12 between neighbours. Changing the number of levels means
        // changing the start as well.
        const float x = -152.0f + 76.0f * static_cast<float>(i);
        auto* level = MakeButton(Obj(box), "Level" + std::to_string(i + 1), "button blue", "", {0.5f, 1}, {x, -52},
                                 {64, 64}, nullptr);
        // The levels are marks, not controls: focus goes to the upgrade button only.
        level->raycastTarget = false;
        MakeLabel(Obj(level), "No", std::to_string(i + 1), 28, {0.5f, 0.5f}, {0, 2}, {56, 40},
                  eui::TextAlign::Center, true);
        // Coin and cost share the column of their level: the coin covers x - 33 to x - 15 and the
        // cost label starts at x - 15, so they touch without overlapping.
        rack->IconCoins[i] = MakeSprite(Obj(box), "Coin" + std::to_string(i + 1), "icon silver", {0.5f, 1},
                                        {x - 24, -122}, {18, 18});
        rack->LblCosts[i] = MakeLabel(Obj(box), "Cost" + std::to_string(i + 1), "", 15, {0.5f, 1}, {x + 10, -120},
                                      {50, 22}, eui::TextAlign::Center, true);
        rack->UpgradeButtons[i] = level;
    }
    // Starts around the first level, at the same x of -152. It is 76 square against the button's
    // 64 and sits 6 higher, so it shows as a margin of 6 on each side. Keep it in step with the
    // level row if that moves.
    eui::Sprite* indicator = MakeSprite(Obj(box), "Indicator", "hollow", {0.5f, 1}, {-152, -46}, {76, 76},
                                        eui::SpriteType::Sliced);
    indicator->color = kGold;
    indicator->depth = 2;
    rack->Indicator = indicator;

    auto* upgrade = MakeButton(Obj(box), "Upgrade", "button green", "", {1, 0}, {-16, 14}, {190, 60},
                               Call(rack, &GUIUpgradeRack::btnUpgrade_Clicked));
    rack->btnUpgrade = upgrade;
    rack->lblUpgrade = MakeLabel(Obj(upgrade), "Label", "%home_upgrade%", 22, {0.5f, 0.5f}, {0, 2}, {170, 40},
                                 eui::TextAlign::Center, true, true);
    // Takes exactly the place and size of the upgrade button, so only one of the two should be
    // visible at a time; nothing is hidden at this point.
    rack->lblMaximum = MakeLabel(Obj(box), "Maximum", "%fleet_max_level%", 24, {1, 0}, {-16, 14}, {190, 60},
                                 eui::TextAlign::Center, true, true);
    rack->lblMaximum->color = kGold;
    rack->lblCost = PriceTag(Obj(box), {0, 0}, {18, 26}, rack->iconGold, rack->iconMoney, 30);
    return rack;
}

} // namespace

WidgetUpgrade* BuildUpgrade(GameObject* sections) {
    GameObject* go = GameObject::Create("Upgrade", sections);
    auto* w = go->AddComponent<WidgetUpgrade>();
    eui::Panel* main = FullPanel(go, "Main");
    w->contMain = main;
    w->lblFighter = MakeLabel(Obj(main), "Fighter", "", 34, {0.5f, 0}, {0, 36}, {420, 48}, eui::TextAlign::Center,
                              true, true);
    w->lblFighter->color = kGold;
    // The index is the rack's identity for the widget: 0 speed, 1 health, 2 fire power, 3
    // manoeuvre. Reordering these lines is harmless, changing the indices is not. Rows are 236
    // apart for racks 230 high, leaving 6 between them.
    w->PlaneRacks[0] = BuildRack(Obj(main), "Speed", "%fleet_speed%", {0, 0.5f}, {16, 110});
    w->PlaneRacks[1] = BuildRack(Obj(main), "Health", "%fleet_health%", {0, 0.5f}, {16, -126});
    w->PlaneRacks[2] = BuildRack(Obj(main), "FirePower", "%fleet_fire_power%", {1, 0.5f}, {-16, 110});
    w->PlaneRacks[3] = BuildRack(Obj(main), "Manouver", "%fleet_manoeuvre%", {1, 0.5f}, {-16, -126});
    return w;
}

} // namespace ui::screens
