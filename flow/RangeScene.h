#pragma once
// The test range: a level's terrain, the player's fighter from the profile spawned
// the way a mission spawns it, target dummies in the air and on the ground that come
// back after they die, and a chase camera. Nothing ends it: the player respawns too.
#include "combat/Instrument.h"
#include "combat/Player.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class Camera;
}

namespace flow {

/// What a range holds besides the player's fighter.
struct RangeOptions {
    /// Level whose terrain the range uses.
    int level = 2;
    bool dummies = true;
};

/// Keeps the range going: respawns, the ground, the manoeuvre energy.
class RangeDirector : public engine::Component {
public:
    static inline RangeDirector* Me = nullptr;
    /// Level whose terrain the range uses.
    int Level = 2;
    engine::Vector3 SpawnPoint{0, 0, -650};
    /// Height of the spawn over the ground.
    float SpawnHeight = 70;
    float PlayerRespawnDelay = 3;
    float DummyRespawnDelay = 5;
    /// Manoeuvre energy refilled per second (1 is full).
    float EnergyAdd = 0.125f;
    float Energy = 1;
    engine::Handle<Player> ThePlayer;
    std::vector<engine::Handle<Instrument>> Dummies;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    /// The view key cycles cockpit, behind and far.
    void Update() override;
    /// The spawn of the profile's fighter through the mission's reset.
    void SpawnPlayer();
    /// Where the player spawns: above the ground at the spawn point.
    engine::Vector3 SpawnPosition() const;

private:
    struct Pending {
        engine::Handle<Instrument> unit;
        float due;
    };
    std::vector<Pending> m_respawns;
    std::vector<engine::Vector3> m_dummyHomes;
    float m_clock = 0;
    int m_deathToken = 0;
    int m_lockToken = 0;
    int m_launchToken = 0;
    friend RangeDirector* BuildRangeScene(const RangeOptions& options);
};

/// A target dummy: smoke and fire as it is hit, a blast when it dies.
class RangeDummy : public Instrument {
public:
    void ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) override;
    /// Back to full health with its damage effects hidden.
    void Respawn();

protected:
    void OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) override;
};

/// The far view's rig: a long lens off to the side of the fighter, trailing it slowly.
class RangeFarCamera : public engine::Component {
public:
    /// Offset from the fighter: right, up, forward.
    engine::Vector3 Offset{70, 22, -90};
    float FollowRate = 1.5f;
    void LateUpdate() override;

private:
    engine::Vector3 m_at;
    bool m_placed = false;
};

/// The input object of a flying scene: keys and pad, mouse, the touch pads and tilt. On the desktop
/// the keys and a pad steer unless the settings or the bindings pick another way.
engine::GameObject* BuildFlightControls();
/// Builds the range into the scene being built; gives back its director.
RangeDirector* BuildRangeScene(const RangeOptions& options = {});
/// Registers "Range".
void RegisterRangeScene();
/// Registers "RangeAI": the range with AI fighters, an ally, ground units and ships that fight back.
void RegisterRangeAIScene();

} // namespace flow
