#pragma once
// The mission context (written only by the game manager's mission loader) and
// the mission set-up entry point. The missions themselves come with their own
// part of the game; this holds what the boot needs.
#include "core/DbEnums.h"
#include "engine/Component.h"

class MissionManager : public engine::Component {
public:
    static inline MissionManager* Me = nullptr;

    static inline int OperationUID = 0;
    static inline int MissionNo = -1;
    static inline int CheckPoint = 0;
    static inline int SceneNo = 0;
    static inline WeatherCondition Weather = WeatherCondition::Sunny;

    /// The operation's `isOnline` flag, and its negation.
    static bool IsOnlineOperation();
    static bool IsOfflineOperation() { return !IsOnlineOperation(); }

    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this) Me = nullptr;
    }

    /// Sets the mission up: the game mode becomes StrikeBegining.
    void InitMission();
};
