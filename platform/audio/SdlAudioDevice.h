#pragma once
// The sound device: SDL2 audio at 48 kHz stereo float, whose callback pulls the
// engine's mixer. SDL stays out of this header. With SDL_AUDIODRIVER=dummy the
// callback runs in real time with no sound card, which is how tests run it.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct SdlAudioOptions {
    /// Frames per callback: 1024 is about 21 ms of latency.
    int bufferFrames = 1024;
    /// An SDL audio driver name ("dummy", "pulseaudio", "alsa"); empty picks SDL's default.
    std::string driver;
    /// Keeps a copy of the last this many delivered frames for tests (0: none).
    int keepFrames = 0;
};

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Opens the default output and starts pulling the mixer; false (with `error`)
    /// when there is no device, and the game goes on without sound.
    bool Open(const SdlAudioOptions& options = {}, std::string* error = nullptr);
    void Close();
    bool isOpen() const { return m_device != 0; }
    /// The SDL driver in use ("dummy", "pulseaudio", ...), empty when closed.
    std::string driverName() const;

    /// Callbacks served and frames delivered since Open.
    long long callbacks() const { return m_callbacks.load(); }
    long long framesDelivered() const { return m_frames.load(); }
    /// The last delivered frames (interleaved stereo), oldest first, up to keepFrames of them.
    std::vector<float> Delivered() const;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Fill(float* out, int frames);

    uint32_t m_device = 0;
    bool m_ownsSubsystem = false;
    std::atomic<long long> m_callbacks{0};
    std::atomic<long long> m_frames{0};
    std::vector<float> m_kept; // ring of keepFrames stereo frames
    size_t m_keptAt = 0;
    size_t m_keptCount = 0;
};

} // namespace platform
