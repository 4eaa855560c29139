#pragma once
// The exit confirmation, opened by Back at home: exit ends the game half a
// second later; stay closes the popup.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetExit : public MenuWidget {
public:
    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    /// Seconds between the press and the end of the game.
    float QuitDelay = 0.5f;

    void Update() override;

    void btnExit_Clicked();
    void btnStay_Clicked();
};
