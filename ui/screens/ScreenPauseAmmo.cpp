// The pause ammunition purchase: five lines with their packs and price, the total against the gold.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetPauseAmmo.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds one column for each ammunition line and stores its icon, amount and cost in `w` under the
// line's index. The steppers pass that index back to StepLine, so all of them refer to the same
// line.
WidgetPauseAmmo* BuildPauseAmmo(GameObject* popups) {
    GameObject* go = GameObject::Create("Pause_BuyAmmo", popups);
    auto* w = go->AddComponent<WidgetPauseAmmo>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {900, 560});
    MakeLabel(Obj(box), "Title", "%pause_buy_ammo%", 36, {0.5f, 1}, {0, -40}, {600, 56}, eui::TextAlign::Center,
              true, true)
        ->color = kGold;
    const char* fixedIcons[] = {"Missile 15", "Missile 16"};
    for (int i = 0; i < WidgetPauseAmmo::kLines; ++i) {
        // Columns are 150 wide and 170 apart, leaving gaps of 20. With five lines the centres run
        // from -340 to 340 and the outer edges reach 415, inside the half width of 450.
        const float x = -340.0f + 170.0f * static_cast<float>(i);
        eui::Panel* col = MakePanel(Obj(box), "Line" + std::to_string(i), {0.5f, 0.5f}, {x, 26}, {150, 320});
        Back(Obj(col), "panel light", 0.7f);
        w->icons[static_cast<size_t>(i)] =
            MakeSprite(Obj(col), "Icon", i < 3 ? "Ammo 10" : fixedIcons[i - 3], {0.5f, 1}, {0, -48}, {76, 76});
        eui::Label* amount = MakeLabel(Obj(col), "Amount", "0", 30, {0.5f, 1}, {0, -110}, {140, 44},
                                       eui::TextAlign::Center, true, true);
        w->lblAmount[static_cast<size_t>(i)] = amount;
        // A lambda, because Call only takes methods without arguments. The index is copied, since
        // the loop variable is gone by the time of a press.
        auto* plus = MakeButton(Obj(col), "More", "button green", "", {0.5f, 0}, {36, 92}, {60, 60},
                                [w, i] { w->StepLine(i, 1); });
        Icon(plus, "arrow up", {34, 34});
        auto* minus = MakeButton(Obj(col), "Fewer", "button gray", "", {0.5f, 0}, {-36, 92}, {60, 60},
                                 [w, i] { w->StepLine(i, -1); });
        Icon(minus, "arrow down", {34, 34});
        MakeSprite(Obj(col), "Gold", "icon gold", {0.5f, 0}, {-40, 40}, {30, 30});
        eui::Label* cost = MakeLabel(Obj(col), "Cost", "0", 24, {0.5f, 0}, {24, 40}, {90, 40}, eui::TextAlign::Left,
                                     true, true);
        cost->color = kGold;
        w->lblCost[static_cast<size_t>(i)] = cost;
    }
    MakeSprite(Obj(box), "GoldIcon", "icon gold", {0, 1}, {50, -44}, {40, 40});
    w->lblGold = MakeLabel(Obj(box), "Gold", "0", 28, {0, 1}, {150, -44}, {140, 48}, eui::TextAlign::Left, true, true);
    MakeSprite(Obj(box), "TotalIcon", "icon gold", {0, 0}, {50, 56}, {40, 40});
    w->lblTotal = MakeLabel(Obj(box), "Total", "0", 32, {0, 0}, {150, 56}, {140, 48}, eui::TextAlign::Left, true, true);
    // Captioned as cancel, but wired straight to Reset.
    MakeButton(Obj(box), "Reset", "button gray", "%btn_cancel%", {1, 0}, {-330, 56}, {150, 64},
               Call(w, &WidgetPauseAmmo::Reset));
    MakeButton(Obj(box), "Buy", "button orange", "%btn_ok%", {1, 0}, {-140, 56}, {190, 64},
               Call(w, &WidgetPauseAmmo::btnBuy_Clicked));
    return w;
}

} // namespace ui::screens
