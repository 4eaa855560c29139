#pragma once
// The pack purchase (popup BuyAmmo): a slider from one pack to forty, the
// rounds and the price it comes to, and the purchase in the item's currency.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <cstdint>

class WidgetBuyAmmo : public MenuWidget {
public:
    int AmmoId = 0;
    uint8_t AmmoPacksToAdd = 1;
    int TotalCost = 0;
    engine::Handle<engine::ui::Slider> sldrMain;
    engine::Handle<engine::ui::Label> lblTitle, lblAmount, lblCost;
    engine::Handle<engine::ui::Sprite> icon;
    /// The coin of the item's currency, one shown at a time.
    engine::Handle<engine::GameObject> iconGold, iconMoney;
    engine::Handle<engine::ui::Panel> contMain;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    /// The slider moved: below 0.01 one pack, else 2 x round(1 + value x 19) packs.
    void OnSliderChange(float value);
    void btnBuy_Clicked();

    /// Packs for a slider value.
    static int PacksFor(float value);
};
