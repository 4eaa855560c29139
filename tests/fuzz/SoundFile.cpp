// Sound files as the game reads them: WAV or OGG Vorbis by their first bytes.
// Whatever the bytes, decoding returns a clip within its limits or nothing.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (int kind = 0; kind < 3; ++kind) {
        std::string error;
        auto clip = kind == 0   ? engine::AudioClip::FromBytes(bytes, "fuzz", &error)
                    : kind == 1 ? engine::AudioClip::FromWav(bytes, "fuzz", &error)
                                : engine::AudioClip::FromOgg(bytes, "fuzz", &error);
        if (!clip) continue;
        if (clip->channels() < 1 || clip->channels() > engine::AudioClip::kMaxChannels) std::abort();
        if (clip->samples() > engine::AudioClip::kMaxFrames) std::abort();
        for (float v : clip->data())
            if (!std::isfinite(v)) std::abort();
    }
    return 0;
}
