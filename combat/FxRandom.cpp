#include "combat/FxRandom.h"

namespace combat {

engine::RandomSource& FxRandom() {
    // Until the engine offers named streams: a source of our own, apart from the game's.
    static engine::RandomSource source(0x5EEDF00Du);
    return source;
}

engine::RandomSource& SimRandom() { return engine::Random::Source(); }

} // namespace combat
