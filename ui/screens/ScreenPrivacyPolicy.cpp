// The privacy consent: the short page with accept and decline, the page with
// more about the data, and the full policy in the browser.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/WidgetPrivacyPolicy.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the consent popup as two pages laid over the same box and returns its widget. The first
// page holds the short text and four choices, the second a longer text and the way back; only the
// first is active when the builder ends. Nothing about consent is decided here: the buttons just
// call methods of WidgetPrivacyPolicy, which receives both page panels and both text labels to
// work with.
WidgetPrivacyPolicy* BuildPrivacyPolicy(GameObject* popups) {
    GameObject* go = GameObject::Create("PrivacyPolicy", popups);
    auto* w = go->AddComponent<WidgetPrivacyPolicy>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {760, 480});
    MakeLabel(Obj(box), "Title", "%privacy_title%", 36, {0.5f, 1}, {0, -34}, {700, 54}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;

    eui::Panel* first = FullPanel(Obj(box), "Page1");
    w->lblPage1 = MakeLabel(Obj(first), "Text", "%privacy_text%", 26, {0.5f, 0.5f}, {0, 40}, {680, 150}, eui::TextAlign::Center, false,
              true);
    // The four buttons form two rows of two. Centres 340 apart leave 40 between widths of 300, and
    // the step from 34 up to 124 clears the lower row's height of 72.
    MakeButton(Obj(first), "MoreInfo", "button blue", "%privacy_more%", {0.5f, 0}, {-170, 124}, {300, 60},
               Call(w, &WidgetPrivacyPolicy::btnMoreInfo_Clicked));
    MakeButton(Obj(first), "FullPolicy", "button gray", "%privacy_full%", {0.5f, 0}, {170, 124}, {300, 60},
               Call(w, &WidgetPrivacyPolicy::btnFullPolicy_Clicked));
    MakeButton(Obj(first), "Decline", "button red", "%privacy_decline%", {0.5f, 0}, {-170, 34}, {300, 72},
               Call(w, &WidgetPrivacyPolicy::btnDecline_Clicked));
    MakeButton(Obj(first), "Accept", "button green", "%privacy_accept%", {0.5f, 0}, {170, 34}, {300, 72},
               Call(w, &WidgetPrivacyPolicy::btnAccept_Clicked));
    w->contPage1 = first;

    eui::Panel* second = FullPanel(Obj(box), "Page2");
    w->lblPage2 = MakeLabel(Obj(second), "Text", "%privacy_more_text%", 22, {0.5f, 0.5f}, {0, 30}, {680, 250},
              eui::TextAlign::Center, false, true);
    MakeButton(Obj(second), "Back", "button gray", "%btn_back%", {0.5f, 0}, {0, 34}, {300, 72},
               Call(w, &WidgetPrivacyPolicy::btnBack_Clicked));
    w->contPage2 = second;
    // Both pages fill the same box, so the second would lie over the first if it started active.
    Obj(second)->SetActive(false);
    return w;
}

} // namespace ui::screens
