#pragma once
// What a mission load decided: the operation, the mission row, the check
// point, the level scene and the weather. The scene loader writes it before
// the level loads; the mission manager, the level scenes and the menus read it.
#include "core/DbEnums.h"

struct MissionContext {
    /// 0 career, 1 endless, 2 team online, 3 deathmatch, 4 navy online (a row of `Operations`).
    int OperationUID = 0;
    /// Row of `CareerMissions` or `EndlessMissions`; -1 for online operations.
    int MissionNo = -1;
    /// The check point of a career load (the tutorial is loaded with 0).
    int CheckPoint = 0;
    /// The "Level {0}" number.
    int SceneNo = 0;
    WeatherCondition Weather = WeatherCondition::Sunny;

    /// The operation's `isOnline` flag (false for an operation the table does not have).
    bool IsOnlineOperation() const;
    bool IsOfflineOperation() const { return !IsOnlineOperation(); }
};
