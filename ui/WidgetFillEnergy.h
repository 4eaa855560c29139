#pragma once
// The energy refill: fill the bar for gold, or for watching a rewarded video.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>

class WidgetFillEnergy : public MenuWidget {
public:
    /// The gold price from the data ("5" from the top bar).
    int Price = 5;

    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Label> lblPrice;
    engine::Handle<engine::ui::Label> lblEnergy;
    engine::Handle<engine::ui::ProgressBar> barEnergy;

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void Update() override;

    /// Charge all for gold: too little gold leads to the shop's gold page.
    void btnChargeAll_Clicked();
    /// Closes and asks for a rewarded video that refills the energy.
    void btnAd_Clicked();
};
