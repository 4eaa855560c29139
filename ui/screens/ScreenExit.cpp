// The exit popup: leave the game or stay.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetExit.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds a question with two answers inside the shared popup frame and wires each answer to its
// own method of the widget. The widget keeps just the frame, because nothing else here changes at
// run time. The popup's object is left active.
WidgetExit* BuildExit(GameObject* popups) {
    GameObject* go = GameObject::Create("Exit", popups);
    auto* w = go->AddComponent<WidgetExit>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {560, 280});
    MakeLabel(Obj(box), "Title", "%exit_title%", 32, {0.5f, 1}, {0, -40}, {500, 90}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    // Offsets of -120 and 120 with a width of 200 leave a gap of 40 between the two answers.
    MakeButton(Obj(box), "Exit", "button red", "%btn_yes%", {0.5f, 0}, {-120, 36}, {200, 76},
               Call(w, &WidgetExit::btnExit_Clicked));
    MakeButton(Obj(box), "Stay", "button green", "%btn_no%", {0.5f, 0}, {120, 36}, {200, 76},
               Call(w, &WidgetExit::btnStay_Clicked));
    return w;
}

} // namespace ui::screens
