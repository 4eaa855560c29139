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
#include "ui/WidgetStrikeTable.h"

#include <array>
#include <functional>
#include <string>

/// An online match as its results table shows it.
struct OnlineResults {
    /// 2 team battle, 3 deathmatch, 4 naval battle; anything else shows no table.
    int OperationUID = 0;
    int MyTeam = 0;
    /// The team scores of the player's side and of the other side.
    int OurScore = 0, TheirScore = 0;
    std::vector<MatchRow> Rows;
};

/// One line of the results' table: a name with its kills and deaths.
struct GUIResultRow {
    engine::Handle<engine::ui::Widget> Root;
    engine::Handle<engine::ui::Sprite> sprBack;
    engine::Handle<engine::ui::Label> lblName, lblKills, lblDeaths;
};

class WidgetStrikeEnded : public MenuWidget {
public:
    static inline WidgetStrikeEnded* Me = nullptr;

    /// The finished mission as the booking needs it (the mission manager's state).
    static inline std::function<MissionOutcome()> ReadOutcome;
    /// The player's kills and deaths of the match record.
    static inline std::function<std::array<int, 2>()> ReadKillsDeaths;
    /// A run of the mission, counted up at each set-up: one booking per run.
    static inline std::function<long()> MissionRun;
    /// The participants of the match that ended (online operations).
    static inline std::function<OnlineResults()> ReadOnlineResults;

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
    /// The earned ammunition of the second page; it moves up and shrinks over an online table.
    engine::Handle<engine::ui::Panel> objAmmoRow;
    /// The online table of the second page: the two sides' headers and four rows a side.
    engine::Handle<engine::ui::Panel> objOnlineTable;
    engine::Handle<engine::GameObject> objTeamHeaders;
    engine::Handle<engine::ui::Label> lblOurScore, lblTheirScore;
    std::array<GUIResultRow, 4> LeftRows, RightRows;
    engine::Color colAllyRow{0.2f, 0.45f, 0.85f, 0.55f}, colEnemyRow{0.85f, 0.25f, 0.2f, 0.55f};
    engine::Color colMyRow{0.95f, 0.7f, 0.2f, 0.65f};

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
    void ShowOnlineTable();
    engine::Routine WingsRoutine();
    engine::Routine ScoreRoutine();
    MissionOutcome m_outcome;
    long m_bookedRun = -1;
    int m_bookings = 0;
    bool m_leaving = false;
    bool m_pagesShown = false;
    double m_pagesShownAt = -1;
};
