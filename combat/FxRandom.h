#pragma once
// The effects' own random stream: sparks, sound pitches and flashes draw from it,
// so showing an effect never changes the course of a fight.
#include "engine/Random.h"

namespace combat {

/// The random source of combat effects and sounds.
engine::RandomSource& FxRandom();
/// The random source of the fight itself (missile wobble).
engine::RandomSource& SimRandom();

} // namespace combat
