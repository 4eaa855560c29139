// The free hangar camera: a slim home button on the left and a hint at the
// bottom; the rest of the screen is the hangar.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetFreeHangarCam.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

WidgetFreeHangarCam* BuildFreeHangarCam(GameObject* sections) {
    GameObject* go = GameObject::Create("FreeHangarCam", sections);
    auto* w = go->AddComponent<WidgetFreeHangarCam>();
    eui::Panel* left = MakePanel(go, "Left", {0, 0.5f}, {16, 0}, {120, 140});
    auto* home = MakeButton(Obj(left), "Home", "button gray", "", {0.5f, 0.5f}, {0, 0}, {96, 96},
                            Call(w, &WidgetFreeHangarCam::btnHome_Clicked));
    Icon(home, "arrow left", {52, 52});
    w->contLeft = left;
    eui::Panel* bottom = MakePanel(go, "Bottom", {0.5f, 0}, {0, 20}, {900, 64});
    Back(Obj(bottom), "panel", 0.6f);
    eui::Label* hint = MakeLabel(Obj(bottom), "Hint", "%freecam_hint%", 24, {0.5f, 0.5f}, {}, {860, 52},
                                 eui::TextAlign::Center, false, true);
    hint->color = kPale;
    hint->wrap = false; // one line, shrunk to fit, in either direction
    w->contBottom = bottom;
    return w;
}

} // namespace ui::screens
