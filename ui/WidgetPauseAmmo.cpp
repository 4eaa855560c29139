/*
 * Keeps a pack count and an ammunition id for each purchase line and turns slider and button input
 * into amounts, costs and a total. SetData fills the ids before Reset clears the counts, because
 * Evaluate needs the ids to look up prices. SetSlider changes one count and has Evaluate rewrite
 * the labels, and StepLine goes through it. Buying sends requests only when the profile's gold
 * covers the total.
 */
#include "ui/WidgetPauseAmmo.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"

#include <algorithm>

using engine::Arg;
using engine::Format;

namespace {
// Null for an id outside the table, which is how an empty slot's negative id drops out of the
// pictures, labels and total.
const CommonDB::AmmoData* Row(int id) {
    if (id < 0 || id >= static_cast<int>(CommonDB::Ammos.size())) return nullptr;
    return &CommonDB::Ammos[static_cast<size_t>(id)];
}
int Gold() {
    const GameClient* c = MenuLinks::Profile();
    return c ? c->gold.Val() : 0;
}
void RefreshGold() { GUIManager::UpdateGUIGold(); }
} // namespace

void WidgetPauseAmmo::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
}

void WidgetPauseAmmo::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    const std::array<int, 3> slots = SlotUIDs ? SlotUIDs() : std::array<int, 3>{-1, -1, -1};
    for (size_t i = 0; i < 3; ++i) {
        m_ids[i] = slots[i];
        if (const CommonDB::AmmoData* r = Row(slots[i]))
            if (engine::ui::Sprite* s = icons[i].Get()) s->spriteName = Format("Missile {0}", {Arg(r->SprNo)});
    }
    m_ids[3] = CommonDB::EqSupportId;
    m_ids[4] = CommonDB::EqFixId;
    Reset();
}

void WidgetPauseAmmo::Reset() {
    m_packs.fill(0);
    Evaluate();
}

// Rounds to 20 steps of two packs: 0.33 gives 6.6, rounded to 7, so 14 packs. Outside Strike mode
// the count stays as it was.
void WidgetPauseAmmo::SetSlider(int line, float value) {
    if (line < 0 || line >= kLines || GameModeState::Current != GameMODE::Strike) return;
    m_packs[static_cast<size_t>(line)] =
        std::clamp(2 * engine::Mathf::RoundToInt(engine::Mathf::Clamp01(value) * 20), 0, kMaxPacks);
    Evaluate();
}

void WidgetPauseAmmo::StepLine(int line, int direction) {
    if (line < 0 || line >= kLines) return;
    const int packs = std::clamp(m_packs[static_cast<size_t>(line)] + 2 * direction, 0, kMaxPacks);
    // The fraction survives the trip through SetSlider: 6 packs become 0.15, times 20 is 3,
    // doubled is 6 again.
    SetSlider(line, static_cast<float>(packs) / kMaxPacks);
}

int WidgetPauseAmmo::TotalBuyGold() const {
    int total = 0;
    for (size_t i = 0; i < kLines; ++i)
        if (const CommonDB::AmmoData* r = Row(m_ids[i])) total += m_packs[i] * r->AmmoCost.Val();
    return total;
}

void WidgetPauseAmmo::Evaluate() {
    for (size_t i = 0; i < kLines; ++i) {
        const CommonDB::AmmoData* r = Row(m_ids[i]);
        // A line without a database row loses its packs here, so btnBuy_Clicked sends nothing for
        // it.
        if (!r) m_packs[i] = 0;
        if (engine::ui::Label* l = lblAmount[i].Get())
            l->text = Format("{0:N0}", {Arg(r ? m_packs[i] * r->MinAmmo.Val() : 0)});
        if (engine::ui::Label* l = lblCost[i].Get()) l->text = Format("{0:N0}", {Arg(r ? m_packs[i] * r->AmmoCost.Val() : 0)});
    }
    const int total = TotalBuyGold();
    if (engine::ui::Label* l = lblTotal.Get()) {
        l->text = Format("{0:N0}", {Arg(total)});
        l->color = total > Gold() ? NotEnoughColor : EnoughColor;
    }
    if (engine::ui::Label* l = lblGold.Get()) l->text = Format("{0:N0}", {Arg(Gold())});
}

void WidgetPauseAmmo::btnBuy_Clicked() {
    if (Gold() < TotalBuyGold()) {
        GUIManager::ShowToast(GameDic::tr(Dic::not_enough_gold), 1.0f);
        GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
    } else {
        // The request carries packs, not the rounds shown in the amount label. With no packs
        // chosen nothing is sent and the popup is simply left.
        for (size_t i = 0; i < kLines; ++i)
            if (m_packs[i] > 0) PacketManager::MissileBuyAmmo(m_ids[i], m_packs[i]);
        GUIManager::GoBacK();
    }
    RefreshGold();
    Evaluate();
}

void WidgetPauseAmmo::btnBuyGold_Clicked() { GUIManager::ShowPopupMessage(POPUP::Shop, "Gold"); }
