/*
 * Draws the four upgrade racks of the equipped fighter and sends an upgrade request when one is
 * bought. WidgetUpgrade::SetData gives each rack its fighter and kind through Init, which has to
 * come before the rack's UpdateGUIInfo, since level, price and gain are looked up by those two.
 * Each refresh reads the level from the profile again, so a rack keeps no level of its own. A
 * fighter's currency, gold or money, holds for all its racks.
 */
#include "ui/WidgetUpgrade.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <cmath>

using engine::Arg;
using engine::Format;

namespace {

// An id outside the fighter table counts as a money fighter instead of indexing past the end.
bool FighterWithGold(int id) {
    return id >= 0 && id < static_cast<int>(CommonDB::Fighters.size()) &&
           CommonDB::Fighters[static_cast<size_t>(id)].BuyWithGold;
}

// Touches the object only when its state really changes, as the racks are redrawn repeatedly; null
// is ignored.
void Switch(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

} // namespace

void GUIUpgradeRack::Init(int fighterId, FighterValKind kind) {
    CurrentFighterID = fighterId;
    MyKind = kind;
    const bool gold = FighterWithGold(fighterId);
    // Index i holds the price of level i + 1.
    for (size_t i = 0; i < 5; ++i) {
        if (engine::ui::Label* l = LblCosts[i].Get())
            l->text = Format("{0:N0}", {Arg(CommonDB::FighterUpgradeCost(fighterId, static_cast<int>(i) + 1, kind))});
        if (engine::ui::Sprite* s = IconCoins[i].Get()) s->spriteName = fleet::CoinSprite(gold);
    }
}

// The fighter's stored level is one number covering all kinds, and FighterLvl picks out this
// kind's part. The clamp keeps the result usable as an index after subtracting 1, and turns a part
// below 1 into level 1.
int GUIUpgradeRack::Level() const {
    const int level = fleet::FighterLevel(MenuLinks::Profile(), CurrentFighterID);
    return std::clamp(CommonDB::FighterLvl(level, MyKind), 1, 5);
}

void GUIUpgradeRack::UpdateGUIInfo() {
    const int L = Level();
    for (size_t i = 0; i < 5; ++i) {
        const int n = static_cast<int>(i);
        // Levels reached and the next one light up; the price shows on the ones to come.
        const bool reached = n < L;
        // At L = 3, buttons 0 to 2 are reached and 3 is the next, so 4 stays disabled while 3 and
        // 4 show prices. At L = 5 the min stops at 4, the last button.
        if (engine::ui::Button* b = UpgradeButtons[i].Get()) b->SetInteractable(reached || n == std::min(L, 4));
        if (engine::ui::Label* l = LblCosts[i].Get()) Switch(l->gameObject(), !reached);
        if (engine::ui::Sprite* s = IconCoins[i].Get()) Switch(s->gameObject(), !reached);
    }
    if (engine::ui::Widget* ind = Indicator.Get())
        if (engine::ui::Button* at = UpgradeButtons[static_cast<size_t>(L - 1)].Get())
            ind->anchoredPosition.x = at->anchoredPosition.x;

    const bool max = L >= 5;
    if (engine::ui::Label* l = lblMaximum.Get()) Switch(l->gameObject(), max);
    if (engine::ui::Label* l = lblUpgrade.Get()) Switch(l->gameObject(), !max);
    if (engine::ui::Button* b = btnUpgrade.Get()) b->SetInteractable(!max);
    const bool gold = FighterWithGold(CurrentFighterID);
    Switch(iconGold.Get(), !max && gold);
    Switch(iconMoney.Get(), !max && !gold);
    if (engine::ui::Label* l = lblCost.Get()) Switch(l->gameObject(), !max);
    if (engine::ui::Label* l = lblAdd.Get()) Switch(l->gameObject(), !max);
    // Everything below deals with level L + 1, which exists only while L is at most 4.
    if (max) return;

    const int cost = CommonDB::FighterUpgradeCost(CurrentFighterID, L + 1, MyKind);
    if (engine::ui::Label* l = lblCost.Get()) {
        l->text = Format("{0:N0}", {Arg(cost)});
        l->color = fleet::PriceColor(gold, cost);
    }
    const int level = fleet::FighterLevel(MenuLinks::Profile(), CurrentFighterID);
    // One step of this kind adds a power of ten to the combined level: a kind whose enum value is
    // 0 adds 1000, one whose value is 3 adds 1. A stored 2314 would become 3314 or 2315.
    const int raised = level + static_cast<int>(std::lround(std::pow(10.0, 3 - static_cast<int>(MyKind))));
    // The difference of the two values is what this single step adds, not the total so far.
    const double gain = static_cast<double>(CommonDB::FighterValue(CurrentFighterID, raised, MyKind) -
                                            CommonDB::FighterValue(CurrentFighterID, level, MyKind));
    if (engine::ui::Label* l = lblAdd.Get()) {
        // Speed gain is shown times 3, so 10 reads "+30 KM/H"; the default case treats the gain as
        // a fraction, so 0.05 reads "+5%".
        switch (MyKind) {
        case FighterValKind::Speed: l->text = Format("+{0:N0} KM/H", {Arg(gain * 3.0)}); break;
        case FighterValKind::Health: l->text = Format("+{0:N0}", {Arg(gain)}); break;
        default: l->text = Format("+{0:N0}%", {Arg(gain * 100.0)}); break;
        }
    }
}

void GUIUpgradeRack::btnUpgrade_Clicked() {
    const int L = Level();
    // The stored level is tested as well because Level() never goes below 1 and would hide a
    // fighter whose stored level is 0.
    if (L >= 5 || fleet::FighterLevel(MenuLinks::Profile(), CurrentFighterID) <= 0) return;
    const bool gold = FighterWithGold(CurrentFighterID);
    const int cost = CommonDB::FighterUpgradeCost(CurrentFighterID, L + 1, MyKind);
    // An unaffordable upgrade ends here, before any request is sent.
    if (!fleet::CanPay(gold, cost)) {
        fleet::NotEnough(gold);
        return;
    }
    PacketManager::FighterUpgrade(CurrentFighterID, MyKind);
    fleet::RefreshTopBar();
    UpdateGUIInfo();
}

void WidgetUpgrade::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    if (engine::ui::Panel* p = contMain.Get()) p->alpha = ShowPercent;
}

void WidgetUpgrade::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    const GameClient* c = MenuLinks::Profile();
    // Without a profile the racks are set up for fighter 0.
    const int fighter = c ? c->fighter_id.Val() : 0;
    const FighterValKind kinds[] = {FighterValKind::Speed, FighterValKind::Health, FighterValKind::FirePower,
                                    FighterValKind::Manouver};
    // `kinds` is matched to the racks by index, so its order and length must follow `PlaneRacks`.
    for (size_t i = 0; i < PlaneRacks.size(); ++i)
        if (GUIUpgradeRack* r = PlaneRacks[i].Get()) r->Init(fighter, kinds[i]);
}

void WidgetUpgrade::UpdateGUIInfo() {
    const GameClient* c = MenuLinks::Profile();
    if (!c) return;
    const int fighter = c->fighter_id.Val();
    if (engine::ui::Label* l = lblFighter.Get())
        if (fighter >= 0 && fighter < static_cast<int>(CommonDB::Fighters.size()))
            fleet::SetText(l, CommonDB::Fighters[static_cast<size_t>(fighter)].Name);
    fleet::ShowEquippedFighter();
    for (auto& r : PlaneRacks)
        if (r) r->UpdateGUIInfo();
}
