/*
 * Pages through the fighter table and works out what the player may do with the one on show.
 * SetData and Step choose CurrentFighterID, then UpdateGUIInfo rebuilds figures, buttons, price
 * and dots from the profile and the table; Update repeats that on UpdateOnSecond, so profile
 * changes appear. CurrentFighterID indexes the table while CurrentFighterNo is the place in
 * browsing order, and the two must be changed together. The click handlers check ownership again,
 * because the buttons only reflect the last refresh.
 */
#include "ui/WidgetAirPlanes.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "net/PacketManager.h"
#include "ui/FleetPrice.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <string>

using engine::Arg;
using engine::Format;
using engine::Mathf;

namespace {

// The ID is the index into the table. Null also answers a negative ID, which PrevFighterUID uses
// for a fighter without a predecessor.
const CommonDB::FighterData* Row(int id) {
    if (id < 0 || id >= static_cast<int>(CommonDB::Fighters.size())) return nullptr;
    return &CommonDB::Fighters[static_cast<size_t>(id)];
}

void SetBar(const engine::Handle<engine::ui::ProgressBar>& bar, float value) {
    if (engine::ui::ProgressBar* b = bar.Get()) b->value = value;
}

void SetText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.Get()) l->text = text;
}

void Switch(const engine::Handle<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get(); g && g->activeSelf() != on) g->SetActive(on);
}

} // namespace

// An unknown ID leaves the previous figures standing.
void GUIPlaneProps::UpdateGUIInfo(int fighterID, int fighterLvl) {
    const CommonDB::FighterData* row = Row(fighterID);
    if (!row) return;
    using K = FighterValKind;
    const float speed = CommonDB::FighterValue(fighterID, fighterLvl, K::Speed);
    const float health = CommonDB::FighterValue(fighterID, fighterLvl, K::Health);
    const float fire = CommonDB::FighterValue(fighterID, fighterLvl, K::FirePower);
    const float manoeuvre = CommonDB::FighterValue(fighterID, fighterLvl, K::Manouver);
    fleet::SetText(lblName.Get(), row->Name);
    // The label shows three times the table's speed, so 300 reads as 900 KM/H, while the bar below
    // compares the unscaled speed with MaxSpeed.
    SetText(lblSpeed, Format("{0:N0} KM/H", {Arg(static_cast<double>(speed * 3.0f))}));
    SetText(lblHealth, Format("{0:N0}", {Arg(static_cast<double>(health))}));
    // Fire power and manoeuvre are fractions: 0.25 prints as +25% and goes to the bar unchanged.
    SetText(lblFirePower, Format("+{0:N0}%", {Arg(static_cast<double>(fire * 100.0f))}));
    SetText(lblManouver, Format("+{0:N0}%", {Arg(static_cast<double>(manoeuvre * 100.0f))}));
    SetBar(barSpeed, CommonDB::MaxSpeed > 0 ? speed / static_cast<float>(CommonDB::MaxSpeed) : 0.0f);
    SetBar(barHealth, CommonDB::MaxHealth > 0 ? health / static_cast<float>(CommonDB::MaxHealth) : 0.0f);
    SetBar(barFirePower, fire);
    SetBar(barManouver, manoeuvre);
}

void WidgetAirPlanes::Start() {
    // One dot per fighter of the table, SelectorDist apart.
    engine::ui::Widget* strip = selectorStrip.Get();
    if (!strip) return;
    for (size_t i = 0; i < CommonDB::Fighters.size(); ++i) {
        auto* dot = engine::GameObject::Create("Dot" + std::to_string(i), strip->gameObject())
                        ->AddComponent<engine::ui::Sprite>();
        dot->spriteName = "icon star";
        // Dots follow table order, so dot i stands for fighter ID i; at the default spacing the
        // third one sits at 80.
        dot->PinTo({0, 0.5f}, {static_cast<float>(i) * SelectorDist, 0});
        dot->sizeDelta = {30, 30};
        iconPlaneSelectors.emplace_back(dot);
    }
    UpdateGUIInfo();
}

void WidgetAirPlanes::Update() {
    MenuWidget::Update();
    if (UpdateOnSecond) UpdateGUIInfo();
    for (auto* panel : {&contLeft, &contRight, &contBottom})
        if (*panel) (*panel)->alpha = ShowPercent;
    if (engine::ui::Widget* strip = selectorStrip.Get()) {
        // Covers a share of the remaining way each frame, clamped so a long frame lands on the
        // target and not past it.
        const float t = Mathf::Clamp01(engine::Time::unscaledDeltaTime * 10.0f);
        strip->anchoredPosition.x = Mathf::Lerp(strip->anchoredPosition.x, DesPlaneSelPos, t);
    }
}

void WidgetAirPlanes::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // Opens on the fighter being flown; without a profile the earlier choice stays.
    if (const GameClient* c = MenuLinks::Profile()) CurrentFighterID = c->fighter_id.Val();
    // Keeps the browsing place in line with the ID, or the next Step would go on from the old one.
    if (const CommonDB::FighterData* row = Row(CurrentFighterID)) CurrentFighterNo = row->No;
}

void WidgetAirPlanes::Step(int direction) {
    const int count = static_cast<int>(CommonDB::Fighters.size());
    if (count == 0) return;
    // Fighters not released in this version of the game are passed over.
    for (int tries = 0; tries < count; ++tries) {
        CurrentFighterNo += direction;
        // Wraps at both ends: with 3 fighters, next from 2 goes to 0 and previous from 0 goes to
        // 2.
        if (CurrentFighterNo >= count) CurrentFighterNo = 0;
        if (CurrentFighterNo < 0) CurrentFighterNo = count - 1;
        const int id = CommonDB::FighterNo2ID(CurrentFighterNo);
        const CommonDB::FighterData* row = Row(id);
        if (row && row->Release <= CommonDB::AppVersion) {
            CurrentFighterID = id;
            break;
        }
    }
    UpdateGUIInfo();
}

