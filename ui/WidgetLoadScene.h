#pragma once
// The load screen covers every scene load and starts it: once it is fully
// shown it hands its data fields to the game manager's loader ("Hangar";
// "0#mission#checkpoint"; "1#mission"; "2#scene", "3#scene", "4#scene").
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <functional>
#include <string>
#include <vector>

class WidgetLoadScene : public MenuWidget {
public:
    /// The game manager's loader, called with the data fields once the screen is fully shown.
    static inline std::function<void(const std::vector<std::string>& fields)> OnFullyShown;
    /// Stops the player's engine sound (the fighter rig of the main scene).
    static inline std::function<void()> StopEngineSound;
    /// Counts one mission play for the interstitial ads.
    static inline std::function<void()> CountMissionPlay;

    /// One panel per destination.
    engine::Handle<engine::GameObject> objHangar;
    engine::Handle<engine::GameObject> objCareer;
    engine::Handle<engine::GameObject> objEndless;
    engine::Handle<engine::GameObject> objTeamOnline;
    engine::Handle<engine::GameObject> objNavyOnline;
    engine::Handle<engine::GameObject> objDeathMatch;
    engine::Handle<engine::ui::ProgressBar> progress;
    engine::Handle<engine::ui::Label> lblTipOfTheDay;
    /// Where the load goes: the hangar, the career mission's name, or the operation's name.
    engine::Handle<engine::ui::Label> lblDestination;
    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    /// A load waits for the screen to be fully shown.
    bool LoadLevel = false;

    void Start() override;
    void Update() override;
    void SetData(const std::string& serializedData) override;

    /// The load bar: clamped to 0.01..100 (values above 1 show full).
    void SetPercent(float percent);
    void SetProgress(float percent) { SetPercent(percent); }

private:
    void HidePanels();
};
