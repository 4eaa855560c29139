#pragma once
// Clips with simple shapes whose mixed samples can be predicted exactly.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <functional>
#include <vector>

namespace testing_support {

/// A mono clip of `frames` frames holding `value`.
inline std::shared_ptr<engine::AudioClip> DcClip(float value, int frames, int rate = 48000) {
    return engine::AudioClip::Create("dc", 1, rate, std::vector<float>(static_cast<size_t>(frames), value));
}

/// A mono clip from a function of the frame index.
inline std::shared_ptr<engine::AudioClip> ShapeClip(int frames, const std::function<float(int)>& f, int rate = 48000) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = f(i);
    return engine::AudioClip::Create("shape", 1, rate, std::move(s));
}

/// A square wave: `half` frames at +amplitude, then `half` at -amplitude.
inline std::shared_ptr<engine::AudioClip> SquareClip(float amplitude, int half, int frames, int rate = 48000) {
    return ShapeClip(frames, [=](int i) { return (i / half) % 2 == 0 ? amplitude : -amplitude; }, rate);
}

/// Left and right samples of frame i of an interleaved stereo block.
inline float L(const std::vector<float>& b, size_t i) { return b[2 * i]; }
inline float R(const std::vector<float>& b, size_t i) { return b[2 * i + 1]; }

/// Energy of `block` (mono) at `hz` by Goertzel.
inline double ToneEnergy(const std::vector<float>& block, double hz, int rate) {
    const double k = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hz / rate);
    double s1 = 0, s2 = 0;
    for (float v : block) {
        const double s0 = v + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

} // namespace testing_support
