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

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;

    /// Times this screen has marked the pilot ready, over all showings.
    int ReadyMarks() const { return m_readyMarks; }

private:
    engine::Routine Briefing();
    engine::Routine TutorialIntro();
    void Ready();
    int m_readyMarks = 0;
    bool m_ready = false;
};
