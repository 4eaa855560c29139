#pragma once
// The top bar: the pilot (avatar, name, level and XP), trophies and league,
// gold and money that count towards the profile's amounts, and the energy
// display with its countdown, with the bar's buttons. Other screens and the
// game reach it through the navigator's top-bar calls (GUIManager::UpdateGUIGold
// and the rest). The game manager shows it in the hangar and hides it in
// missions by switching its object.
#include "core/SafeNumbers.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class GUITop : public engine::Component {
public:
    /// Seconds of game time between energy refreshes.
    float RefreshInterval = 0.5f;

    // ---- the pilot ----
    engine::Handle<engine::ui::Sprite> icnAvatar;
    engine::Handle<engine::ui::Label> lblPlayerName;
    engine::Handle<engine::ui::Label> lblLevel;
    engine::Handle<engine::ui::Label> lblXP;
    engine::Handle<engine::ui::ProgressBar> prgsXP;
    engine::Handle<engine::GameObject> effXP;

    // ---- trophies and league ----
    engine::Handle<engine::ui::Label> lblTrophy;
    engine::Handle<engine::ui::ProgressBar> prgsTrophy;
    engine::Handle<engine::ui::Sprite> icnLeague;
    engine::Handle<engine::GameObject> effTrophy;

    // ---- currencies ----
    engine::Handle<engine::ui::Label> lblGold;
    engine::Handle<engine::ui::Label> lblMoney;
    engine::Handle<engine::GameObject> effGold;
    engine::Handle<engine::GameObject> effMoney;
    /// The amounts the bar shows; they chase the profile's gold and money.
    SafeFloat GoldAmount{-1.0f};
    SafeFloat MoneyAmount{-1.0f};

    // ---- energy ----
    engine::Handle<engine::ui::ProgressBar> prgsEnergy;
    /// Shown at full energy instead of the countdown.
    engine::Handle<engine::GameObject> lblEnergyFull;
    engine::Handle<engine::ui::Label> lblEnergyTimer;
    engine::Handle<engine::GameObject> effEnergy;

    // ---- buttons ----
    engine::Handle<engine::GameObject> btnPlus;
    engine::Handle<engine::GameObject> btnEnergy;
    engine::Handle<engine::GameObject> btnProfile;
    engine::Handle<engine::GameObject> btnSetting;
    engine::Handle<engine::GameObject> btnBack;

    void OnEnable() override;
    void Update() override;

    /// Moves the shown gold and money one frame's step towards the profile's.
    void ChaseAmounts();
    /// Avatar, name, XP and trophies (no effects), gold and money, in that order.
    void FillInitInfo();
    void UpdatePlayerNameGUI();
    void UpdatePlayerAvatar();
    /// Plays the gold effect while the shown gold is counting up to the profile's.
    void UpdateGUIGold();
    void UpdateGUIMoney();
    void UpdateGUIXP(bool showEffect);
    void UpdateGUITrophy(bool showEffect);
    /// The XP and trophies the bar shows now (what the labels hold as numbers).
    int ShownXP() const { return m_shownXP; }
    int ShownTrophy() const { return m_shownTrophy; }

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
    int m_shownXP = -1;
    int m_shownTrophy = -1;
};
