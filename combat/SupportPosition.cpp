/*
 * Links a slot and its aircraft both ways, treating a dead or vanished holder as none.
 */
#include "combat/SupportPosition.h"

#include "combat/AIAirForce.h"

bool SupportPosition::IsOccupied() const {
    const AIAirForce* f = MyFighter.Get();
    return f && !f->IsDead;
}

bool SupportPosition::Occupy(AIAirForce* fighter) {
    if (!fighter || IsOccupied()) return false;
    // Only a dead holder can be left here; its link is cleared unless it already names another
    // slot.
    if (AIAirForce* old = MyFighter.Get(); old && old->MySupportPos == this) old->MySupportPos.Reset();
    MyFighter = fighter;
    fighter->MySupportPos = this;
    return true;
}

void SupportPosition::UnOccupy() {
    if (AIAirForce* f = MyFighter.Get(); f && f->MySupportPos == this) f->MySupportPos.Reset();
    MyFighter.Reset();
}
