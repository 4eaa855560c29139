// The weapons screen: the gun, bomb and missile racks on the left, the chosen
// item's figures and the equip and buy buttons on the right.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetAmmo.h"
#include "ui/screens/FleetKit.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
using namespace ui::fleetkit;
namespace eui = engine::ui;

namespace {

// Builds one rack of five item buttons. Slot i in each of the rack's arrays stands for item
// FirstAmmoId + i, so the counts, locks, marks, frames and buttons must be stored under the same
// index.
GUIAmmoRack* BuildRack(WidgetAmmo* w, GameObject* parent, int rackNo, const char* caption) {
    // Ids run on from rack to rack: rack 0 holds 0 to 4, rack 1 holds 5 to 9 and rack 2 holds 10
    // to 14.
    const int first = rackNo * 5;
    // Boxes 144 high in steps of 152 sit at -8, -160 and -312, with 8 units between them.
    eui::Panel* box = MakePanel(parent, "Rack" + std::to_string(rackNo), {0.5f, 1},
                                {0, -8.0f - 152.0f * static_cast<float>(rackNo)}, {500, 144});
    auto* rack = Obj(box)->AddComponent<GUIAmmoRack>();
    rack->FirstAmmoId = first;
    MakeLabel(Obj(box), "Caption", caption, 20, {0, 1}, {6, -4}, {300, 26}, eui::TextAlign::Left, true, true)
        ->color = kGold;
    for (size_t i = 0; i < 5; ++i) {
        const int id = first + static_cast<int>(i);
        // The id is captured by value because the press comes after the loop has ended. The
        // buttons start at 6, 104, 202, 300 and 398, so the last one ends at 490 of the box's 500.
        auto* b = MakeButton(Obj(box), "Item" + std::to_string(i), "panel light", "", {0, 0},
                             {6.0f + 98.0f * static_cast<float>(i), 4}, {92, 104}, [w, id] { w->Select(id); });
        MakeSprite(Obj(b), "Icon", "Ammo " + std::to_string(id), {0.5f, 1}, {0, -8}, {68, 68});
        rack->LblCounts[i] = MakeLabel(Obj(b), "Count", "0", 18, {0.5f, 0}, {0, 6}, {84, 24}, eui::TextAlign::Center,
                                       true);
        eui::Sprite* lock = MakeSprite(Obj(b), "Lock", "icon lock", {1, 1}, {-4, -4}, {30, 30});
        // The lock and the check mark share depth 2, and the selection frame takes 3 to be drawn
        // over both.
        lock->depth = 2;
        rack->IconLocks[i] = Obj(lock);
        eui::Sprite* mark = MakeSprite(Obj(b), "Equipped", "icon check", {0, 1}, {4, -4}, {28, 28});
        mark->depth = 2;
        rack->Indicators[i] = Obj(mark);
        // At 100 by 112 the frame stands out 4 units on each side of the 92 by 104 button.
        eui::Sprite* hollow = MakeSprite(Obj(b), "Hollow", "hollow", {0.5f, 0.5f}, {}, {100, 112},
                                         eui::SpriteType::Sliced);
        hollow->color = kGold;
        hollow->depth = 3;
        // No item is chosen while building, so every frame starts hidden. The lock and the check
        // mark are not switched here and need their state set later.
        Obj(hollow)->SetActive(false);
        rack->Hollows[i] = Obj(hollow);
        rack->Buttons[i] = b;
    }
    return rack;
}

/// A caption, its value and its bar, one row of the figures.
void FigureRow(GameObject* parent, const char* name, const char* caption, float y, engine::Handle<eui::Label>& value,
               engine::Handle<eui::ProgressBar>* bar) {
    // The value label goes back through the reference. `bar` may be null, which leaves a row of
    // text alone.
    GameObject* row = Obj(MakePanel(parent, name, {0.5f, 1}, {0, y}, {320, 56}));
    MakeLabel(row, "Caption", caption, 20, {0, 1}, {0, -14}, {150, 28}, eui::TextAlign::Left, false, true)->color =
        kPale;
    value = MakeLabel(row, "Value", "", 22, {1, 1}, {0, -14}, {170, 28}, eui::TextAlign::Right, true, true);
    if (bar) *bar = FigureBar(row, "Bar", {0, -40}, 320);
}

} // namespace

