#pragma once
// The gift code announcement, shown when the hangar is reached: it leads to
// the channel where codes are given out, or to the code entry.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"


class WidgetGiftCodePopup : public MenuWidget {
public:
    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;

    void Update() override;
    /// Opens the channel `CommonDB.GiftChannel` names; any other name does nothing.
    void btnChannel_Clicked();
    /// Closes this and opens the code entry.
    void btnRedeem_Clicked();
    void btnClose_Clicked();
};
