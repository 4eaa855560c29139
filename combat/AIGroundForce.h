#pragma once
// Anti-aircraft positions and vehicles on land, warships at sea. A ground unit
// never moves: it aims and fires with the shared AI weapon logic, shows its damage
// on its model, and burns out as a wreck before it is removed. Its model is one
// of the template's skins, picked by the ground-unit table.
#include "combat/AIForce.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
class Transform;
} // namespace engine

/// One model of the ground-unit template.
class AIGroundSkin : public engine::Component {
public:
    /// Seconds between death and removal.
    float DestroyAfterDead = 10;
    /// Light damage, heavy damage and wreck effects (optional).
    engine::Handle<engine::GameObject> EffHalfLife;
    engine::Handle<engine::GameObject> EffMoreLife;
    engine::Handle<engine::GameObject> EffDeadLife;
    /// A ship's bow wave (optional).
    engine::Handle<engine::GameObject> WaterLine;
    /// The unit that owns the skin, set at initialisation.
    engine::Handle<Instrument> Unit;
    /// Plays the trigger "Death" (optional).
    engine::Handle<engine::Animator> MyAnimator;
    /// The trigger volume: a box in the skin's own space that bullets hit on contact.
    engine::Vector3 VolumeCenter{0, 1, 0};
    engine::Vector3 VolumeSize{4, 2, 4};
    /// Where the gun's shots leave from, in the unit's space (a fixed point: the turret's pivot).
    engine::Vector3 GunPoint{0, 1.5f, 0};
    /// The parts that follow the aim (optional): the turret turns about its up axis, the barrel
    /// lifts about its right axis.
    engine::Handle<engine::Transform> Turret;
    engine::Handle<engine::Transform> Barrel;
    /// Muzzle flashes, one per barrel (optional, hidden).
    std::vector<engine::Handle<engine::GameObject>> Flashes;

    /// Takes the skin for `unit`: damage effects hidden, bow wave and skin shown.
    void Initialize(Instrument* unit);
    void ShowEffHalfLife();
    void ShowEffMoreLife();
    void ShowEffDeadLife();
    /// The wreck's look: every part of the model burnt dark (its own materials, not the shared ones).
    void Burn();
    /// Whether the segment from `a` to `b` (world) passes through the trigger volume.
    bool SegmentInVolume(const engine::Vector3& a, const engine::Vector3& b) const;
};

class AIGroundForce : public AIForce {
public:
    // ---- scene values ----
    /// All models of the template, indexed by the table's `Skin` number.
    std::vector<engine::Handle<AIGroundSkin>> Skins;
    /// The naval level's water, whose "_Movement" value scrolls (optional).
    engine::MaterialPtr matWater;
    float WaterSpeed = 1;
    /// Degrees per second the turret turns and the barrel lifts.
    float TurretTurnSpeed = 70;

    // ---- state ----
    /// Radar icon of the unit's table row.
    int RadarSprNo = 0;
    /// Scroll value of the water, 0..1.
    float Movement = 0;

    /// Called by the mission set-up after creating the unit at its position.
    void ResetFromDataBase(PilotRef pilot, const InstrumentProps& props);
    /// The skin the reset picked (none before it).
    AIGroundSkin* MySkin() const { return m_skin.Get(); }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) override;

    /// Bullets in flight that entered the skin's volume this step hit the unit, except its own.
    void ContactTest();

protected:
    void OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) override;
    void LookGunFired() override;

private:
    void AimTurret(float dt);
    engine::Handle<AIGroundSkin> m_skin;
    int m_movementId = -1;
    float m_flashLeft = 0;
};
