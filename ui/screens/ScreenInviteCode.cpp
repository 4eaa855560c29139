// The invite popup: what an invitation pays, the player's own code with its
// share button, and below the field for a friend's code.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetInviteCode.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the tree from the outside in: PopupFrame fills `box`, which is null until then, and the
// rest hangs under it or under the "Mine" panel. Only the parts stored in `w` can be reached by
// the widget later; the others are finished here and only click through Call.
WidgetInviteCode* BuildInviteCode(GameObject* popups) {
    GameObject* go = GameObject::Create("InviteCode", popups);
    auto* w = go->AddComponent<WidgetInviteCode>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {780, 560});
    MakeLabel(Obj(box), "Title", "%invite_title%", 32, {0.5f, 1}, {0, -20}, {560, 44}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    eui::Button* close = MakeButton(Obj(box), "Close", "button red", "", {1, 1}, {-14, -14}, {56, 56},
                                    Call(w, &WidgetInviteCode::btnClose_Clicked));
    // The button was made with an empty caption, so this cross is its only face.
    Icon(close, "icon close", {32, 32});
    w->lblMain = MakeLabel(Obj(box), "Main", "", 22, {0.5f, 1}, {0, -74}, {700, 64}, eui::TextAlign::Center, false,
                           true);
    w->lblMain->color = kPale;

    // The player's own code, to share.
    eui::Panel* mine = MakePanel(Obj(box), "Mine", {0.5f, 1}, {0, -150}, {700, 130});
    // Offsets below are measured from this panel's own corners, so moving the panel takes the code
    // and its share button along.
    Back(Obj(mine), "panel light");
    MakeLabel(Obj(mine), "Caption", "%invite_your_code%", 22, {0, 1}, {20, -12}, {360, 30}, eui::TextAlign::Left,
              false, true)
        ->color = kPale;
    // Left without fixText, unlike the dictionary labels around it: a code is plain characters,
    // not a text to be shaped.
    w->lblMyCode = MakeLabel(Obj(mine), "Code", "", 40, {0, 0}, {20, 16}, {380, 60}, eui::TextAlign::Left, true);
    w->lblMyCode->color = kGold;
    MakeButton(Obj(mine), "Share", "button blue", "%invite_share%", {1, 0.5f}, {-20, 0}, {240, 76},
               Call(w, &WidgetInviteCode::btnInviteFriend_Clicked));

    // A friend's code.
    MakeLabel(Obj(box), "Hint", "%invite_enter_code%", 22, {0.5f, 0}, {0, 222}, {700, 32}, eui::TextAlign::Center,
              false, true)
        ->color = kPale;
    w->txtCode = CodeField(Obj(box), "", {0, -96});
    MakeButton(Obj(box), "Redeem", "button green", "%invite_redeem%", {0.5f, 0}, {0, 26}, {260, 76},
               Call(w, &WidgetInviteCode::btnRedeem_Clicked));
    // Hidden last, once the whole popup is wired.
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
