#pragma once
// The hangar's hub: the daily-reward countdown, the reward wheel's state, the
// special-prize marker over the hangar, and the buttons that lead to every
// other hangar screen.
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetHome : public MenuWidget {
public:
    /// Time until the next daily reward, "{0:D2}:{1:D2}:{2:D2}".
    engine::Handle<engine::ui::Label> lblDailyReward;
    /// The wheel marker: ready to spin, or waiting.
    engine::Handle<engine::GameObject> objWheelReady;
    engine::Handle<engine::GameObject> objWheelWaiting;
    engine::Handle<engine::GameObject> objSpecialPrizeAlert;
    /// Follows the hangar's special-prize point on screen.
    engine::Handle<engine::GameObject> icnSpecialPrize;
    /// Slide-in containers; their alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contLeft;
    engine::Handle<engine::ui::Panel> contRight;
    engine::Handle<engine::ui::Panel> contBottom;

    void Update() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

    /// Where the special-prize icon was last anchored (screen fractions).
    engine::Vector2 SpecialPrizeFraction() const { return m_prizeFraction; }
    /// The daily reward can be collected now.
    static bool DailyRewardReady();
    /// The wheel can be spun again.
    static bool WheelReady();

    void btnFighters_Clicked();
    void btnAmmo_Clicked();
    void btnEquipments_Clicked();
    void btnUpgrade_Clicked();
    void btnSupport_Clicked();
    void btnAntiMissile_Clicked();
    void btnStartMission_Clicked();
    void btnLeaderboard_Clicked();
    void btnSpecialPrize_Clicked();
    void btnPrivacyPolicy_Clicked();
    void btnOurGames_Clicked();
    void btnDailyReward_Clicked();

private:
    engine::Vector2 m_prizeFraction;
};
