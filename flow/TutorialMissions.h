#pragma once
// The career script holder and its one script, the tutorial of career mission
// 15: it teaches steering, locking and missiles against one harmless enemy,
// asks for the pilot's name and ends the mission as a victory. Each message
// stops the game until the player taps it away, so the script's short waits
// run only once the player has read on.
//
// The script drives the fighting HUD through `View`, which the game wires from
// above; in a bare scene nothing is shown and the script still runs.
#include "combat/InstrumentProps.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <string>

class AIAirForce;

/// What the tutorial switches on the screen.
struct TutorialView {
    /// The assistant's message box (it stops the game until tapped).
    std::function<void(const std::string& text)> ShowMessage;
    /// The objective line of the fighting HUD.
    std::function<void(const std::string& text)> ShowObjective;
    /// The hand that shows how to steer.
    std::function<void(bool shown)> ShowHand;
    /// The lock and missile hints.
    std::function<void(bool shown)> ShowMissileHints;
    /// The pilot name popup.
    std::function<void()> OpenNameChange;
};

class Missions : public engine::Component {
public:
    static inline Missions* Me = nullptr;
    /// The career mission whose script is the tutorial.
    static constexpr int kTutorialMission = 15;
    /// Stick travel on an axis that counts as having moved it.
    static constexpr float kStickMoved = 0.05f;
    /// Seconds the enemy must stay locked before the missile lesson.
    static constexpr float kLockHeld = 0.4f;
    /// Distance ahead of the player's fighter at which the enemy appears.
    static constexpr float kEnemyAhead = 250.0f;

    /// Missiles lent for the missile lesson when the fighter carries none: the lesson is
    /// flown with a missile, and the stored stock is left as it was.
    static constexpr int kPracticeMissiles = 4;

    static inline TutorialView View;

    /// The step the tutorial is in: 0 before it starts, then 1..12 (12 once it has ended the mission).
    int Step = 0;
    /// Whether the stick has been moved far enough on the roll and the pitch axis.
    bool Rolled = false;
    bool Pitched = false;
    /// The one enemy of the lesson.
    engine::Handle<AIAirForce> Enemy;

    void Awake() override { Me = this; }
    void OnDestroy() override;

    /// Stops every career script and starts the one of `missionNo`; false when that mission has none.
    bool StartCareer(int missionNo);
    /// Stops every career script still running (a mission end does this).
    void StopCareerScripts();
    bool IsRunning() const;

    /// The enemy's record: no weapons, no evasion.
    static InstrumentProps TutorialEnemyProps();
    /// The missile the lesson is flown with: the one in the fighter's missile slot, else the
    /// first of the missile rows; -1 when the tables have none.
    static int PracticeMissile(int missileSlot);

private:
    engine::Routine Tutorial();
    void Enter(int step);
    engine::RoutineId m_script = 0;
};
