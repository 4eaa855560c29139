/*
 * Runs a two-page consent popup and passes the answer on as an analytics tag. SetData notes from
 * the opening data whether the wheel should follow, sets the text direction and starts on page
 * one. Answer then stores the choice, leaves the popup and opens the wheel if that was noted.
 */
#include "ui/WidgetPrivacyPolicy.h"

#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Shell.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUIManager.h"

void WidgetPrivacyPolicy::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
}

void WidgetPrivacyPolicy::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    m_toWheel = DataField(0) == "spinWheel";
    // Wrapped right-to-left lines are taken from the right end, so the first line reads first.
    const bool rtl = GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
    for (auto* l : {lblPage1.Get(), lblPage2.Get()})
        if (l) l->rightToLeft = rtl;
    ShowPage(1);
}

void WidgetPrivacyPolicy::ShowPage(int page) {
    // Any number other than 2 shows the first page, so one page is always chosen.
    if (engine::ui::Widget* p = contPage1.Get()) p->gameObject()->SetActive(page != 2);
    if (engine::ui::Widget* p = contPage2.Get()) p->gameObject()->SetActive(page == 2);
}

void WidgetPrivacyPolicy::btnFullPolicy_Clicked() {
    const std::string& url = GameDic::Store.PrivacyPolicyURL;
    if (url.empty()) engine::Log::Info("No privacy policy address to open");
    else engine::Shell::Current().OpenURL(url);
}

void WidgetPrivacyPolicy::Answer(int consent) {
    VeltraAnalytics::SetTag("gdpr_consent", consent);
    // Copied and cleared before GoBacK, so the step after it depends on the local value alone.
    const bool toWheel = m_toWheel;
    m_toWheel = false;
    GUIManager::GoBacK();
    if (toWheel) GUIManager::ShowPopupMessage(POPUP::Spinwheel, "");
}
