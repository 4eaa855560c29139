/*
 * Attaches to the engine's audio for the object's lifetime and renders mixer blocks only when
 * asked.
 */
#include "platform/audio/PulledAudio.h"

#include "engine/audio/Audio.h"

namespace platform {

PulledAudio::PulledAudio() { engine::Audio::AttachDevice(); }

PulledAudio::~PulledAudio() { engine::Audio::DetachDevice(); }

std::vector<float> PulledAudio::Pull(int frames) {
    // Negative counts become 0 before the cast, which would otherwise turn them into an enormous
    // size.
    std::vector<float> out(static_cast<size_t>(frames > 0 ? frames : 0) * engine::AudioMixer::kChannels);
    engine::Audio::Mixer().Mix(out.data(), frames);
    return out;
}

std::vector<int16_t> PulledAudio::PullInt16(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames > 0 ? frames : 0) * engine::AudioMixer::kChannels);
    engine::Audio::Mixer().Mix(out.data(), frames);
    return out;
}

} // namespace platform
