/*
 * Runs a purchase popup in which one slider sets the number of packs of a single item. SetData
 * picks the item and ends by calling OnSliderChange, which keeps AmmoPacksToAdd and TotalCost in
 * step with the slider; btnBuy_Clicked later spends exactly those two values. The item is looked
 * up again by AmmoId in each step, and after a purchase the weapon and equipment screens and the
 * top bar are refreshed.
 */
#include "ui/WidgetBuyAmmo.h"

#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"
#include "ui/WidgetAmmo.h"
#include "ui/WidgetEquipments.h"

#include <algorithm>
#include <charconv>

using engine::Arg;
using engine::Format;

namespace {
const CommonDB::AmmoData* Row(int id) {
    if (id < 0 || id >= static_cast<int>(CommonDB::Ammos.size())) return nullptr;
    return &CommonDB::Ammos[static_cast<size_t>(id)];
}
} // namespace

void WidgetBuyAmmo::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* p = contMain.Get()) p->alpha = ShowPercent;
}

// From 0.01 up the result is always even: 0.01 gives round(1.19) = 1, so 2 packs, and 1.0 gives
// 20, so 40. Clamping keeps larger values at 40.
int WidgetBuyAmmo::PacksFor(float value) {
    if (value < 0.01f) return 1;
    return 2 * engine::Mathf::RoundToInt(1.0f + engine::Mathf::Clamp01(value) * 19.0f);
}

void WidgetBuyAmmo::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    int id = -1;
    const std::string& field = DataField(0);
    std::from_chars(field.data(), field.data() + field.size(), id);
    // Text that is no number leaves id at -1; that and an id past the table both fall back to item
    // 0.
    AmmoId = Row(id) ? id : 0;
    if (const CommonDB::AmmoData* row = Row(AmmoId)) {
        const bool weapon = AmmoId < CommonDB::EqSupportId;
        if (engine::ui::Sprite* s = icon.Get())
            s->spriteName = Format(weapon ? "Ammo {0}" : "Equipt {0}", {Arg(row->SprNo)});
        const Dic title = AmmoId < 5 ? Dic::ammo_title : AmmoId < 10 ? Dic::bomb_title : Dic::equip_title;
        fleet::SetText(lblTitle.Get(), Format(GameDic::tr(title), {Arg(row->Name)}));
    }
    if (engine::ui::Slider* s = sldrMain.Get()) s->SetValue(0, false);
    OnSliderChange(0);
}

void WidgetBuyAmmo::OnSliderChange(float value) {
    const CommonDB::AmmoData* row = Row(AmmoId);
    if (!row) return;
    const int packs = PacksFor(value);
    // PacksFor returns at most 40, so the narrowing to eight bits loses nothing.
    AmmoPacksToAdd = static_cast<uint8_t>(packs);
    TotalCost = packs * row->AmmoCost.Val();
    if (engine::ui::Label* l = lblAmount.Get()) l->text = Format("{0:N0}", {Arg(packs * row->MinAmmo.Val())});
    if (engine::ui::Label* l = lblCost.Get()) {
        l->text = Format("{0:N0}", {Arg(TotalCost)});
        l->color = fleet::PriceColor(row->BuyWithGold, TotalCost);
    }
    if (engine::GameObject* g = iconGold.Get()) g->SetActive(row->BuyWithGold);
    if (engine::GameObject* m = iconMoney.Get()) m->SetActive(!row->BuyWithGold);
}

void WidgetBuyAmmo::btnBuy_Clicked() {
    const CommonDB::AmmoData* row = Row(AmmoId);
    if (!row) return;
    // The popup closes whether or not the player can pay; the amounts used below are members and
    // outlast the closing.
    GUIManager::GoBacK();
    if (!fleet::CanPay(row->BuyWithGold, TotalCost)) {
        fleet::NotEnough(row->BuyWithGold);
        return;
    }
    PacketManager::MissileBuyAmmo(AmmoId, AmmoPacksToAdd);
    if (WidgetAmmo* ammo = GUIManager::Section<WidgetAmmo>()) ammo->UpdateGUIInfo();
    if (WidgetEquipments* eq = GUIManager::Section<WidgetEquipments>()) eq->UpdateGUIInfo();
    fleet::RefreshTopBar();
}
