// The pause menu: resume, buy ammunition, the settings, leave the mission.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetPause.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Stacks four buttons down from the top of the box. Each is 72 high and 86 below the last, at
// -130, -216, -302 and -388, which leaves gaps of 14. A fifth would belong at -474, so the box,
// now 476 high, would have to grow with it. The builder makes no decisions: every press goes to
// its own widget method through Call.
WidgetPause* BuildPause(GameObject* popups) {
    GameObject* go = GameObject::Create("PauseMenu", popups);
    auto* w = go->AddComponent<WidgetPause>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {520, 476});
    MakeLabel(Obj(box), "Title", "%pause_title%", 40, {0.5f, 1}, {0, -46}, {460, 60}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    MakeButton(Obj(box), "Resume", "button green", "%pause_resume%", {0.5f, 1}, {0, -130}, {380, 72},
               Call(w, &WidgetPause::btnResume_Clicked));
    MakeButton(Obj(box), "BuyAmmo", "button blue", "%pause_buy_ammo%", {0.5f, 1}, {0, -216}, {380, 72},
               Call(w, &WidgetPause::btnBuyAmmo_Clicked));
    MakeButton(Obj(box), "Setting", "button gray", "%set_title%", {0.5f, 1}, {0, -302}, {380, 72},
               Call(w, &WidgetPause::btnSetting_Clicked));
    MakeButton(Obj(box), "Exit", "button red", "%pause_leave%", {0.5f, 1}, {0, -388}, {380, 72},
               Call(w, &WidgetPause::btnExit_Clicked));
    return w;
}

} // namespace ui::screens
