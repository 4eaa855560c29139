/*
 * Draws the equipment screen from the ammo table and the player's profile. Opening it selects the
 * support item; Select stores the chosen id and redraws the buttons, the details and the price
 * together. The same redraw runs whenever UpdateOnSecond is set, so stock and locks keep up with
 * the profile. The buy button only opens a popup that carries the chosen id.
 */
#include "ui/WidgetEquipments.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"

using engine::Arg;
using engine::Format;

namespace {

// Gives null for an id below the support item or past the end of the table, so callers test the
// pointer instead of indexing Ammos themselves.
const CommonDB::AmmoData* Row(int id) {
    if (id < CommonDB::EqSupportId || id >= static_cast<int>(CommonDB::Ammos.size())) return nullptr;
    return &CommonDB::Ammos[static_cast<size_t>(id)];
}

// Calls SetActive only when the state really changes, because the redraw repeats while the screen
// is up; an empty handle is ignored.
void Switch(const engine::Handle<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

} // namespace

void GUIEquiptButton::UpdateGUIInfo(int selectedId) {
    const GameClient* c = MenuLinks::Profile();
    if (const CommonDB::AmmoData* row = Row(MyEquiptId))
        fleet::SetText(lblName.Get(), row->Name);
    if (engine::ui::Label* l = lblCount.Get()) l->text = Format("{0:N0}", {Arg(fleet::AmmoCount(c, MyEquiptId))});
    Switch(iconLock, fleet::AmmoLocked(c, MyEquiptId));
    Switch(hollow, MyEquiptId == selectedId);
}

void WidgetEquipments::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    for (auto* panel : {&contLeft, &contRight})
        if (*panel) (*panel)->alpha = ShowPercent;
}

void WidgetEquipments::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    fleet::ShowEquippedFighter();
    Select(CommonDB::EqSupportId);
}

void WidgetEquipments::Select(int equiptId) {
    // An id without a row falls back to the support item, so the frame and the details follow a
    // usable choice.
    if (!Row(equiptId)) equiptId = CommonDB::EqSupportId;
    CurrentEquiptId = equiptId;
    UpdateGUIInfo();
}

void WidgetEquipments::UpdateGUIInfo() {
    for (auto& b : EquiptButtons)
        if (b) b->UpdateGUIInfo(CurrentEquiptId);
    const CommonDB::AmmoData* row = Row(CurrentEquiptId);
    // The buttons are already redrawn here; without a row the details simply keep their last
    // content.
    if (!row) return;
    fleet::SetText(lblName.Get(), row->Name);
    fleet::SetText(lblDescription.Get(), row->Description);
    if (engine::ui::Label* l = lblAmount.Get())
        l->text = Format("{0:N0}", {Arg(fleet::AmmoCount(MenuLinks::Profile(), CurrentEquiptId))});
    if (engine::ui::Sprite* s = icon.Get()) s->spriteName = Format("Equipt {0}", {Arg(row->SprNo)});
    const int cost = row->AmmoCost.Val();
    Switch(iconGold, row->BuyWithGold);
    Switch(iconMoney, !row->BuyWithGold);
    if (engine::ui::Label* l = lblCost.Get()) {
        l->text = Format("{0:N0}", {Arg(cost)});
        l->color = fleet::PriceColor(row->BuyWithGold, cost);
    }
}

void WidgetEquipments::btnBuy_Clicked() {
    if (!Row(CurrentEquiptId)) return;
    // A locked item gets the offer to unlock it sooner, an open one the purchase popup.
    if (fleet::AmmoLocked(MenuLinks::Profile(), CurrentEquiptId))
        GUIManager::ShowPopupMessage(POPUP::UnlockSooner, fleet::UnlockOffer(CurrentEquiptId));
    else
        GUIManager::ShowPopupMessage(POPUP::BuyAmmo, std::to_string(CurrentEquiptId));
    UpdateGUIInfo();
}
