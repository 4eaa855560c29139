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
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

#include <functional>
#include <vector>

class GameClient;
class SupportPosition;
namespace engine {
class AudioSource;
class Camera;
class ParticleSystem;
class Transform;
} // namespace engine

class Player : public Instrument {
public:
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

    // ---- the camera and lock's share of the step (zero while they are not there) ----
    float DFCPercent = 0;
    float DfcRoll = 0;
    float DfcPitch = 0;
    /// Model tilt over the fast roll value, degrees.
    engine::AnimationCurve curvFasctCamRollAngle = engine::AnimationCurve::Linear(-1, -30, 1, 30);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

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
    // The propeller's flicker is cosmetic: its own stream, never the simulation's.
    engine::RandomSource m_cosmetic{0x5eed};
};
