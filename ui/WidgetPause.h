#pragma once
// The pause menu of a mission (popup PauseMenu). In an offline mission the game
// stands still while it is open: time scale 0, so no fixed step runs. An online
// match goes on. Exit ends the mission towards the hangar.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>

class WidgetPause : public MenuWidget {
public:
    /// Ends the running mission with `ToHangar` and the far camera, at once.
    static inline std::function<void()> ExitToHangar;
    /// Forgets held keys and pads so nothing fires when the game goes on.
    static inline std::function<void()> ResetInput;

    engine::Handle<engine::ui::Panel> contMain;

    void OnDisable() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;

    void btnResume_Clicked();
    void btnBuyAmmo_Clicked();
    void btnSetting_Clicked();
    void btnExit_Clicked();

private:
    bool m_stopped = false;
};
