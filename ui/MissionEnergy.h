#pragma once
// Every start of a mission that costs energy goes through here: with a point
// of energy the start is booked, without one the energy refill opens instead.
// Without this check a start button let the energy run below zero.

class MissionEnergy {
public:
    /// Energy points the player has now; 0 without a profile.
    static int Amount();
    /// True with at least one point; otherwise opens the energy refill and returns false.
    static bool Require();
    /// Require, then books the start (one point spent); false when refused.
    static bool StartMission();
};
