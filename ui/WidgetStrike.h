#pragma once
// The fighting HUD (section Strike): health, speed and altitude, the weapon
// slots with their counts and reload fills, the mode panel of the mission kind,
// the kill feed, the kill reward and next-wave pop-ups, the warnings, the repair
// button, the touch controls where the input method needs them, and on the
// desktop a short hint of the controls. It reads the player, the player's
// weapons and the mission's counters every frame; the mission drives it through
// the static entry points.
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"
#include "ui/WidgetStrikeParts.h"
#include "ui/WidgetStrikeTable.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class GUIRadar;
class GUITypeWrite;
class IncomingMessage;

/// What the HUD reads of the running mission each frame.
struct StrikeMissionState {
    /// One entry of the deathmatch kill table.
    struct Score {
        std::string PilotId;
        std::string Name;
        int Score = 0;
    };
    /// 0 story, 1 endless, 2 team online, 3 deathmatch, 4 navy online.
    int OperationUID = 0;
    bool Offline = true;
    int MissionScore = 0;
    int WaveNo = 0;
    /// Manoeuvre energy, 0..1.
    float Energy = 1;
    int RemainingSupports = 0;
    /// -1 while unknown: the goal arrow shows.
    int RemainingEnemies = -1;
    float MaxNavyOnlineShipHealth = 0;
    std::array<int, 8> TeamScore{};
    std::vector<Score> PlayerScores;
    /// The match's participants in the match's order (online operations).
    std::vector<MatchRow> Participants;
    bool MissileAlertShown = false, LowAltAlertShown = false, OutsideAlertShown = false;
};

/// The mission's side of the HUD. The game flow sets it when a mission runs;
/// while unset the HUD reads a story mission with nothing counted (the ranges).
struct StrikeLinks {
    static inline std::function<StrikeMissionState()> Mission;
    static StrikeMissionState Read() { return Mission ? Mission() : StrikeMissionState{}; }
};

/// The deathmatch opponent to show: the best entry of the kill table that is not
/// the player (the table is sorted by nobody in particular); null when there is none.
const StrikeMissionState::Score* BestOpponent(const std::vector<StrikeMissionState::Score>& table,
                                              const std::string& myPilotId);

/// The health colour for a ratio r in 0..1: critical at 0, warning at 0.5, default at 1.
engine::Color HealthColor(float r, engine::Color critical, engine::Color warning, engine::Color normal);

class WidgetStrike : public MenuWidget {
public:
    static inline WidgetStrike* Me = nullptr;

    // ---- mode panels ----
    engine::Handle<engine::GameObject> objStory, objEndless, objTeamOnline, objNavyOnline, objDeathMatch;
    // ---- flight read-outs ----
    engine::Handle<engine::ui::Label> lblSpeed, lblAltitude, lblHealth;
    std::vector<engine::Handle<engine::ui::Widget>> sprHealthes;
    engine::Color colDefaultHealth{0.45f, 0.95f, 0.55f, 1};
    engine::Color colWarningHealth{1.0f, 0.8f, 0.2f, 1};
    engine::Color colCriticalHealth{1.0f, 0.2f, 0.15f, 1};
    // ---- score ----
    std::vector<engine::Handle<engine::ui::Label>> lblScores;
    engine::Handle<engine::ui::Label> lblMyName, lblMyScore, lblOppName, lblOppScore, lblWaves;
    // ---- tickets and fleets ----
    engine::Handle<engine::ui::Label> lblOurTicket, lblOppTicket, lblOurNavyPrc, lblOppNavyPrc;
    engine::Handle<engine::ui::ProgressBar> prgOurTicket, prgOppTicket, prgOurNavy, prgOppNavy;
    // ---- weapons and equipment ----
    engine::Handle<GUISlot> Slot1, Slot2, Slot3, SlotSupport, FixButton;
    engine::Handle<engine::ui::Sprite> fillTurret, fillPrim, fillSec, fillSupport, fillManouver;
    engine::Handle<engine::ui::Label> lblSupportCnt, lblAntiMissileCnt;
    std::vector<engine::Handle<engine::GameObject>> iconSupports;
    engine::Handle<engine::GameObject> objReloadEffect, objFixEffect, btnPause;
    engine::Handle<engine::ui::Widget> CockpitAlighnment;
    engine::Handle<GUIRadar> Radar;
    /// The participants and their kills, in online matches.
    engine::Handle<GUIOnlineTable> OnlineTable;
    // ---- objective and tutorial ----
    engine::Handle<GUITypeWrite> lblMissionObjective;
    engine::Handle<IncomingMessage> MissionIncomingMessage;
    engine::Handle<engine::GameObject> tutHand;
    std::vector<engine::Handle<engine::GameObject>> tutMissileEffects;
    // ---- effects ----
    engine::Handle<GUINextWaveEffect> SampleNextWaveEffect;
    engine::Handle<GUIKillEffect> SampleKillEffect;
    std::deque<GUINextWaveEffect::NextWaveEffect> NextWaveEffects;
    std::deque<GUIKillEffect::KillEffect> KillEffects;
    engine::Handle<GUIKillItem> SampleKillItem;
    std::vector<engine::Handle<GUIKillItem>> KillItems;
    float KillItemDist = -45;
    /// Kill feed colours: the player's side and the others.
    engine::Color colOurTeam{0.45f, 0.8f, 1.0f, 1}, colOtherTeam{1.0f, 0.45f, 0.35f, 1};
    // ---- warnings ----
    engine::Handle<GUIMissileWarning> MissileAlert, LowAltAlert, OutsideAlert;
    // ---- touch controls and the desktop hint ----
    /// Shown for the touch methods: the fire, support and throttle buttons.
    engine::Handle<engine::GameObject> objTouchButtons;
    /// The on-screen stick's rim and knob (the stick method).
    engine::Handle<engine::ui::Widget> wdgStickRim, wdgStickKnob;
    engine::Handle<engine::GameObject> objHint;
    engine::Handle<engine::ui::Label> lblHint;
    /// Missions in which the hint shows by itself; later only on its key.
    int HintMissions = 3;
    /// Seconds the hint stays up at the start of a mission.
    float HintSeconds = 12;
    /// Slide-in containers and their remembered offsets.
    std::array<engine::Handle<engine::ui::Widget>, 5> Containers;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;

    /// At every spawn of the player's fighter: counters zeroed, panels of the mode.
    void ResetFromDataBase();

    // ---- entry points of the mission ----
    static void ShowNextWaveEffect(GUINextWaveEffect::NextWaveID id, const std::string& text);
    static void ShowPlayerKillerEffect(int money);
    static void ShowPlayerHitEffect(int score);
    static void ShowKillEffect(int killerTeam, const std::string& killerName, int killedTeam,
                               const std::string& killedName, int missileIndex);

    void btnFix_Clicked();
    void btnPaused_Clicked();
    void btnManouver_Clicked();
    void btnCam_Clicked();

    /// The controls hint for a desktop method ("" for the touch methods).
    static std::string ControlsHint(int inputMethod);

private:
    void StepStrike(const StrikeMissionState& mission);
    void ShowTouchControls();
    void ShowHint(bool shown);

    std::array<engine::Vector2, 5> m_offsets{};
    bool m_reloading = false;
    bool m_hintShown = false;
    double m_hintUntil = 0;
    int m_lastMethod = -1;
    int m_spawnToken = 0, m_repairToken = 0, m_guiToken = 0;
};
