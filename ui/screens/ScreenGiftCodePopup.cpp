// The gift code announcement: a gift, the call to follow the channel, and the
// two ways on: the channel, or the code entry.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetGiftCodePopup.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the announcement inside the shared popup frame and wires three buttons, close, channel
// and redeem, to methods of the widget. The content is fixed text and pictures, so the widget
// keeps just the frame. No code is typed here; the redeem button leaves that to its handler. The
// popup is left inactive and must be activated to be seen.
WidgetGiftCodePopup* BuildGiftCodePopup(GameObject* popups) {
    GameObject* go = GameObject::Create("GiftCodePopup", popups);
    auto* w = go->AddComponent<WidgetGiftCodePopup>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {640, 400});
    MakeLabel(Obj(box), "Title", "%gift_title%", 32, {0.5f, 1}, {0, -22}, {480, 44}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    eui::Button* close = MakeButton(Obj(box), "Close", "button red", "", {1, 1}, {-14, -14}, {56, 56},
                                    Call(w, &WidgetGiftCodePopup::btnClose_Clicked));
    Icon(close, "icon close", {32, 32});
    MakeSprite(Obj(box), "Gift", "icon gift", {0.5f, 1}, {0, -78}, {100, 100});
    MakeLabel(Obj(box), "Follow", "%gift_follow%", 24, {0.5f, 1}, {0, -190}, {580, 60}, eui::TextAlign::Center,
              false, true)
        ->color = kPale;
    // Offsets of -150 and 150 with a width of 260 leave 40 units between the two buttons.
    MakeButton(Obj(box), "Channel", "button blue", "%gift_channel%", {0.5f, 0}, {-150, 30}, {260, 76},
               Call(w, &WidgetGiftCodePopup::btnChannel_Clicked));
    MakeButton(Obj(box), "Redeem", "button green", "%invite_redeem%", {0.5f, 0}, {150, 30}, {260, 76},
               Call(w, &WidgetGiftCodePopup::btnRedeem_Clicked));
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
