// The rating request: the question, rate now or later.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetRateUs.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

WidgetRateUs* BuildRateUs(GameObject* popups) {
    GameObject* go = GameObject::Create("RateUs", popups);
    auto* w = go->AddComponent<WidgetRateUs>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {640, 360});
    MakeLabel(Obj(box), "Title", "%rate_title%", 36, {0.5f, 1}, {0, -36}, {580, 54}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    MakeSprite(Obj(box), "Star", "icon star", {0.5f, 1}, {0, -110}, {64, 64});
    // One line, shrunk to fit: a Latin game name inside right-to-left text must not break across lines.
    w->lblText = MakeLabel(Obj(box), "Text", "", 24, {0.5f, 0.5f}, {0, -14}, {600, 60}, eui::TextAlign::Center, false,
                           true);
    w->lblText->wrap = false;
    MakeButton(Obj(box), "Later", "button gray", "%rate_later%", {0.5f, 0}, {-140, 34}, {240, 72},
               Call(w, &WidgetRateUs::btnLater_Clicked));
    MakeButton(Obj(box), "Rate", "button green", "%rate_now%", {0.5f, 0}, {140, 34}, {240, 72},
               Call(w, &WidgetRateUs::btnRate_Clicked));
    return w;
}

} // namespace ui::screens
