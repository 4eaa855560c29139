#pragma once
// The top bar's own part: the energy display with its countdown and the bar's
// buttons. Its other values (avatar, name, level, trophies, gold, money) are
// filled by the navigator. The game manager shows it in the hangar and hides
// it in missions by switching its object.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class GUITop : public engine::Component {
public:
    /// Seconds of game time between energy refreshes.
    float RefreshInterval = 0.5f;

    engine::Handle<engine::ui::ProgressBar> prgsEnergy;
    /// Shown at full energy instead of the countdown.
    engine::Handle<engine::GameObject> lblEnergyFull;
    engine::Handle<engine::ui::Label> lblEnergyTimer;
    engine::Handle<engine::GameObject> effEnergy;

    engine::Handle<engine::GameObject> btnPlus;
    engine::Handle<engine::GameObject> btnEnergy;
    engine::Handle<engine::GameObject> btnProfile;
    engine::Handle<engine::GameObject> btnSetting;
    engine::Handle<engine::GameObject> btnBack;

    void OnEnable() override;
    void Update() override;

    /// Reads the energy from the profile and the game clock and shows it.
    void RefreshEnergy();
    /// The fill last shown (energy over capacity); -1 before the first refresh.
    float EnergyFill() const { return m_lastFill; }

    /// The settings button shows only at home; the back button everywhere else.
    void SetButtonsFor(bool atHome);

    void btnPlus_Clicked();
    void btnEnergy_Clicked();
    void btnProfile_Clicked();
    void btnSetting_Clicked();
    void btnBack_Clicked();

private:
    float m_timer = 0;
    float m_lastFill = -1;
    bool m_firstChange = true;
};
