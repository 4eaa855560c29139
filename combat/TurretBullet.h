#pragma once
// A gun bullet: flies straight for about a second and hits the first enemy unit
// that comes within its radius. Hit tests run on every few of its own steps only.
#include "combat/Pilot.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

class Instrument;

class TurretBullet : public engine::Component {
public:
    /// Seconds until the bullet is destroyed.
    float LifeTime = 1;
    /// Muzzle speed on the template; on a fired copy the total speed.
    float Speed = 100;
    float HitRadius = 10;
    /// Ammo row of the gun, passed on as the weapon of the blow.
    int TurretId = 0;
    /// The only unit an AI bullet can hit.
    engine::Handle<Instrument> GoalBody;
    float Damage = 10;
    bool PlayerFiredMe = false;
    PilotRef SenderPilot;
    engine::Handle<Instrument> SenderInstrument;

    /// Called on the template: creates and launches one copy (nullptr off a template without an object).
    TurretBullet* Fire(const PilotRef& senderPilot, Instrument* senderInstrument, int turretId, float damage,
                       float initSpeed, const engine::Vector3& position, const engine::Quaternion& rotation,
                       Instrument* goalBody, bool playerFiredMe) const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    /// The bullet met a unit's own volume: the same hit as the distance test's, at once.
    /// False when it has already hit something.
    bool HitByContact(Instrument* unit);
    /// The bullets in flight (fired copies, not yet gone).
    static const std::vector<TurretBullet*>& Live() { return s_live; }

    /// Physics steps lived while the fight runs.
    int StepCount() const { return m_steps; }
    /// Whether it has hit something (it is then on its way out).
    bool HasHit() const { return m_spent; }

private:
    bool TryHit(Instrument* unit);
    /// The shot's sound, at a random pitch from the effects' stream.
    void LookFired();

    static inline std::vector<TurretBullet*> s_live;
    int m_steps = 0;
    bool m_spent = false;
    bool m_fired = false;
    bool m_listed = false;
};
