/*
 * Generates and shapes samples for sound recipes. Oscillators, filters, noise and the reverb carry
 * state from one call to the next, so each needs its own object per voice and one call per sample
 * in time order; the envelope is a pure function of time. The remaining functions rework a
 * finished buffer in place, and the two loop helpers also cut it to the loop length.
 */
#include "content/sounds/Dsp.h"

#include <algorithm>

namespace soundgen {

namespace {
// The polynomial correction that takes the alias out of a jump at phase 0.
double Blep(double t, double dt) {
    // Just after the jump, the correction climbs from -1 at t = 0 to 0 at t = dt. With dt = 0
    // neither branch is taken for a phase in [0, 1), so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

float Osc::Saw(double hz, int rate) {
    // The 0.5 cap keeps the two correction windows of Blep from overlapping. At phase 0 the ramp
    // gives -1 and Blep -1, so the output is 0, the middle of the jump.
    const double dt = std::min(0.5, hz / rate);
    const double v = 2.0 * m_phase - 1.0 - Blep(m_phase, dt);
    Step(hz, rate);
    return static_cast<float>(v);
}

float Osc::Pulse(double hz, int rate, double width) {
    const double dt = std::min(0.5, hz / rate);
    double v = m_phase < width ? 1.0 : -1.0;
    v += Blep(m_phase, dt);
    // Shifts the phase so the falling edge lands on 0: with width 0.3, phase 0.3 gives 1.0, which
    // wraps to 0.
    double t2 = m_phase + 1.0 - width;
    t2 -= std::floor(t2);
    v -= Blep(t2, dt);
    Step(hz, rate);
    // A narrow pulse sits off centre; take its mean out so it adds no DC.
    return static_cast<float>(v - (2.0 * width - 1.0));
}

float Osc::Triangle(double hz, int rate) {
    // Starts at +1 and reaches -1 at phase 0.5. The shape has corners but no jumps, so Blep is not
    // applied.
    const double v = 4.0 * std::fabs(m_phase - 0.5) - 1.0;
    Step(hz, rate);
    return static_cast<float>(v);
}

void Svf::Set(double hz, double q, int rate) {
    // Staying below half the rate keeps the tangent finite and positive. Only coefficients change
    // here, not the integrator state, so the cutoff can be swept every sample.
    hz = std::clamp(hz, 10.0, 0.45 * rate);
    m_g = static_cast<float>(std::tan(kPi * hz / rate));
    m_k = static_cast<float>(1.0 / std::max(0.05, q));
    m_a1 = 1.0f / (1.0f + m_g * (m_g + m_k));
    m_a2 = m_g * m_a1;
    m_a3 = m_g * m_a2;
}

void Svf::Process(float x) {
    const float v3 = x - m_ic2;
    const float v1 = m_a1 * m_ic1 + m_a2 * v3;
    const float v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
    // Both integrators update only after v1 and v2 are computed from their old values.
    m_ic1 = 2.0f * v1 - m_ic1;
    m_ic2 = 2.0f * v2 - m_ic2;
    m_low = v2;
    m_band = v1;
    m_high = x - m_k * v1 - v2;
}

float PinkNoise::Next(Rng& rng) {
    const float white = rng.Bipolar();
    m_b[0] = 0.99886f * m_b[0] + white * 0.0555179f;
    m_b[1] = 0.99332f * m_b[1] + white * 0.0750759f;
    m_b[2] = 0.96900f * m_b[2] + white * 0.1538520f;
    m_b[3] = 0.86650f * m_b[3] + white * 0.3104856f;
    m_b[4] = 0.55000f * m_b[4] + white * 0.5329522f;
    m_b[5] = -0.7616f * m_b[5] - white * 0.0168980f;
    const float pink = m_b[0] + m_b[1] + m_b[2] + m_b[3] + m_b[4] + m_b[5] + m_b[6] + white * 0.5362f;
    // Stored after the sum, so this term reaches the output one sample late.
    m_b[6] = white * 0.115926f;
    return pink * 0.2f;
}

float Adsr::At(float t, float held) const {
    auto level = [this](float u) {
        if (u < 0) return 0.0f;
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0f - (1.0f - sustain) * (u - attack) / decay;
        return sustain;
    };
    // Release starts from the level reached at `held`, even mid-attack: with the defaults, held
    // 0.0025 gives 0.5, which falls to 0.25 at t = 0.1025.
    if (t < held) return level(t);
    const float from = level(held);
    const float r = 1.0f - (t - held) / std::max(release, 1e-4f);
    return r > 0 ? from * r : 0.0f;
}

// Feedback stays within 0.70 to 0.97, below 1, so the tail dies away. The rate must be high enough
// that even the 5.1 ms line holds a sample, because Process reads every line unconditionally.
Reverb::Reverb(int rate, float size, float damping)
    : m_feedback(0.70f + 0.27f * std::clamp(size, 0.0f, 1.0f)), m_damp(std::clamp(damping, 0.0f, 0.95f)) {
    // Delay lengths in milliseconds, spread so no two combs line up; the right side is a little longer.
    static const double combMs[8] = {25.3, 26.9, 28.9, 30.7, 32.2, 33.8, 35.3, 36.7};
    static const double allMs[4] = {12.6, 10.0, 7.7, 5.1};
    for (int side = 0; side < 2; ++side) {
        const double spread = side * 0.52;
        for (int i = 0; i < 8; ++i)
            m_comb[side][i].line.assign(static_cast<size_t>((combMs[i] + spread) * rate / 1000.0), 0.0f);
        for (int i = 0; i < 4; ++i)
            m_all[side][i].line.assign(static_cast<size_t>((allMs[i] + spread) * rate / 1000.0), 0.0f);
    }
}

void Reverb::Process(float inL, float inR, float& outL, float& outR) {
    // Both sides get the same mono sum; the stereo width comes from their different line lengths.
    // The outputs carry no dry signal.
    const float input = (inL + inR) * 0.015f;
    float out[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        float acc = 0.0f;
        for (Comb& c : m_comb[side]) {
            const float y = c.line[c.at];
            // The low-pass sits inside the feedback path, so highs fade faster with each pass.
            c.store = y * (1.0f - m_damp) + c.store * m_damp;
            c.line[c.at] = input + c.store * m_feedback;
            if (++c.at == c.line.size()) c.at = 0;
            acc += y;
        }
        for (AllPass& a : m_all[side]) {
            const float b = a.line[a.at];
            const float y = b - acc;
            a.line[a.at] = acc + b * 0.5f;
            if (++a.at == a.line.size()) a.at = 0;
            acc = y;
        }
        out[side] = acc;
    }
    outL = out[0];
    outR = out[1];
}

void Normalize(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    // Silent or empty input stays as it is, avoiding a division by zero.
    if (top <= 0.0f) return;
    const float g = peak / top;
    for (float& v : s) v *= g;
}

void FadeEdges(std::vector<float>& s, int channels, int inFrames, int outFrames) {
    const size_t frames = s.size() / static_cast<size_t>(channels);
    for (size_t i = 0; i < frames; ++i) {
        float g = 1.0f;
        if (inFrames > 0 && i < static_cast<size_t>(inFrames)) g = static_cast<float>(i) / inFrames;
        const size_t fromEnd = frames - 1 - i;
        // Where the fades overlap, the smaller gain wins. The last frame gets exactly 0.
        if (outFrames > 0 && fromEnd < static_cast<size_t>(outFrames)) g = std::min(g, static_cast<float>(fromEnd) / outFrames);
        for (int c = 0; c < channels; ++c) s[i * channels + static_cast<size_t>(c)] *= g;
    }
}

void CrossfadeLoop(std::vector<float>& s, int channels, int frames, int fadeFrames) {
    const size_t ch = static_cast<size_t>(channels);
    const size_t have = s.size() / ch;
    // Limits the fade to the frames past the loop end: 110 rendered, 100 kept and a fade of 20
    // gives 10.
    fadeFrames = static_cast<int>(std::min<size_t>(static_cast<size_t>(fadeFrames), have - std::min(have, static_cast<size_t>(frames))));
    for (int i = 0; i < fadeFrames; ++i) {
        // Equal power: noise-like material keeps its loudness through the seam.
        const double a = static_cast<double>(i) / fadeFrames;
        const float in = static_cast<float>(std::sin(0.5 * kPi * a));
        const float out = static_cast<float>(std::cos(0.5 * kPi * a));
        for (size_t c = 0; c < ch; ++c) {
            float& head = s[static_cast<size_t>(i) * ch + c];
            // At i = 0 this is purely the frame that followed the loop's last one, so the wrap is
            // continuous.
            head = head * in + s[(static_cast<size_t>(frames) + static_cast<size_t>(i)) * ch + c] * out;
        }
    }
    s.resize(static_cast<size_t>(frames) * ch);
}

void RemoveDc(std::vector<float>& s, int rate, double hz) {
    const float r = static_cast<float>(std::exp(-kTwoPi * hz / rate));
    // One history serves the whole buffer, so this suits mono, not interleaved channels.
    float x1 = 0, y1 = 0;
    for (float& v : s) {
        const float y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
}

void FoldLoop(std::vector<float>& s, int channels, int frames) {
    const size_t ch = static_cast<size_t>(channels);
    const size_t loop = static_cast<size_t>(frames) * ch;
    // The modulo lets a tail longer than the loop wrap repeatedly. `loop` is a multiple of the
    // channel count, so channels stay apart: in stereo with 4 frames, index 9 lands on 1.
    for (size_t i = loop; i < s.size(); ++i) s[i % loop] += s[i];
    s.resize(loop);
}

} // namespace soundgen
