// The pack purchase: the item, the slider from one pack to forty, the rounds and the price.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/WidgetBuyAmmo.h"
#include "ui/screens/FleetKit.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// The widget exists before its parts so that the slider and the buy button can be tied to it.
WidgetBuyAmmo* BuildBuyAmmo(GameObject* popups) {
    GameObject* go = GameObject::Create("BuyAmmo", popups);
    auto* w = go->AddComponent<WidgetBuyAmmo>();
    eui::Panel* box = nullptr;
    // PopupFrame hands the box back through the pointer, and every part below hangs on that box,
    // so this call has to come first.
    w->contMain = PopupFrame(go, &box, {680, 440});
    w->lblTitle = MakeLabel(Obj(box), "Title", "%buy_title%", 32, {0.5f, 1}, {0, -40}, {600, 50},
                            eui::TextAlign::Center, true, true);
    w->lblTitle->color = kGold;
    w->icon = MakeSprite(Obj(box), "Icon", "Ammo 0", {0.5f, 1}, {-150, -136}, {100, 100});
    MakeLabel(Obj(box), "AmountCaption", "%ammo_amount%", 20, {0.5f, 1}, {90, -106}, {220, 28},
              eui::TextAlign::Center, false, true)
        ->color = kPale;
    w->lblAmount = MakeLabel(Obj(box), "Amount", "0", 40, {0.5f, 1}, {90, -150}, {220, 50}, eui::TextAlign::Center,
                             true);
    // With a key step of 1/19, nineteen presses add up to 1.0, which makes twenty positions
    // counting the start.
    auto* slider = Make<eui::Slider>(Obj(box), "Packs");
    slider->PinTo({0.5f, 0.5f}, {0, -40});
    slider->sizeDelta = {520, 28};
    slider->fillSprite = "bar fill gold";
    // One press of left or right is one step of two packs.
    slider->keyStep = 1.0f / 19.0f;
    // The listener holds a handle instead of the bare pointer: once the widget is gone, Get gives
    // null and a late change is dropped.
    slider->onValueChanged.AddListener([h = engine::Handle<WidgetBuyAmmo>(w)](float v) {
        if (WidgetBuyAmmo* t = h.Get()) t->OnSliderChange(v);
    });
    w->sldrMain = slider;
    // At size 40 the tag measures 200 by 48. Both coins go to the widget, which has to leave one
    // showing.
    w->lblCost = ui::fleetkit::PriceTag(Obj(box), {0, 0}, {40, 38}, w->iconGold, w->iconMoney, 40);
    // Cancel needs nothing from the widget, so it goes straight to the navigator.
    MakeButton(Obj(box), "Cancel", "button gray", "%btn_cancel%", {1, 0}, {-240, 30}, {150, 64},
               [] { GUIManager::GoBacK(); });
    MakeButton(Obj(box), "Buy", "button orange", "%fleet_buy%", {1, 0}, {-40, 30}, {180, 64},
               Call(w, &WidgetBuyAmmo::btnBuy_Clicked));
    return w;
}

} // namespace ui::screens
