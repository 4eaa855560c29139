#pragma once
// The fighter browser (section AirPlanes): one fighter at a time in the
// hangar, its figures, and what the player may do with it: fly it, upgrade
// it, buy it, or learn which fighter to buy first.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <vector>

/// A fighter's name and its four figures as labels and bars.
class GUIPlaneProps : public engine::Component {
public:
    engine::Handle<engine::ui::Label> lblName, lblSpeed, lblHealth, lblFirePower, lblManouver;
    engine::Handle<engine::ui::ProgressBar> barSpeed, barHealth, barFirePower, barManouver;

    /// The figures of `fighterID` at the level `fighterLvl` (four digits, 1111 the first level).
    void UpdateGUIInfo(int fighterID, int fighterLvl);
};

class WidgetAirPlanes : public MenuWidget {
public:
    int CurrentFighterID = 0;
    /// The browsed fighter's place in the fleet order.
    int CurrentFighterNo = 0;
    engine::Handle<GUIPlaneProps> PlaneProps;
    engine::Handle<engine::GameObject> objUse, objUpgrade, objBuy, objLocked;
    engine::Handle<engine::ui::Label> lblPrice;
    engine::Handle<engine::GameObject> iconGold, iconMoney;
    /// The strip that holds one dot per fighter; it eases to DesPlaneSelPos.
    engine::Handle<engine::ui::Widget> selectorStrip;
    std::vector<engine::Handle<engine::ui::Sprite>> iconPlaneSelectors;
    float SelectorDist = 40;
    engine::Color colPlaneSelActive{1.0f, 0.84f, 0.35f, 1};
    engine::Color colPlaneSelDeactive{0.55f, 0.6f, 0.7f, 0.8f};
    float DesPlaneSelPos = 0;
    /// Slide-in containers; their alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contLeft, contRight, contBottom;

    void Start() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

    void btnNext_Clicked();
    void btnPrev_Clicked();
    void btnUse_Clicked();
    void btnUpgrade_Clicked();
    void btnBuy_Clicked();
    void btnLocked_Clicked();

private:
    void Step(int direction);
};
