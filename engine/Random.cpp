/*
 * Produces repeatable random numbers from a few separate generators. Seeding spreads one 64-bit
 * seed over four state words, NextU32 steps that state, and the float, int and 64-bit draws are
 * built on it, so each of them moves its generator on. Random::Seed restarts all streams from one
 * seed; until it is called they run from seed 1.
 */
#include "engine/Random.h"

#include <cstddef>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    m_s[0] = static_cast<uint32_t>(a);
    m_s[1] = static_cast<uint32_t>(a >> 32);
    m_s[2] = static_cast<uint32_t>(b);
    m_s[3] = static_cast<uint32_t>(b >> 32);
    // A state of four zeros would stay zero for good, since the step combines its words only by
    // xor, shift and rotation.
    if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) m_s[0] = 1;
}

uint32_t RandomSource::NextU32() {
    const uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
    const uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = Rotl(m_s[3], 11);
    return result;
}

float RandomSource::Value01() {
    // 24 bits over (2^24 - 1) reaches both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float RandomSource::Range(float min, float max) {
    float u = Value01();
    float v = min + (max - min) * u;
    // Guard against rounding past the ends.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v > min ? min : (v < max ? max : v);
}

int RandomSource::Range(int min, int max) {
    if (max < min) {
        int t = min;
        min = max;
        max = t;
    }
    // Taken in 64 bits: the distance between two ints can overflow an int, and the full int range
    // has 2^32 values, a count that does not fit in 32 bits.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1;
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // A range of 1 to 6 has a span of 6 and a limit of 4294967292, so the top 4 results are drawn
    // again; one call may thus use several draws.
    uint64_t r;
    do {
        r = NextU32();
    } while (span != (uint64_t{1} << 32) && r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

uint64_t RandomSource::NextU64() {
    // The high half is drawn in its own statement, which fixes the order of the two draws.
    const uint64_t high = NextU32();
    return high << 32 | NextU32();
}

namespace {
constexpr std::size_t kStreams = static_cast<std::size_t>(Random::Stream::Count);

// Each stream's seed is the run seed mixed with its own constant, so the
// streams start far apart and the simulation's sequence for a seed stays put.
uint64_t StreamSeed(uint64_t seed, Random::Stream stream) {
    static constexpr uint64_t kSalt[kStreams] = {0, 0x6D656E75ull /* "menu" */, 0x6566666563747321ull};
    if (stream == Random::Stream::Sim) return seed;
    uint64_t x = seed ^ kSalt[static_cast<std::size_t>(stream)];
    return SplitMix(x);
}

RandomSource* Streams() {
    static RandomSource streams[kStreams] = {RandomSource(StreamSeed(1, Random::Stream::Sim)),
                                             RandomSource(StreamSeed(1, Random::Stream::Menu)),
                                             RandomSource(StreamSeed(1, Random::Stream::Fx))};
    return streams;
}
} // namespace

void Random::Seed(uint64_t seed) {
    for (std::size_t i = 0; i < kStreams; ++i) Streams()[i].Seed(StreamSeed(seed, static_cast<Stream>(i)));
}

RandomSource& Random::Source(Stream stream) {
    const std::size_t i = static_cast<std::size_t>(stream);
    // A value outside the streams, such as Count, falls back to Sim.
    return Streams()[i < kStreams ? i : 0];
}

} // namespace engine
