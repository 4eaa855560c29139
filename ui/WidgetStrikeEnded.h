#pragma once
// The results screen (section StrikeEnd). Its data names the outcome
// ("Victory", "Defeat", "ToHangar", "LostConnection"). On each showing it books
// the mission once, then the wings play, then the score lines appear one by one
// and the page of earned ammunition slides in; only then do the buttons back
// to the hangar and to play again appear, so a result is always seen first.
#include "core/EndReason.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Fwd.h"
#include "net/PacketManager.h"
#include "ui/MenuWidget.h"

#include <array>
#include <functional>
#include <string>

class WidgetStrikeEnded : public MenuWidget {
public:
    static inline WidgetStrikeEnded* Me = nullptr;

    /// The finished mission as the booking needs it (the mission manager's state).
    static inline std::function<MissionOutcome()> ReadOutcome;
    /// The player's kills and deaths of the match record.
    static inline std::function<std::array<int, 2>()> ReadKillsDeaths;
    /// A run of the mission, counted up at each set-up: one booking per run.
    static inline std::function<long()> MissionRun;

    END_REASON EndReason = END_REASON::Defeat;
    int Score = 0, Prize = 0, LeaguePrize = 0;
    int Missile1Ammo = 0, Missile2Ammo = 0, Missile3Ammo = 0, SupportAmmo = 0, FixAmmo = 0;
    /// The offset of one score page.
    int ScoreContainerDesPosx = -900;
    int PageNo = 0;
    /// Seconds the wings take before the score lines start.
    float WingsDuration = 1.5f;

    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Panel> ScoreContainer;
    engine::Handle<engine::ui::Panel> objMainScoresBack;
    engine::Handle<engine::ui::Label> lblTitle;
    engine::Handle<engine::ui::Panel> Wings;
    engine::Handle<engine::ui::Label> lblKills, lblDeaths, lblScore, lblPrize, lblLeaguePrize;
    engine::Handle<engine::ui::Label> lblMissile1, lblMissile2, lblMissile3, lblSupport, lblFix;
    engine::Handle<engine::ui::Sprite> iconMissile1, iconMissile2, iconMissile3;
    /// The lines that appear one by one: kills, deaths, score, prize (each label with its caption).
    engine::Handle<engine::GameObject> objKills, objDeaths, objScore, objPrize, objLeaguePrize;
    /// The to-hangar caption: the outcome title's own dictionary text.
    engine::Handle<engine::ui::Label> lblToHangar;
    engine::Handle<engine::ui::Button> btnToHangar, btnPlayAgain, btnLeft, btnRight;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;

    void WingAnimationFinished();
    void BackCollider_Pressed();
    void BackCollider_Released();
    void btnLeft_Clicked();
    void btnRight_Clicked();
    void btnToHangar_Clicked();
    void btnPlayAgain_Clicked();

    /// Test and bot runs: the to-hangar button is pressed by itself this many seconds of
    /// real time after the results have been shown.
    static inline bool AutoAnswer = false;
    static inline float AutoAnswerDelay = 1.5f;

    /// Bookings made by this screen (one per mission run).
    int Bookings() const { return m_bookings; }

private:
    void ResetView();
    engine::Routine WingsRoutine();
    engine::Routine ScoreRoutine();
    MissionOutcome m_outcome;
    long m_bookedRun = -1;
    int m_bookings = 0;
    bool m_leaving = false;
    bool m_pagesShown = false;
    double m_pagesShownAt = -1;
};
