// The early unlock: why the item waits, and its price in gold to have it now.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/WidgetUnlockSooner.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// PopupFrame has to run first, because it sets box, the parent of everything added after it. The
// text starts empty and the price at "0"; both are meant to be replaced through lblMain and
// lblPrice.
WidgetUnlockSooner* BuildUnlockSooner(GameObject* popups) {
    GameObject* go = GameObject::Create("UnlockSooner", popups);
    auto* w = go->AddComponent<WidgetUnlockSooner>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {640, 380});
    MakeSprite(Obj(box), "Lock", "icon lock", {0.5f, 1}, {0, -50}, {56, 56});
    w->lblMain = MakeLabel(Obj(box), "Text", "", 24, {0.5f, 1}, {0, -112}, {560, 88}, eui::TextAlign::Center, false,
                           true);
    MakeSprite(Obj(box), "Gold", "icon gold", {0.5f, 0}, {-60, 118}, {40, 40});
    w->lblPrice = MakeLabel(Obj(box), "Price", "0", 34, {0.5f, 0}, {40, 115}, {140, 46}, eui::TextAlign::Left, true);
    // Cancel needs nothing from the widget, so its handler captures nothing, while Unlock is bound
    // to w. The buttons are 230 wide and sit 125 either side of the middle, leaving a gap of 20.
    MakeButton(Obj(box), "Cancel", "button gray", "%btn_cancel%", {0.5f, 0}, {-125, 34}, {230, 66},
               [] { GUIManager::GoBacK(); });
    MakeButton(Obj(box), "Unlock", "button green", "%ammo_unlock_now%", {0.5f, 0}, {125, 34}, {230, 66},
               Call(w, &WidgetUnlockSooner::btnUnlock_Clicked));
    return w;
}

} // namespace ui::screens
