#pragma once
// The local player's fighter: an arcade flight model stepped once per physics step.
// The visible bank yaws the whole aircraft about the world vertical, the pitch
// command tilts the flight path, and the speed follows a target with capped
// acceleration and braking. The same step drives the model's cosmetic parts.
#include "combat/CombatEvent.h"
#include "combat/Instrument.h"
#include "combat/PlayerAutopilot.h"
#include "combat/PlayerFighters.h"

#include "core/SharedPlayerData.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

#include <functional>
#include <vector>

class FreeInspectorCamera;
class GameClient;
class SupportPosition;
namespace engine {
class AudioSource;
class Camera;
class ParticleSystem;
class Transform;
} // namespace engine

/// What the main camera shows (stored as an int; 1 and 2 are the player's stored choice).
enum class CameraView : int { ThirdPerson = 1, Cockpit = 2, PlayerPref = 10, FarCamera = 11, FreeInspector = 12 };

class Player : public Instrument {
public:
    /// The layer of the player's own fighter: the cockpit view leaves it out.
    static constexpr int kFighterLayer = 8;
    /// The stored-choice tag of the view.
    static constexpr const char* kCamViewTag = "CamView";

    static inline Player* Me = nullptr;
    static inline int FighterUID = -1;
    static inline int Slot1UID = -1;
    static inline int Slot2UID = -1;
    static inline int Slot3UID = -1;
    /// Cruise-speed factor of the speed equipment.
    static inline float SpeedBoost = 1;
    /// Hit-point factor of the health equipment.
    static inline float HealthBoost = 1;

    // ---- what the level and the game around the fight provide ----
    /// The player's profile (fighter levels, name, repair items); none outside the game.
    static inline std::function<const GameClient*()> Profile;
    /// The level's ceiling: above it a climbing fighter is pushed nose-down.
    static inline float MaxAltitude = 100;
    /// The fighter flies itself with the AI's target choice and steering (headless runs, tests, bots).
    static inline bool Autopilot = false;
    /// Raised at the end of every (re)spawn: the weapons reload, the HUD hides its repair button.
    static inline CombatEvent<Player&> Spawned;
    /// Raised when smoke first shows with a repair item in stock: the HUD offers the repair.
    static inline CombatEvent<Player&> RepairOffered;

    // ---- scene values ----
    engine::Handle<PlayerFighters> Fighters;
    engine::Handle<PlayerFighter> MyFighter;
    float MaxSlope = 0.8f;
    float MaxSpeedMltplyr = 2;
    float MinSpeedMltplyr = 0.2f;
    float UserSpeedMltplyr = 1;
    float CockpitMovement = 1;
    float RotatingBladeSpeed = 150;
    engine::MaterialPtr MatBlade;
    engine::Handle<engine::ParticleSystem> effSpeed;
    engine::Handle<engine::Transform> BombIndicator;
    engine::Handle<engine::GameObject> CockpitPlane;
    engine::Handle<engine::Camera> PlayerCamera;
    engine::Handle<engine::AudioSource> EngineSound;
    float OldEulerY = 0;
    /// Vertical acceleration of the bomb in the bomb slot (the bomb marker's fall time).
    float BombGravity = -10;
    /// Formation slots of the allied support fighters, in the order they are taken.
    std::vector<engine::Handle<SupportPosition>> SupportPositions;

    // ---- camera views ----
    /// The current view; write it through `SetCamView`.
    static inline CameraView CamView = CameraView::PlayerPref;
    /// The stored choice (1 or 2); -1 until read.
    static inline int PlayerPrefCamera = -1;
    /// Second camera drawing the own fighter in third person (optional).
    engine::Handle<engine::Camera> FighterCamera;
    int CockpitCullMask = ~(1 << kFighterLayer);
    int ThrdPerCullMask = ~0;
    int FarCullMask = ~0;
    /// Third-person camera anchor under the player object.
    engine::Handle<engine::Transform> ThrdPerCamPos;
    engine::MaterialPtr matCockpitPlane;
    /// The far camera rig (intro, end, and the range's third view).
    engine::Handle<engine::Transform> FarAnimTrans;
    engine::Handle<FreeInspectorCamera> FreeCamera;
    /// Arrow that points at the current candidate (optional).
    engine::Handle<engine::Transform> GoalIndicator;
    float FarCamOV = 20, FreeInspectorFOV = 50, NormalFOV = 70, NormalCockpitFOV = 50, NormalFighterFOV = 40;
    /// Zoom factor while the gun button is held.
    float TurretFOV = 0.9f;
    float OtherFOVLerp = 5, DFCFOVLerp = 5;
    /// Camera sway over time (read as looping over their last key's time).
    engine::AnimationCurve CamCurveX{{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}};
    engine::AnimationCurve CamCurveY{{0, 0.5f}, {1.5f, -0.5f}, {2.5f, 0.7f}, {4, 0.5f}};
    float CamSpeedMltplyr = 5;
    float CamNormalDirNoise = 0.3f, CamDFCDirNoise = 1;
    /// Camera move and field-of-view factor over the assist.
    engine::AnimationCurve curvZoom = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve curvDFC = engine::AnimationCurve::Linear(0, 1, 1.5f, 0.75f);
    engine::Vector3 CamPosFinalLocal, DesCamDFCPos, CamDFCPos, CamDirNoiseEffect;
    /// Shake from own fire, and from hits and explosions nearby.
    float CamHitNoiseStatic = 0, CamHitNoiseAdditive = 0;
    float DFCFOV = 1, OtherFOV = 1;
    float CamZRotMax = 1;
    float FastCamRollX = 20, FastCamRollY = 5;
    /// Camera shift over the turn value.
    engine::AnimationCurve curvFasctCamRollPos = engine::AnimationCurve::Linear(-10, -0.3f, 10, 0.3f);
    /// Blend rate of the turn value per second (negative freezes it).
    float FastCamRollYAngle = -5;
    float FastCamRoll = 0;

