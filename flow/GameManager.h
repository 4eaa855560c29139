#pragma once
// The long-lived controller that takes the game from the first scene to the
// hangar, keeps the global game mode, owns the player's profile for the run,
// keeps the game clock and loads every later scene. The jobs themselves are
// done by the boot sequence, the profile repair, the scene loader, the hangar
// arrival and the terrain texture download; this keeps the order and the state.
#include "core/GameClient.h"
#include "core/VeltraDebug.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "flow/GameMode.h"
#include "flow/LoadRequest.h"
#include "flow/SceneLoader.h"

#include <memory>
#include <string>
#include <vector>

class GameManager : public engine::Component {
public:
    static inline GameManager* Me = nullptr;
    /// The player's profile, for the whole run (created by the start step).
    static inline std::unique_ptr<GameClient> Client;
    /// The global game mode (the same value as `GameModeState::Current`).
    static inline GameMODE& GameMode = GameModeState::Current;
    static inline bool IsOnSplashScreen = true;

    // ---- scene-set values ----
    int Version = 10;
    DebugMODE DebugMode = DebugMODE::NoDebug;
    bool NoWaitMode = false;
    bool UseLocalDic = false;
    float GUIVolume = 0.5f;
    float WaitAtSplash = 2.0f;
    int LoadPacketCnt = 10;
    int LoadPacketNo = 0;
    float LoadPacketsWeight = 0.5f;
    float AsyncOpsWeight = 0.5f;
    int TurretCheckPerFixedUpdate = 2;
    int MissileCheckPerFixedUpdate = 10;
    int EnemyWeaponCheckPerFixedUpdate = 10;
    std::vector<engine::Handle<engine::GameObject>> AllMainObjects;
    engine::Handle<engine::GameObject> StrikeTimeParent;

    // ---- state ----
    bool AllDataGatheredFromServer = false;
    bool FirstTimeMainBase = true;
    int prevLeague = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Frame rate, dictionary, store name, analytics and the service hooks; called by the
    /// server transport when it wakes, before anything else here.
    void Init();
    /// Activates every long-lived object, then deactivates StrikeTimeParent.
    void EnableMainObjects();

    void LoadHangar();
    void LoadStoryMission(int missionNo, int checkPoint);
    void LoadEndlessMission(int missionNo);
    void LoadOnlineMission(int operationUID, int sceneNo);
    /// Starts the load a request names.
    void Load(const LoadRequest& request);
    /// The load screen's fields ("Hangar", "0#15#0", "1#4", "2#3"): calls one loader.
    void LoadFromScreenData(const std::vector<std::string>& fields);

    /// Sets the game mode and publishes it (watch and trace "mode").
    static void SetMode(GameMODE mode);

    /// The game clock in whole seconds (energy, daily reward, wheel and shop timers).
    static int CurrentTimeRough();

    /// The finishing step of the boot (profile in place, top bar, tags, first scene).
    engine::Routine MainClientLoadFinished();
    void HangarLoadingIsDone();
    void MissionLoadingIsDone();

    /// Whether the version gate stopped the start (tests and the runner read it).
    bool StoppedByVersionGate() const { return m_stoppedByVersion; }
    /// Progress of the splash bar as last set (tests).
    float SplashProgress() const { return m_splashProgress; }

private:
    void StartTextureDownloadOnce();
    engine::Routine MissionHandOver();
    void SetSplashProgress(float value);

    SceneLoader m_scenes;
    engine::RoutineId m_textureDownload = 0;
    bool m_textureDownloadStarted = false;
    bool m_stoppedByVersion = false;
    float m_splashProgress = 0.0f;
};
