// The notice that an operation needs a better fighter.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetFighterNeeded.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds a notice with a lock icon, a text and an OK button inside the shared popup frame. The
// text starts empty and is reached through the widget, so it must be set before the notice is of
// use.
WidgetFighterNeeded* BuildFighterNeeded(GameObject* popups) {
    GameObject* go = GameObject::Create("FighterNeeded", popups);
    auto* w = go->AddComponent<WidgetFighterNeeded>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {600, 340});
    MakeSprite(Obj(box), "Lock", "icon lock", {0.5f, 1}, {0, -50}, {56, 56});
    // The text box is 540 by 90, which bounds how long a message can be.
    w->lblMain = MakeLabel(Obj(box), "Text", "", 24, {0.5f, 1}, {0, -120}, {540, 90}, eui::TextAlign::Center, false,
                           true);
    MakeButton(Obj(box), "OK", "button green", "%btn_ok%", {0.5f, 0}, {0, 34}, {200, 66},
               Call(w, &WidgetFighterNeeded::btnOK_Clicked));
    return w;
}

} // namespace ui::screens
