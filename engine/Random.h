#pragma once
// The game's one random source. Seeded once (`--seed N`); every draw in game
// logic comes from here so a run with the same seed and input repeats exactly.
#include <cstdint>

namespace engine {

/// A small, fast generator (xoshiro128**) with a fixed, portable output sequence.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// Uniform in [0, 1], both ends included.
    float Value01();
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform int in [min, max], both ends included.
    int Range(int min, int max);

private:
    uint32_t m_s[4] = {};
};

/// The game-wide source.
class Random {
public:
    static void Seed(uint64_t seed) { Source().Seed(seed); }
    /// Uniform in [0, 1], both ends included.
    static float value() { return Source().Value01(); }
    /// Uniform float in [min, max], both ends included ("uniform in -1..1").
    static float Range(float min, float max) { return Source().Range(min, max); }
    /// Uniform int in [min, max], both ends included ("1000 to 9998").
    static int Range(int min, int max) { return Source().Range(min, max); }
    static RandomSource& Source();
};

} // namespace engine
