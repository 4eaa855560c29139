#pragma once
// The endless mission's info popup (EndlessInfo): name, description, prize
// bar and picture; the start button once the mission is open, else the
// unlock-sooner button with its gold price. Its data is "mission#x#y", the
// icon's place on the map, where the selection frame closes in.
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetEndlessInfo : public MenuWidget {
public:
    int MissionNo = 0;
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Label> lblName, lblDescription, lblUnlockText, lblUnlockGold, lblPrize;
    engine::Handle<engine::ui::ProgressBar> prgStars;
    engine::Handle<engine::ui::Sprite> sprSplash;
    engine::Handle<engine::GameObject> btnStart, btnUnlockSooner;
    engine::Color colEnough{1, 1, 1, 1};
    engine::Color colNotEnough{0.95f, 0.3f, 0.25f, 1};

    void Update() override;
    void Hide() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

    void btnStart_Clicked();
    void btnUnlockSooner_Clicked();
    void btnClose_Clicked();

    /// The mission can be flown now (unlocked, or enough trophies).
    static bool MissionOpen(int missionNo);
    /// The splash picture's tint of each mission.
    static engine::Color SplashTint(int missionNo);
};
