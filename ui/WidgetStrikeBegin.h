#pragma once
// The briefing (section StrikeBegin). It plays while the mission is being set
// up and decides when the pilot is ready, which is what lets the mission start
// the fight: the tutorial opens with the studio's intro, every other mission
// with its name and description, the endless one with its wave, an online
// match with its two teams. A story mission other than the tutorial starts
// itself, so its briefing only shows the name.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class GUITypeWrite;

/// The mission the briefing presents.
struct BriefingMission {
    int OperationUID = 0;
    int MissionNo = 0;
    int WaveNo = 0;
};

/// One participant of an online match, as the briefing lists it.
struct BriefingPlayer {
    std::string Name;
    int League = 0;
    /// On the local player's team.
    bool Ally = false;
};

/// One row of a player list: its backs, the name and the league icon.
struct GUITopPlayer {
    engine::Handle<engine::ui::Panel> Root;
    engine::Handle<engine::ui::Sprite> sprBack, sprBackHollow, icnLeague;
    engine::Handle<engine::ui::Label> lblPlayerName;
};

/// Where the online rows go: an ally takes the next free row from the top of the left column
/// (0, 1, 2, ...), anyone else the next free row from the bottom of the right one (7, 6, 5, ...);
/// -1 once all eight are taken.
std::vector<int> BriefingRows(const std::vector<BriefingPlayer>& players);

class WidgetStrikeBegin : public MenuWidget {
public:
    static inline WidgetStrikeBegin* Me = nullptr;

    /// The mission being set up (`MissionManager.Context` and `WaveNo`).
    static inline std::function<BriefingMission()> ReadMission;
    /// Sets the player pilot's `IsReady`.
    static inline std::function<void()> MarkReady;
    /// Starts the player's engine sound.
    static inline std::function<void()> StartEngine;
    /// The game manager's no-wait mode: the pilot is ready at once.
    static inline std::function<bool()> NoWait;
    /// Starts the far camera's intro flight of the tutorial.
    static inline std::function<void()> StartIntroCamera;
    /// The match's participants in the order of the match (`MissionManager.OnlinePlayers`).
    static inline std::function<std::vector<BriefingPlayer>()> ReadPlayers;

    static constexpr int kTutorialMission = 15;

    /// Whether the briefing of this mission ends by marking the pilot ready.
    static bool MarksReady(int operationUID, int missionNo) { return operationUID != 0 || missionNo == kTutorialMission; }

    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::Label> lblMainText;
    engine::Handle<GUITypeWrite> lblDescription;
    engine::Handle<engine::GameObject> startEffects;
    engine::Handle<engine::ui::Panel> objTutorial, backTutorial;
    engine::Handle<engine::ui::Widget> studioLogo, lblPresents, texLogo;
    engine::Handle<engine::ui::Panel> objEndless;
    engine::Handle<engine::ui::Label> lblWaves;
    engine::Handle<engine::GameObject> waveEffects;
    engine::Handle<engine::ui::Panel> objTeamOnline;
    engine::Handle<engine::ui::Widget> iconVS;
    /// Eight rows: 0..3 the left column from the top, 4..7 the right one (7 at the bottom).
    std::array<GUITopPlayer, 8> Players;
    engine::Color colAlly{0.25f, 0.55f, 0.95f, 0.9f}, colAllyHollow{0.5f, 0.8f, 1.0f, 1};
    engine::Color colEnemy{0.9f, 0.3f, 0.25f, 0.9f}, colEnemyHollow{1.0f, 0.6f, 0.5f, 1};
    /// Per display row: x speed factor, y travel, z delay (s) of the slide-in.
    std::array<engine::Vector3, 4> adjOnlinePlayerRows{
        {{2.5f, 230, 0}, {2.5f, 230, 0.15f}, {2.5f, 230, 0.3f}, {2.5f, 230, 0.45f}}};
    /// Vertical step between the display rows.
    float OnlineRowStep = 70;
    /// The slide-in: 1 where a row rests, more while it is still out at the side.
    static float curvOnlinePlayer(float t);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;

    /// Times this screen has marked the pilot ready, over all showings.
    int ReadyMarks() const { return m_readyMarks; }

private:
    engine::Routine Briefing();
    engine::Routine TutorialIntro();
    engine::Routine OnlineTeams();
    void FillRows();
    void Ready();
    int m_readyMarks = 0;
    bool m_ready = false;
};
