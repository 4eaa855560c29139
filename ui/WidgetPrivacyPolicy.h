#pragma once
// The privacy consent (popup PrivacyPolicy): a short first page, a second with
// more, the full policy in the browser; accept or decline is kept as the
// "gdpr_consent" tag, and a consent asked on the way to the wheel opens it.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>

class WidgetPrivacyPolicy : public MenuWidget {
public:
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Widget> contPage1, contPage2;
    /// The two pages' texts (wrapped, so they follow the language's direction).
    engine::Handle<engine::ui::Label> lblPage1, lblPage2;

    void Update() override;
    void SetData(const std::string& serializedData) override;

    /// 1 or 2.
    void ShowPage(int page);
    void btnMoreInfo_Clicked() { ShowPage(2); }
    void btnBack_Clicked() { ShowPage(1); }
    void btnFullPolicy_Clicked();
    void btnAccept_Clicked() { Answer(1); }
    void btnDecline_Clicked() { Answer(0); }

private:
    void Answer(int consent);
    bool m_toWheel = false;
};
