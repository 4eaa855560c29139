#pragma once
// The game's random sources. Seeded once (`--seed N`); every draw comes from one
// of the named streams, so a run with the same seed and input repeats exactly.
#include <cstdint>

namespace engine {

/// A small, fast generator (xoshiro128**) with a fixed, portable output sequence.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// Two draws as one 64-bit value (seeds for sources of their own).
    uint64_t NextU64();
    /// Uniform in [0, 1], both ends included.
    float Value01();
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform int in [min, max], both ends included.
    int Range(int min, int max);

private:
    uint32_t m_s[4] = {};
};

/// The game's seeded sources, one per kind of consumer, so drawing for a menu or
/// an effect never moves the simulation's sequence. All follow the run seed.
class Random {
public:
    enum class Stream : uint8_t {
        Sim,  ///< game logic: flight, weapons, AI, mission rules, levels
        Menu, ///< menus and screens: tips, names, profile defaults
        Fx,   ///< effects: particles, trails, view-only motion
        Count
    };

    /// Seeds every stream from the run seed, each with its own derivation.
    static void Seed(uint64_t seed);
    /// Uniform in [0, 1] from the simulation stream, both ends included.
    static float value() { return Sim().Value01(); }
    /// Uniform float in [min, max] from the simulation stream ("uniform in -1..1").
    static float Range(float min, float max) { return Sim().Range(min, max); }
    /// Uniform int in [min, max] from the simulation stream ("1000 to 9998").
    static int Range(int min, int max) { return Sim().Range(min, max); }

    /// The source of one stream; Sim(), Menu() and Fx() name them at the call.
    static RandomSource& Source(Stream stream);
    static RandomSource& Sim() { return Source(Stream::Sim); }
    static RandomSource& Menu() { return Source(Stream::Menu); }
    static RandomSource& Fx() { return Source(Stream::Fx); }
};

} // namespace engine
