// The toast line: one short message near the bottom that fades in and out.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetToast.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

WidgetToast* BuildToast(GameObject* root) {
    eui::Panel* layer = FullPanel(root, "Toast");
    layer->depth = kToastDepth;
    GameObject* go = Obj(layer);
    auto* w = go->AddComponent<WidgetToast>();
    eui::Panel* center = MakePanel(go, "Center", {0.5f, 0}, {0, 150}, {760, 72});
    Back(Obj(center), "panel");
    w->contCenter = center;
    // Toasts are dictionary texts mostly: shaped when drawn.
    w->lblContent = MakeLabel(Obj(center), "Text", "", 24, {0.5f, 0.5f}, {}, {720, 60}, eui::TextAlign::Center, false,
                              true);
    return w;
}

} // namespace ui::screens
