#pragma once
// The mission context (written only by the scene loader) and the mission
// set-up entry point. The missions themselves come with their own part of the
// game; this holds what the boot needs.
#include "engine/Component.h"
#include "flow/MissionContext.h"

class MissionManager : public engine::Component {
public:
    static inline MissionManager* Me = nullptr;

    /// The mission being loaded or flown.
    static inline MissionContext Context;

    /// The operation's `isOnline` flag, and its negation.
    static bool IsOnlineOperation() { return Context.IsOnlineOperation(); }
    static bool IsOfflineOperation() { return !IsOnlineOperation(); }

    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this) Me = nullptr;
    }

    /// Sets the mission up: the game mode becomes StrikeBegining.
    void InitMission();
};
