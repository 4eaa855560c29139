/*
 * Passes on the engine's own streams by reference, so callers share their state.
 */
#include "combat/FxRandom.h"

namespace combat {

engine::RandomSource& FxRandom() { return engine::Random::Fx(); }

engine::RandomSource& SimRandom() { return engine::Random::Sim(); }

} // namespace combat
