#pragma once
// The weapons screen (section Ammo): three racks of five, the guns, bombs and
// missiles; the item chosen shows its figures, and may be equipped in its slot
// or bought in packs. A locked item offers its early unlock instead.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <array>

class GUIAmmoRack : public engine::Component {
public:
    int FirstAmmoId = 0;
    std::array<engine::Handle<engine::ui::Button>, 5> Buttons;
    std::array<engine::Handle<engine::ui::Label>, 5> LblCounts;
    std::array<engine::Handle<engine::GameObject>, 5> IconLocks;
    /// The frame around the chosen item and the mark of an equipped one, per item.
    std::array<engine::Handle<engine::GameObject>, 5> Hollows;
    std::array<engine::Handle<engine::GameObject>, 5> Indicators;

    void UpdateGUIInfo(int selectedAmmoId);
};

class WidgetAmmo : public MenuWidget {
public:
    int CurrentAmmoId = 0;
    std::array<engine::Handle<GUIAmmoRack>, 3> AmmoRacks;
    engine::Handle<engine::ui::Label> lblName, lblAmount, lblDamage, lblROF, lblReload, lblTargets, lblCost;
    engine::Handle<engine::ui::ProgressBar> barDamage, barROF, barReload;
    engine::Handle<engine::ui::Sprite> icon;
    engine::Handle<engine::GameObject> iconGold, iconMoney;
    /// The equip button's caption: "Equip", or "Equipped" when the item is in its slot.
    engine::Handle<engine::GameObject> objEquip, objEquipped;
    engine::Handle<engine::ui::Panel> contLeft, contRight;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

    /// A rack button: ammunition `ammoId` is chosen.
    void Select(int ammoId);
    void btnEquip_Clicked();
    void btnBuy_Clicked();
};