void WidgetAirPlanes::btnNext_Clicked() { Step(1); }
void WidgetAirPlanes::btnPrev_Clicked() { Step(-1); }

void WidgetAirPlanes::UpdateGUIInfo() {
    const GameClient* c = MenuLinks::Profile();
    const CommonDB::FighterData* row = Row(CurrentFighterID);
    if (!c || !row) return;
    const bool equipped = CurrentFighterID == c->fighter_id.Val();
    const int level = fleet::FighterLevel(c, CurrentFighterID);
    // Only the equipped fighter is shown at the player's own level; the others get the first-level
    // figures.
    if (GUIPlaneProps* props = PlaneProps.Get()) props->UpdateGUIInfo(CurrentFighterID, equipped ? level : 1111);
    if (MenuLinks::ShowHangarFighter) MenuLinks::ShowHangarFighter(CurrentFighterID);

    const bool owned = level > 0;
    // A negative PrevFighterUID means nothing has to be bought first.
    const bool prevOwned = row->PrevFighterUID < 0 || fleet::FighterLevel(c, row->PrevFighterUID) > 0;
    // The conditions leave three states: owned shows use and upgrade, unowned shows buy if the
    // predecessor is owned, and locked otherwise.
    Switch(objUse, owned);
    Switch(objUpgrade, owned);
    Switch(objLocked, !owned && !prevOwned);
    Switch(objBuy, !owned && prevOwned);
    const int price = row->UpgradeCost.Val();
    Switch(iconGold, row->BuyWithGold);
    Switch(iconMoney, !row->BuyWithGold);
    if (engine::ui::Label* l = lblPrice.Get()) {
        l->text = Format("{0:N0}", {Arg(price)});
        l->color = fleet::PriceColor(row->BuyWithGold, price);
    }

    for (size_t i = 0; i < iconPlaneSelectors.size(); ++i) {
        engine::ui::Sprite* dot = iconPlaneSelectors[i].Get();
        if (!dot) continue;
        // Compared with the ID, not CurrentFighterNo, because the dots were made in table order.
        const bool active = static_cast<int>(i) == CurrentFighterID;
        dot->color = active ? colPlaneSelActive : colPlaneSelDeactive;
        const float s = active ? 1.0f : 0.7f;
        dot->transform()->SetLocalScale(engine::Vector3(s, s, 1));
    }
    // Slides the strip against the selection: ID 5 gives -200, while ID 0 stops at -120 and ID 20
    // at -640. The 40 matches the default SelectorDist, so changing the spacing means changing
    // this too.
    DesPlaneSelPos = Mathf::Clamp(static_cast<float>(CurrentFighterID) * -40.0f, -640.0f, -120.0f);
}

void WidgetAirPlanes::btnUse_Clicked() {
    const GameClient* c = MenuLinks::Profile();
    if (!c || fleet::FighterLevel(c, CurrentFighterID) <= 0) return;
    // Picking the fighter already flown sends nothing and just goes back.
    if (CurrentFighterID != c->fighter_id.Val()) PacketManager::FighterEquipt(CurrentFighterID);
    GUIManager::GoBacK();
}

void WidgetAirPlanes::btnUpgrade_Clicked() {
    const GameClient* c = MenuLinks::Profile();
    if (!c || fleet::FighterLevel(c, CurrentFighterID) <= 0) return;
    // The equip request goes out before the upgrade section opens, so that section follows a
    // switch to the browsed fighter.
    if (CurrentFighterID != c->fighter_id.Val()) PacketManager::FighterEquipt(CurrentFighterID);
    GUIManager::GoToSection(SECTION::Upgrade, "");
}

void WidgetAirPlanes::btnLocked_Clicked() {
    const CommonDB::FighterData* row = Row(CurrentFighterID);
    const CommonDB::FighterData* prev = row ? Row(row->PrevFighterUID) : nullptr;
    // No toast for a fighter without a predecessor, since Row gives null for its negative ID.
    if (!prev) return;
    GUIManager::ShowToast(Format(GameDic::tr(Dic::buy_prev_first), {Arg(prev->Name)}), 2.0f);
}

void WidgetAirPlanes::btnBuy_Clicked() {
    const GameClient* c = MenuLinks::Profile();
    const CommonDB::FighterData* row = Row(CurrentFighterID);
    // Ownership and predecessor are tested before money, so the not-enough notice appears only for
    // a fighter that could be bought.
    if (!c || !row || fleet::FighterLevel(c, CurrentFighterID) > 0) return;
    if (row->PrevFighterUID >= 0 && fleet::FighterLevel(c, row->PrevFighterUID) <= 0) return;
    if (!fleet::CanPay(row->BuyWithGold, row->UpgradeCost.Val())) {
        fleet::NotEnough(row->BuyWithGold);
        return;
    }
    // A purchase is sent as an upgrade of all figures at once, priced by the same UpgradeCost that
    // the label shows.
    PacketManager::FighterUpgrade(CurrentFighterID, FighterValKind::All);
    fleet::RefreshTopBar();
    UpdateGUIInfo();
    GUIManager::GoToSection(SECTION::BuyFighter, std::to_string(CurrentFighterID));
}
