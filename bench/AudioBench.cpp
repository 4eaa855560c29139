// The mixer's cost per 10 ms block (480 frames at 48 kHz) with 32 voices playing:
// effect loops at 22,050 Hz with pitches between 0.7 and 1.3, and stereo music.
// The reference is the plainest possible mix of the same 32 streams: summing 32
// ready 48 kHz stereo blocks with a gain each, no resampling, no bookkeeping.
#include "engine/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kVoices = 32;
constexpr int kBlock = 480;

std::shared_ptr<engine::AudioClip> Noise(int channels, int rate, int frames, uint32_t seed) {
    std::vector<float> s(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (float& v : s) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return engine::AudioClip::Create("bench", channels, rate, std::move(s));
}

void BM_MixerBlock32Voices(benchmark::State& state) {
    engine::AudioMixer mixer;
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < kVoices; ++i) {
        const bool music = i % 8 == 0;
        clips.push_back(Noise(music ? 2 : 1, 22050, music ? 22050 * 20 : 22050 * 2, static_cast<uint32_t>(i + 1)));
        engine::VoiceSettings s;
        s.loop = true;
        s.volume = 0.03f;
        s.pitch = music ? 1.0f : 0.7f + 0.6f * static_cast<float>(i) / kVoices;
        s.gainLeft = 0.5f + 0.5f * std::sin(static_cast<float>(i));
        s.gainRight = 1.0f - s.gainLeft * 0.5f;
        mixer.Play(clips.back(), s);
    }
    std::vector<float> out(static_cast<size_t>(kBlock) * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MixerBlock32Voices);

void BM_ReferenceSum32Blocks(benchmark::State& state) {
    std::vector<std::vector<float>> streams;
    for (int i = 0; i < kVoices; ++i) streams.push_back(Noise(2, 48000, kBlock, static_cast<uint32_t>(i + 1))->data());
    std::vector<float> out(static_cast<size_t>(kBlock) * 2);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const float g = 0.03f + 0.001f * static_cast<float>(v);
            const float* in = streams[static_cast<size_t>(v)].data();
            for (size_t i = 0; i < out.size(); ++i) out[i] += in[i] * g;
        }
        for (float& x : out) x = std::clamp(x, -1.0f, 1.0f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceSum32Blocks);

} // namespace
