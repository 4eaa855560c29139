#pragma once
// A gun bullet: flies straight for about a second and hits the first enemy unit
// that comes within its radius. Hit tests run on every few of its own steps only.
// Spent copies go back to their template's pool and fly again on the next shot; a
// handle to a spent bullet reads as empty, as if it had been destroyed.
#include "combat/Pilot.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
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
    /// Puts a spent or expired copy back in the pool, at the end of the frame as a destroy would.
    void Update() override;

    /// The bullet met a unit's own volume: the same hit as the distance test's, at once.
    /// False when it has already hit something.
    bool HitByContact(Instrument* unit);
    /// The bullets in flight (fired copies, not yet gone).
    static const std::vector<TurretBullet*>& Live() { return s_live; }

    /// Where the bullet is and where it flies: its own transform's, kept here because only the
    /// bullet moves itself and the contact tests of every ground unit read them every step.
    const engine::Vector3& Position() const { return m_position; }
    const engine::Vector3& Forward() const { return m_forward; }
    /// Physics steps lived while the fight runs.
    int StepCount() const { return m_steps; }
    /// Whether it has hit something (it is then on its way out).
    bool HasHit() const { return m_spent; }

private:
    bool TryHit(Instrument* unit);
    /// The shot's sound, at a random pitch from the effects' stream.
    void LookFired();

    /// Takes the copy out of the fight into the pool: inactive, with a fresh identity.
    void Retire();

    static inline std::vector<TurretBullet*> s_live;
    /// Spent copies of one template; the template and all its copies share it.
    std::shared_ptr<std::vector<engine::Handle<TurretBullet>>> m_pool =
        std::make_shared<std::vector<engine::Handle<TurretBullet>>>();
    /// Game time at which a fired copy leaves the fight.
    double m_retireAt = 0;
    engine::Vector3 m_position, m_forward;
    int m_steps = 0;
    bool m_spent = false;
    bool m_fired = false;
    bool m_listed = false;
};
