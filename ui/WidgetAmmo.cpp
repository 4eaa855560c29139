/*
 * Shows the ammunition racks beside the details of one selected kind, and starts equipping or
 * buying it. Select sets CurrentAmmoId and UpdateGUIInfo passes it to every rack before filling in
 * the details, so racks and details agree. Update repeats the refresh on UpdateOnSecond to pick up
 * profile changes. Both buttons turn to the unlock offer when the kind is still locked.
 */
#include "ui/WidgetAmmo.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"

using engine::Arg;
using engine::Format;

namespace {

// The ID is the index into the table; anything outside it gives null.
const CommonDB::AmmoData* Row(int id) {
    if (id < 0 || id >= static_cast<int>(CommonDB::Ammos.size())) return nullptr;
    return &CommonDB::Ammos[static_cast<size_t>(id)];
}

void Switch(const engine::Handle<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

// Without a profile nothing counts as equipped.
bool InASlot(const GameClient* c, int id) {
    return c && (c->slot_0.Val() == id || c->slot_1.Val() == id || c->slot_2.Val() == id);
}

} // namespace

void GUIAmmoRack::UpdateGUIInfo(int selectedAmmoId) {
    const GameClient* c = MenuLinks::Profile();
    for (size_t i = 0; i < 5; ++i) {
        // A rack covers five consecutive IDs: with FirstAmmoId 5 it shows 5 to 9.
        const int id = FirstAmmoId + static_cast<int>(i);
        Switch(IconLocks[i], fleet::AmmoLocked(c, id));
        if (engine::ui::Label* l = LblCounts[i].Get()) l->text = Format("{0:N0}", {Arg(fleet::AmmoCount(c, id))});
        Switch(Indicators[i], InASlot(c, id));
        Switch(Hollows[i], id == selectedAmmoId);
    }
}

void WidgetAmmo::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    for (auto* panel : {&contLeft, &contRight})
        if (*panel) (*panel)->alpha = ShowPercent;
}

void WidgetAmmo::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    fleet::ShowEquippedFighter();
    const GameClient* c = MenuLinks::Profile();
    // Opens on the kind in the first slot, or on ID 0 without a profile.
    Select(c ? c->slot_0.Val() : 0);
}

void WidgetAmmo::Select(int ammoId) {
    // IDs from EqSupportId upwards are not shown here; they and unknown IDs fall back to 0.
    if (!Row(ammoId) || ammoId >= CommonDB::EqSupportId) ammoId = 0;
    CurrentAmmoId = ammoId;
    UpdateGUIInfo();
}

void WidgetAmmo::UpdateGUIInfo() {
    for (auto& r : AmmoRacks)
        if (r) r->UpdateGUIInfo(CurrentAmmoId);
    const CommonDB::AmmoData* row = Row(CurrentAmmoId);
    const GameClient* c = MenuLinks::Profile();
    if (!row) return;
    // The table value is inverted so that a bigger figure is better: 0.1 becomes 10. Zero stays 0
    // instead of dividing by it.
    const float rof = row->ROF.Val() > 0 ? 1.0f / row->ROF.Val() : 0.0f;
    // Inverted likewise, per ten units of time: a reload of 4 reads 2.5.
    const float reload = row->ReloadDur.Val() > 0 ? 10.0f / row->ReloadDur.Val() : 0.0f;
    fleet::SetText(lblName.Get(), row->Name);
    if (engine::ui::Label* l = lblAmount.Get()) l->text = Format("{0:N0}", {Arg(fleet::AmmoCount(c, CurrentAmmoId))});
    if (engine::ui::Sprite* s = icon.Get()) s->spriteName = Format("Ammo {0}", {Arg(row->SprNo)});
    if (engine::ui::Label* l = lblDamage.Get()) l->text = Format("{0:N0}", {Arg(static_cast<int>(row->Damage.Val()))});
    if (engine::ui::Label* l = lblROF.Get()) l->text = Format("{0:N1}", {Arg(static_cast<double>(rof))});
    if (engine::ui::Label* l = lblReload.Get()) l->text = Format("{0:N1}", {Arg(static_cast<double>(reload))});
    if (engine::ui::ProgressBar* b = barDamage.Get()) b->value = row->Damage.Val() / CommonDB::MaxDamage;
    if (engine::ui::ProgressBar* b = barROF.Get()) b->value = rof / CommonDB::MaxROF;
    // Despite its name, MaxReloadDur has to be on the inverted scale of reload, not a duration,
    // for the bar to fit.
    if (engine::ui::ProgressBar* b = barReload.Get()) b->value = reload / CommonDB::MaxReloadDur;
    if (engine::ui::Label* l = lblTargets.Get()) {
        switch (row->Target) {
        case TargetKind::Air: l->text = GameDic::tr(Dic::target_air); break;
        case TargetKind::Ground: l->text = GameDic::tr(Dic::target_ground); break;
        case TargetKind::Air_Ground: l->text = GameDic::tr(Dic::target_air_ground); break;
        default: break;
        }
    }
    const int cost = row->AmmoCost.Val();
    Switch(iconGold, row->BuyWithGold);
    Switch(iconMoney, !row->BuyWithGold);
    if (engine::ui::Label* l = lblCost.Get()) {
        l->text = Format("{0:N0}", {Arg(cost)});
        l->color = fleet::PriceColor(row->BuyWithGold, cost);
    }
    // Exactly one of the two is on, since both ask the same question.
    Switch(objEquipped, InASlot(c, CurrentAmmoId));
    Switch(objEquip, !InASlot(c, CurrentAmmoId));
}

void WidgetAmmo::btnEquip_Clicked() {
    const CommonDB::AmmoData* row = Row(CurrentAmmoId);
    if (!row) return;
    if (fleet::AmmoLocked(MenuLinks::Profile(), CurrentAmmoId)) {
        GUIManager::ShowPopupMessage(POPUP::UnlockSooner, fleet::UnlockOffer(CurrentAmmoId));
    } else {
        // The slot comes from the table row, so the player never chooses one.
        PacketManager::AmmoEquipt(CurrentAmmoId, row->SlotNo);
        fleet::ShowEquippedFighter();
    }
    UpdateGUIInfo();
}

// Buys nothing itself: it opens a popup, and an unlocked kind travels to it as its ID in text
// form.
void WidgetAmmo::btnBuy_Clicked() {
    if (!Row(CurrentAmmoId)) return;
    if (fleet::AmmoLocked(MenuLinks::Profile(), CurrentAmmoId))
        GUIManager::ShowPopupMessage(POPUP::UnlockSooner, fleet::UnlockOffer(CurrentAmmoId));
    else
        GUIManager::ShowPopupMessage(POPUP::BuyAmmo, std::to_string(CurrentAmmoId));
    UpdateGUIInfo();
}
