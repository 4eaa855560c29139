#pragma once
// The mixer pulled by hand instead of by a device: while one of these lives the
// frames do not move the mixer on, and each Pull renders the next block exactly
// as a device callback would. Tests listen through it.
#include <cstdint>
#include <vector>

namespace platform {

class PulledAudio {
public:
    PulledAudio();
    ~PulledAudio();
    PulledAudio(const PulledAudio&) = delete;
    PulledAudio& operator=(const PulledAudio&) = delete;

    /// The next `frames` stereo frames, interleaved.
    std::vector<float> Pull(int frames);
    std::vector<int16_t> PullInt16(int frames);
};

} // namespace platform