// Builds the racks and the details panel around one WidgetAmmo, which must exist first: the item
// buttons call its Select, and its fields take the handles of the parts.
WidgetAmmo* BuildAmmo(GameObject* sections) {
    GameObject* go = GameObject::Create("Ammo", sections);
    auto* w = go->AddComponent<WidgetAmmo>();

    eui::Panel* left = MakePanel(go, "Left", {0, 0.5f}, {16, -10}, {512, 466});
    Back(Obj(left), "panel", 0.85f);
    w->contLeft = left;
    // The index in AmmoRacks must match the number given to BuildRack, as that number sets both
    // the item ids and the place in the panel. Swapping two captions would put bombs under the
    // guns' heading.
    w->AmmoRacks[0] = BuildRack(w, Obj(left), 0, "%ammo_guns%");
    w->AmmoRacks[1] = BuildRack(w, Obj(left), 1, "%ammo_bombs%");
    w->AmmoRacks[2] = BuildRack(w, Obj(left), 2, "%ammo_missiles%");

    eui::Panel* right = MakePanel(go, "Right", {1, 0.5f}, {-16, -10}, {360, 520});
    Back(Obj(right), "panel", 0.85f);
    w->contRight = right;
    // "Ammo 0" is the sprite of the first gun, shown until another one is set.
    w->icon = MakeSprite(Obj(right), "Icon", "Ammo 0", {0, 1}, {20, -16}, {84, 84});
    w->lblName = MakeLabel(Obj(right), "Name", "", 26, {1, 1}, {-16, -28}, {236, 60}, eui::TextAlign::Center, true,
                           true);
    w->lblName->color = kGold;
    MakeLabel(Obj(right), "AmountCaption", "%ammo_amount%", 20, {1, 1}, {-130, -84}, {120, 26}, eui::TextAlign::Left,
              false, true)
        ->color = kPale;
    w->lblAmount = MakeLabel(Obj(right), "Amount", "0", 22, {1, 1}, {-16, -84}, {110, 26}, eui::TextAlign::Right,
                             true);
    FigureRow(Obj(right), "Damage", "%ammo_damage%", -116, w->lblDamage, &w->barDamage);
    FigureRow(Obj(right), "ROF", "%ammo_rate_of_fire%", -176, w->lblROF, &w->barROF);
    FigureRow(Obj(right), "Reload", "%ammo_reload%", -236, w->lblReload, &w->barReload);
    // Targets is a plain figure without a bar, hence the null. The four rows are 56 high in steps
    // of 60.
    FigureRow(Obj(right), "Targets", "%ammo_targets%", -296, w->lblTargets, nullptr);

    auto* buy = MakeButton(Obj(right), "Buy", "button orange", "", {0.5f, 0}, {0, 96}, {320, 76},
                           Call(w, &WidgetAmmo::btnBuy_Clicked));
    MakeLabel(Obj(buy), "Label", "%fleet_buy%", 26, {0, 0.5f}, {14, 2}, {120, 40}, eui::TextAlign::Center, true,
              true);
    w->lblCost = PriceTag(Obj(buy), {1, 0.5f}, {-14, 0}, w->iconGold, w->iconMoney, 32);
    // The button covers 14 to 86 above the panel's foot, which leaves 10 units below the buy
    // button at 96.
    auto* equip = MakeButton(Obj(right), "Equip", "button green", "", {0.5f, 0}, {0, 14}, {320, 72},
                             Call(w, &WidgetAmmo::btnEquip_Clicked));
    // Both wordings lie on the same spot of one button, and neither is hidden here. The widget
    // gets the labels' objects, not the button's, so the text can change while the button stays.
    w->objEquip = Obj(MakeLabel(Obj(equip), "Label", "%ammo_equip%", 24, {0.5f, 0.5f}, {0, 2}, {290, 40},
                                eui::TextAlign::Center, true, true));
    w->objEquipped = Obj(MakeLabel(Obj(equip), "Equipped", "%ammo_equipped%", 24, {0.5f, 0.5f}, {0, 2}, {290, 40},
                                   eui::TextAlign::Center, true, true));
    return w;
}

} // namespace ui::screens
