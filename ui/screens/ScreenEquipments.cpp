// The equipment screen: the eight items in two columns on the left, the chosen
// one's description and its purchase on the right.
#include "ui/screens/ScreenBuilders.h"

#include "core/CommonDB.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetEquipments.h"
#include "ui/screens/FleetKit.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
using namespace ui::fleetkit;
namespace eui = engine::ui;

namespace {
// Builds the equipment screen from two panels: a grid of item buttons on the left and the details
// of one item on the right. Pressing an item calls Select on the widget with that item's id, and
// the widget holds the right-hand icon, labels and price parts that a selection can update. The
// grid relies on the item ids being consecutive from CommonDB::EqSupportId and on sprites numbered
// from 0 in the same order.
constexpr int kItems = 8; // support, repair and the six one-mission boosts
}

// Fills the left panel in a loop, one GUIEquiptButton for each item, then builds the right panel
// with placeholder values. Nothing is selected here, so Select has to run before the details mean
// anything.
WidgetEquipments* BuildEquipments(GameObject* sections) {
    GameObject* go = GameObject::Create("Equipments", sections);
    auto* w = go->AddComponent<WidgetEquipments>();

    eui::Panel* left = MakePanel(go, "Left", {0, 0.5f}, {16, -10}, {540, 466});
    Back(Obj(left), "panel", 0.85f);
    w->contLeft = left;
    for (int i = 0; i < kItems; ++i) {
        // Position and id are tied: i = 3 gives EqSupportId + 3 in the right column of the second
        // row, at x 133 and y -124.
        const int id = CommonDB::EqSupportId + i;
        const float x = i % 2 == 0 ? -133.0f : 133.0f;
        const float y = -12.0f - 112.0f * static_cast<float>(i / 2);
        // The lambda copies the widget pointer and the id, since it runs long after this loop pass
        // has ended. A reference to id would dangle by then.
        auto* b = MakeButton(Obj(left), "Item" + std::to_string(i), "panel light", "", {0.5f, 1}, {x, y}, {256, 104},
                             [w, id] { w->Select(id); });
        auto* e = Obj(b)->AddComponent<GUIEquiptButton>();
        e->MyEquiptId = id;
        MakeSprite(Obj(b), "Icon", "Equipt " + std::to_string(i), {0, 0.5f}, {8, 0}, {76, 76});
        e->lblName = MakeLabel(Obj(b), "Name", "", 19, {1, 1}, {-8, -10}, {156, 52}, eui::TextAlign::Center, true,
                               true);
        e->lblCount = MakeLabel(Obj(b), "Count", "0", 22, {1, 0}, {-8, 8}, {156, 30}, eui::TextAlign::Center, true);
        eui::Sprite* lock = MakeSprite(Obj(b), "Lock", "icon lock", {0, 1}, {4, -4}, {30, 30});
        lock->depth = 2;
        e->iconLock = Obj(lock);
        // The selection frame is 4 units larger than the button on each side, 264 by 112 against
        // 256 by 104. That equals the row step of 112, so frames of neighbouring rows would touch
        // but not overlap.
        eui::Sprite* hollow = MakeSprite(Obj(b), "Hollow", "hollow", {0.5f, 0.5f}, {}, {264, 112},
                                         eui::SpriteType::Sliced);
        hollow->color = kGold;
        hollow->depth = 3;
        Obj(hollow)->SetActive(false);
        e->hollow = Obj(hollow);
        // Appended in loop order, so the entry at index n carries the id EqSupportId + n.
        w->EquiptButtons.emplace_back(e);
    }

    eui::Panel* right = MakePanel(go, "Right", {1, 0.5f}, {-16, -10}, {360, 466});
    Back(Obj(right), "panel", 0.85f);
    w->contRight = right;
    w->icon = MakeSprite(Obj(right), "Icon", "Equipt 0", {0.5f, 1}, {0, -20}, {100, 100});
    w->lblName = MakeLabel(Obj(right), "Name", "", 28, {0.5f, 1}, {0, -140}, {330, 40}, eui::TextAlign::Center,
                           true, true);
    w->lblName->color = kGold;
    w->lblDescription = MakeLabel(Obj(right), "Description", "", 21, {0.5f, 1}, {0, -210}, {320, 84},
                                  eui::TextAlign::Center, false, true);
    MakeLabel(Obj(right), "AmountCaption", "%ammo_amount%", 20, {0, 0}, {20, 118}, {160, 28}, eui::TextAlign::Left,
              false, true)
        ->color = kPale;
    w->lblAmount = MakeLabel(Obj(right), "Amount", "0", 24, {1, 0}, {-20, 118}, {120, 28}, eui::TextAlign::Right,
                             true);
    auto* buy = MakeButton(Obj(right), "Buy", "button orange", "", {0.5f, 0}, {0, 16}, {320, 80},
                           Call(w, &WidgetEquipments::btnBuy_Clicked));
    MakeLabel(Obj(buy), "Label", "%fleet_buy%", 26, {0, 0.5f}, {14, 2}, {120, 40}, eui::TextAlign::Center, true,
              true);
    // PriceTag returns the cost label; the widget's gold and silver icon fields are handed in as
    // arguments and are not set anywhere else in this builder.
    w->lblCost = PriceTag(Obj(buy), {1, 0.5f}, {-14, 0}, w->iconGold, w->iconMoney, 32);
    return w;
}

} // namespace ui::screens
