#pragma once
// The gift code entry popup: the typed code goes to the gift redemption,
// which tells the outcome in a toast; an accepted code closes the popup, a
// refused one leaves it open to type again.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>
#include <string_view>

class WidgetGiftCode : public MenuWidget {
public:
    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::InputField> txtCode;

    void SetData(const std::string& serializedData) override;
    void Update() override;
    void btnRedeem_Clicked();
    void btnClose_Clicked();

    /// A typed code as the redemptions compare it: line breaks removed, trimmed, lower case.
    static std::string NormaliseCode(std::string_view typed);
};
