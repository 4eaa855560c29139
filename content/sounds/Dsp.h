#pragma once
// The building blocks our sounds are made of: a seeded random source,
// band-limited oscillators, filters, envelopes, a reverb and the loop and level
// helpers. Everything is plain float arithmetic on one thread, so a recipe run
// twice gives the same samples.
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// xorshift64*: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {
        if (m_state == 0) m_state = 1;
    }
    uint64_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1DULL;
    }
    /// [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    /// [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

private:
    uint64_t m_state;
};

/// Frequency of a MIDI key (69 = A4 = 440 Hz).
inline double KeyHz(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

/// A phase accumulator with band-limited (polyBLEP) saw and pulse shapes.
class Osc {
public:
    explicit Osc(double phase = 0.0) : m_phase(phase) {}
    float Sine(double hz, int rate) {
        const float v = static_cast<float>(std::sin(kTwoPi * m_phase));
        Step(hz, rate);
        return v;
    }
    float Saw(double hz, int rate);
    float Pulse(double hz, int rate, double width = 0.5);
    float Triangle(double hz, int rate);
    double phase() const { return m_phase; }

private:
    void Step(double hz, int rate) {
        m_phase += hz / rate;
        m_phase -= std::floor(m_phase);
    }
    double m_phase;
};

/// Simper's state-variable filter (stable under fast cutoff sweeps).
class Svf {
public:
    void Set(double hz, double q, int rate);
    /// Runs one sample; read low(), band() and high() after.
    void Process(float x);
    float low() const { return m_low; }
    float band() const { return m_band; }
    float high() const { return m_high; }
    float Low(float x) {
        Process(x);
        return m_low;
    }
    float Band(float x) {
        Process(x);
        return m_band;
    }
    float High(float x) {
        Process(x);
        return m_high;
    }

private:
    float m_g = 0, m_k = 1, m_a1 = 0, m_a2 = 0, m_a3 = 0;
    float m_ic1 = 0, m_ic2 = 0;
    float m_low = 0, m_band = 0, m_high = 0;
};

class OnePole {
public:
    void SetLowPass(double hz, int rate) { m_a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate)); }
    float Low(float x) {
        m_z += m_a * (x - m_z);
        return m_z;
    }
    float High(float x) { return x - Low(x); }

private:
    float m_a = 1.0f, m_z = 0.0f;
};

/// Pink noise (equal energy per octave), Paul Kellet's filter.
class PinkNoise {
public:
    float Next(Rng& rng);

private:
    float m_b[7] = {0, 0, 0, 0, 0, 0, 0};
};

/// Brown noise: integrated white noise, leaking back to zero.
class BrownNoise {
public:
    float Next(Rng& rng) {
        m_z = m_z * 0.996f + rng.Bipolar() * 0.06f;
        return m_z * 3.0f;
    }

private:
    float m_z = 0.0f;
};

/// Attack, decay, sustain, release; times in seconds.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.2f;
    /// Level at time t of a note held for `held` seconds.
    float At(float t, float held) const;
};

/// Exponential fall with time constant tau.
inline float Decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }

/// A stereo hall: eight parallel combs and four allpasses per side, different per side.
class Reverb {
public:
    Reverb(int rate, float size = 0.8f, float damping = 0.3f);
    void Process(float inL, float inR, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    Comb m_comb[2][8];
    AllPass m_all[2][4];
    float m_feedback, m_damp;
};

/// Mono samples at a rate.
struct Mono {
    int rate = 22050;
    std::vector<float> s;
};

/// Interleaved stereo samples at a rate.
struct Stereo {
    int rate = 22050;
    std::vector<float> s;
    size_t frames() const { return s.size() / 2; }
};

/// Scales so the loudest sample is `peak`.
void Normalize(std::vector<float>& s, float peak);
/// Short fades at both ends so a one-shot starts and stops without a click.
void FadeEdges(std::vector<float>& s, int channels, int inFrames, int outFrames);
/// Makes a loop of `frames` frames from a rendering of at least frames + fade frames:
/// the extra tail is cross-faded over the start, so the end runs into the start.
void CrossfadeLoop(std::vector<float>& s, int channels, int frames, int fadeFrames);
/// Folds a rendering longer than `frames` back onto its start (tails of notes
/// that ring past the loop point continue at the top of the loop).
void FoldLoop(std::vector<float>& s, int channels, int frames);
/// Takes out DC and rumble below `hz` with a one-pole high-pass (for one-shots, where
/// subtracting the mean would leave the ends off zero).
void RemoveDc(std::vector<float>& s, int rate, double hz = 15.0);
/// Gentle saturation: keeps peaks under 1 and adds warmth.
inline float Saturate(float x) { return std::tanh(x); }

} // namespace soundgen
