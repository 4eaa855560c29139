#pragma once
// The player's fighter flown by the AI: it picks its target and goal the way an
// AI aircraft engages, and moves the same stick, throttle and fire buttons the
// player would, so the fighter's own flight step and weapons do the rest.
// Headless runs play whole missions with it; it is also the seed of the bots.
#include "engine/Object.h"
#include "engine/math/Vector3.h"

class Instrument;
class Player;

class PlayerAutopilot {
public:
    /// Degrees of turn still wanted per degree of bank asked for.
    float BankPerDegree = 2.0f;
    float MaxBank = 70.0f;
    /// Gun and missile cones and ranges of the autopilot's trigger.
    float GunAngle = 6.0f, GunRange = 160.0f;
    float MissileAngle = 12.0f, MissileRange = 110.0f;

    /// Sets the controls for one physics step of `player`.
    void Drive(Player& player, float dt);
    /// The target of the last step (none when no enemy is left).
    Instrument* Target() const { return m_target.Get(); }
    const engine::Vector3& Goal() const { return m_goal; }

private:
    Instrument* ChooseTarget(const Player& player) const;
    engine::Handle<Instrument> m_target;
    engine::Vector3 m_goal;
};
