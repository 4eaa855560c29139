#pragma once
// The equipment screen (section Equipments): the support fighter, the repair
// kit and the one-mission boosts, each with its name and stock; the item
// chosen shows its description and price and may be bought in packs.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <vector>

class GUIEquiptButton : public engine::Component {
public:
    int MyEquiptId = 0;
    engine::Handle<engine::ui::Label> lblName, lblCount;
    engine::Handle<engine::GameObject> iconLock, hollow;

    void UpdateGUIInfo(int selectedId);
};

class WidgetEquipments : public MenuWidget {
public:
    int CurrentEquiptId = 15;
    /// Button i stands for item 15 + i.
    std::vector<engine::Handle<GUIEquiptButton>> EquiptButtons;
    engine::Handle<engine::ui::Label> lblName, lblDescription, lblAmount, lblCost;
    engine::Handle<engine::ui::Sprite> icon;
    engine::Handle<engine::GameObject> iconGold, iconMoney;
    engine::Handle<engine::ui::Panel> contLeft, contRight;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

    void Select(int equiptId);
    void btnBuy_Clicked();
};
