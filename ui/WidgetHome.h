#pragma once
// The hangar's hub: the daily-reward countdown, the reward wheel's state, the
// special-prize marker over the hangar, and the buttons that lead to every
// other hangar screen.
#include "engine/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class GUIPlaneProps;

class WidgetHome : public MenuWidget {
public:
    /// Time until the next daily reward, "{0:D2}:{1:D2}:{2:D2}".
    engine::Handle<engine::ui::Label> lblDailyReward;
    /// The daily box while the reward is due: "collect" instead of the countdown, its colour
    /// blending between two, and the gift icon pulsing and rocking.
    engine::Handle<engine::ui::Label> lblDailyReady;
    engine::Handle<engine::GameObject> icnDailyBox;
    engine::Color colDefault{1.0f, 0.84f, 0.35f, 1};
    engine::Color colWarning{1.0f, 0.35f, 0.2f, 1};
    /// Evaluated over one second, repeating.
    engine::AnimationCurve WarningCurve = engine::AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}});
    engine::AnimationCurve ClosedBoxScaleCurve = engine::AnimationCurve({{0, 1}, {0.15f, 1.15f}, {0.3f, 1}, {1, 1}});
    engine::AnimationCurve ClosedBoxRotCurve = engine::AnimationCurve({{0, 0}, {0.1f, 1}, {0.2f, -1}, {0.3f, 0}, {1, 0}});
    float WarningSpeedMltplyr = 1.0f;
    float AnimSpeedMltplyr = 0.8f;
    float AnimScaleAmountMltplyr = 1.0f;
    float AnimRotAmountMltplyr = 12.0f;
    /// The wheel marker: ready to spin, or waiting.
    engine::Handle<engine::GameObject> objWheelReady;
    engine::Handle<engine::GameObject> objWheelWaiting;
    engine::Handle<engine::GameObject> objSpecialPrizeAlert;
    /// Follows the hangar's special-prize point on screen.
    engine::Handle<engine::GameObject> icnSpecialPrize;
    /// The equipped fighter's name and figures, at the player's level.
    engine::Handle<GUIPlaneProps> PlaneProps;
    /// Slide-in containers; their alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contLeft;
    engine::Handle<engine::ui::Panel> contRight;
    engine::Handle<engine::ui::Panel> contBottom;
    engine::Handle<engine::ui::Panel> contTop;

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
    /// The daily box at `time` seconds of real time.
    void AnimateDailyBox(float time);
    engine::Vector2 m_prizeFraction;
};
