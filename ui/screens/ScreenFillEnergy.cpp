// The energy refill popup: the energy bar, then refill for gold or for a video.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetFillEnergy.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the refill popup inside the shared frame, with an energy meter above two ways to refill,
// each calling its own method of the widget. The bar, the energy figure and the price are handed
// to the widget, since they change at run time. The popup is left inactive and must be activated
// to be seen.
WidgetFillEnergy* BuildFillEnergy(GameObject* popups) {
    GameObject* go = GameObject::Create("FillEnergy", popups);
    auto* w = go->AddComponent<WidgetFillEnergy>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {640, 400});
    // The closing cross is given just the box; no method of this widget is connected to it here.
    CloseCross(Obj(box));
    MakeLabel(Obj(box), "Title", "%energy_title%", 34, {0.5f, 1}, {0, -44}, {480, 50}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;

    eui::Panel* meter = MakePanel(Obj(box), "Meter", {0.5f, 0.5f}, {0, 30}, {520, 70});
    MakeSprite(Obj(meter), "Icon", "icon energy", {0, 0.5f}, {30, 0}, {56, 56});
    auto* bar = Make<eui::ProgressBar>(Obj(meter), "Bar");
    // The bar runs from 100 to 420 inside the 520 wide meter, and the figure takes the last 90
    // from 430, so 10 units stay free between them.
    bar->PinTo({0, 0.5f}, {100, 0});
    bar->sizeDelta = {320, 30};
    bar->backSprite = "bar back";
    bar->fillSprite = "bar fill blue";
    w->barEnergy = bar;
    w->lblEnergy = MakeLabel(Obj(meter), "Amount", "", 24, {1, 0.5f}, {}, {90, 36}, eui::TextAlign::Center, true);

    // Built without a caption, because the label, coin and price are children of their own in two
    // rows.
    eui::Button* gold = MakeButton(Obj(box), "ChargeAll", "button orange", "", {0.5f, 0}, {-145, 50}, {270, 96},
                                   Call(w, &WidgetFillEnergy::btnChargeAll_Clicked));
    MakeLabel(Obj(gold), "Label", "%energy_refill%", 22, {0.5f, 1}, {0, -8}, {250, 34}, eui::TextAlign::Center, true,
              true);
    MakeSprite(Obj(gold), "Gold", "icon gold", {0.5f, 0}, {-24, 10}, {34, 34});
    // The 5 is just a starting text; the label goes to the widget so that the real price can
    // replace it.
    w->lblPrice = MakeLabel(Obj(gold), "Price", "5", 26, {0.5f, 0}, {30, 8}, {60, 36}, eui::TextAlign::Left, true);

    eui::Button* video = MakeButton(Obj(box), "Video", "button green", "", {0.5f, 0}, {145, 50}, {270, 96},
                                    Call(w, &WidgetFillEnergy::btnAd_Clicked));
    MakeLabel(Obj(video), "Label", "%shop_watch_video%", 22, {0.5f, 1}, {0, -8}, {250, 34}, eui::TextAlign::Center,
              true, true);
    MakeLabel(Obj(video), "Free", "%lbl_free%", 24, {0.5f, 0}, {0, 8}, {200, 36}, eui::TextAlign::Center, true, true)
        ->color = kGold;
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