    // ---- target lock and the dogfight assist ----
    float LockAngleMin = 15, LockAngleMax = 30;
    /// Seconds to complete a lock.
    float LockDuration = 2;
    /// The current target (may be dead until replaced).
    engine::Handle<Instrument> LockedEnemy;
    /// The target the HUD and the arrow show.
    engine::Handle<engine::Transform> CandidatedEnemyTrans;
    /// Lock progress 0..1.
    float LockPercent = 0;
    float DFCAngle = 15, DFCRange = 1000;
    float DFCStartDuration = 2;
    float DFCOverrideAmount = 0.5f, DFCOverrideSat = 0.5f;
    /// Speed factor over the scaled distance to the target.
    engine::AnimationCurve DFCSpeedChngScale = engine::AnimationCurve::Linear(0, 0.8f, 2, 1.6f);
    float DFCMinDist = 100, DFCMaxDist = 1000;
    float DFCPercent = 0;
    float DFCPercentUnclamped = 0;
    float DfcRoll = 0;
    float DfcPitch = 0;
    engine::Quaternion DesCamDFCRot;
    /// Model tilt over the fast roll value, degrees.
    engine::AnimationCurve curvFasctCamRollAngle = engine::AnimationCurve::Linear(-1, -30, 1, 30);
    /// Shows or hides the HUD's cockpit alignment mark; the HUD sets it.
    static inline std::function<void(bool)> CockpitAlignmentShown;
    /// Raised when a lock completes (traces, the HUD's tone).
    static inline CombatEvent<Player&, Instrument&> LockCompleted;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Switches the view: 1 and 2 are stored as the player's choice; `PlayerPref` resolves to it.
    static void SetCamView(CameraView v);
    /// The next of the three views the view key cycles: cockpit, behind, far.
    static CameraView NextView(CameraView v);
    /// Keeps or drops the target and searches a new one (first in the step).
    void TargetSearch(float dt);
    /// Lock progress and the assist; gives back the assist's speed factor.
    float LockAndAssist(float dt);
    /// The assist towards a target at `d` (unit `u`, distance `dist`); gives back the speed factor.
    float DFC(const engine::Vector3& d, const engine::Vector3& u, float dist, float dt);
    /// Lets go of the target (an evasive roll, a lost cone).
    void LoseLock();
    /// Angle in degrees between the nose and the unit, and the distance to it.
    void AngleAndDistance(const Instrument& unit, float& angle, float& distance) const;
    /// The camera's share of the step: turn value, sway, shake, field of view, third-person position.
    void CameraFollow(float dt);
    /// Places the views after every frame.
    void LateCameraUpdate();
    /// Whether a lock on the living target is complete (guided missiles home).
    bool LockComplete() const;

    /// (Re)spawns the fighter from a match record at a world position, looking at the map's origin.
    void ResetFromDataBase(const SharedPlayerData& sharedData, const engine::Vector3& position);
    /// One step's roll command: turns the model's bank.
    void RollArcade(float roll);
    /// One step's pitch command (positive lowers the nose), within the climb and ceiling limits.
    void PitchArcade(float pitch);
    /// The pitch command after the climb and dive limits and the ceiling push.
    float LimitPitch(float pitch, float forwardY, float height, float dt) const;
    /// The throttle factor for u in -1..1: through (-1, Min), (0, 1) and (1, Max).
    static float ThrottleFactor(float u, float maxMltplyr, float minMltplyr);

    void ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) override;
    /// The repair: full hit points, smoke and fire hidden.
    void Repair();
    /// What the autopilot flies at (when it is on).
    const PlayerAutopilot& AutopilotState() const { return m_autopilot; }

protected:
    void OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) override;

private:
    float GroundBelow(const engine::Vector3& p) const;
    void MoveControlSurfaces(PlayerFighter& f, const engine::Vector3& oldRight, const engine::Vector3& oldUp);

    PlayerAutopilot m_autopilot;
    void ApplyView();
    float LockRange() const;

    // The propeller's flicker is cosmetic: its own stream, never the simulation's.
    engine::RandomSource m_cosmetic{0x5eed};
    int m_shakeToken = 0;
    bool m_lockReported = false;
};
