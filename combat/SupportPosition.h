#pragma once
// A formation slot beside the player's fighter: it holds at most one allied aircraft.
#include "engine/Component.h"
#include "engine/Object.h"

class AIAirForce;

class SupportPosition : public engine::Component {
public:
    /// The aircraft holding the slot, or none.
    engine::Handle<AIAirForce> MyFighter;

    /// Held while its aircraft exists and lives.
    bool IsOccupied() const;
    /// Links the slot and the aircraft both ways; false when the slot is held.
    bool Occupy(AIAirForce* fighter);
    /// Clears both links.
    void UnOccupy();
};
