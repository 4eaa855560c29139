/*
 * Keeps a unit's hit points and turns the blow that uses them up into a death report. Kill goes
 * through ApplyDamage, which calls OnDead, which raises Died for the subscribers;
 * ResetFromDataBase clears the dead flag so that the unit can die again.
 */
#include "combat/Instrument.h"

void Instrument::ResetFromDataBase(FORCE_KIND kind, PilotRef pilot, const InstrumentProps& aiProps) {
    Kind = kind;
    MyPilot = std::move(pilot);
    MyAIProps = aiProps;
    IsDead = false;
    LockTimePassed = 0;
    Acceleration = 0;
    Speed = 0;
    Hitpoint = aiProps.MaxHitpoint;
}

void Instrument::ApplyDamage(const PilotRef& hitter, Instrument* hitterIns, float damage, int missileIndex) {
    const float left = Hitpoint - damage;
    Hitpoint = left;
    if (left <= 0 && !IsDead) {
        // Set before OnDead, so a subscriber that damages this unit again during the report cannot
        // raise a second death.
        IsDead = true;
        OnDead(hitter, hitterIns, missileIndex);
    }
}

void Instrument::Kill(const PilotRef& killer, Instrument* killerIns, int missileIndex) {
    ApplyDamage(killer, killerIns, MyAIProps.MaxHitpoint + 1, missileIndex);
}

void Instrument::OnDead(const PilotRef& killer, Instrument* killerIns, int missileIndex) {
    DeathReport report;
    report.KilledPilot = MyPilot;
    report.KillerPilot = killer;
    report.KilledIns = this;
    report.KillerIns = killerIns;
    report.missileIndex = missileIndex;
    Died.Raise(report);
}

bool Instrument::IsFriendOf(const Instrument& other) const {
    return MyPilot && other.MyPilot && MyPilot->Team == other.MyPilot->Team;
}

float Instrument::HitpointFraction() const {
    const float max = MyAIProps.MaxHitpoint;
    return max > 0 ? Hitpoint.Val() / max : 0.0f;
}
