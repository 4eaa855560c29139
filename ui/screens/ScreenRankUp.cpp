// The league announcement and the story operation's info: small popups with one OK.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetRankUp.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds two separate popups, the league announcement here and the operation's info below. Both
// follow the same path: create the object, add its widget, let PopupFrame make the frame and set
// box, then hang the content on box. The names, the description and the prize start empty or at
// zero, and their labels are stored in the widget so that they can be filled later. The OK button
// calls the widget's own method.
WidgetRankUp* BuildRankUp(GameObject* popups) {
    GameObject* go = GameObject::Create("RankUp", popups);
    auto* w = go->AddComponent<WidgetRankUp>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {560, 500});
    MakeLabel(Obj(box), "Title", "%rankup_title%", 34, {0.5f, 1}, {0, -24}, {500, 56}, eui::TextAlign::Center,
              true, true)
        ->color = kGold;
    w->effect = Effect(Obj(box), "Effect", {0.5f, 1}, {0, -90}, {220, 220});
    w->sprIcon = MakeSprite(Obj(box), "Icon", "Rank 0", {0.5f, 1}, {0, -96}, {150, 150});
    w->lblName = MakeLabel(Obj(box), "Name", "", 30, {0.5f, 1}, {0, -256}, {500, 48}, eui::TextAlign::Center,
                           true, true);
    // The prize line starts 118 above the bottom edge. The OK button reaches 24 + 76 = 100, so 18
    // stays free between them.
    eui::Panel* prize = MakePanel(Obj(box), "Prize", {0.5f, 0}, {0, 118}, {460, 60});
    Back(Obj(prize), "panel light");
    MakeLabel(Obj(prize), "Caption", "%rankup_prize%", 20, {0, 0.5f}, {14, 0}, {250, 44},
              eui::TextAlign::Left, false, true);
    // Icon and amount are both counted from the right edge. The amount takes 14 to 144, and the
    // icon begins at 150, just left of it.
    MakeSprite(Obj(prize), "Money", "icon silver", {1, 0.5f}, {-150, 0}, {36, 36});
    w->lblPrize =
        MakeLabel(Obj(prize), "Amount", "0", 26, {1, 0.5f}, {-14, 0}, {130, 44}, eui::TextAlign::Right, true);
    MakeButton(Obj(box), "OK", "button green", "%btn_ok%", {0.5f, 0}, {0, 24}, {220, 76},
               Call(w, &WidgetRankUp::btnOK_Clicked));
    return w;
}

// PopupFrame returns the panel kept as contMain and sets box, the panel that takes the content, so
// box must not be used before that call.
WidgetStoyInfo* BuildStoyInfo(GameObject* popups) {
    GameObject* go = GameObject::Create("StoyInfo", popups);
    auto* w = go->AddComponent<WidgetStoyInfo>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {600, 360});
    w->lblName = MakeLabel(Obj(box), "Name", "", 32, {0.5f, 1}, {0, -28}, {540, 56}, eui::TextAlign::Center,
                           true, true);
    w->lblName->color = kGold;
    w->lblDescription = MakeLabel(Obj(box), "Description", "", 24, {0.5f, 1}, {0, -100}, {540, 120},
                                  eui::TextAlign::Center, false, true);
    MakeButton(Obj(box), "OK", "button green", "%btn_ok%", {0.5f, 0}, {0, 24}, {220, 76},
               Call(w, &WidgetStoyInfo::btnOK_Clicked));
    return w;
}

} // namespace ui::screens
