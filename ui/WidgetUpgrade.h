#pragma once
// The upgrade screen (section Upgrade): four racks, one per figure of the
// equipped fighter (speed, health, fire power, manoeuvre), each with its five
// levels, the price of the next one and what it adds.
#include "core/DbEnums.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <array>

class GUIUpgradeRack : public engine::Component {
public:
    FighterValKind MyKind = FighterValKind::Speed;
    int CurrentFighterID = 0;
    std::array<engine::Handle<engine::ui::Button>, 5> UpgradeButtons;
    std::array<engine::Handle<engine::ui::Label>, 5> LblCosts;
    std::array<engine::Handle<engine::ui::Sprite>, 5> IconCoins;
    /// Marks the level reached.
    engine::Handle<engine::ui::Widget> Indicator;
    engine::Handle<engine::ui::Button> btnUpgrade;
    engine::Handle<engine::ui::Label> lblCost, lblAdd, lblUpgrade, lblMaximum;
    engine::Handle<engine::GameObject> iconGold, iconMoney;

    /// The prices of the five levels of `kind` for `fighterId`, in its currency.
    void Init(int fighterId, FighterValKind kind);
    void UpdateGUIInfo();
    void btnUpgrade_Clicked();
    /// The kind's level, 1..5.
    int Level() const;
};

class WidgetUpgrade : public MenuWidget {
public:
    /// Speed, Health, FirePower, Manouver.
    std::array<engine::Handle<GUIUpgradeRack>, 4> PlaneRacks;
    engine::Handle<engine::ui::Label> lblFighter;
    engine::Handle<engine::ui::Panel> contMain;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
};
