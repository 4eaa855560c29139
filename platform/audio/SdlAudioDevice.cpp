/*
 * Plays the engine's mixer through an SDL output device and can keep a ring of the latest samples.
 * Open prepares the subsystem, device, counters and ring, attaches to the engine and only then
 * unpauses. From there SDL's audio thread enters Callback, which hands each block to Fill, while
 * Delivered copies the ring out from the caller's thread.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "engine/Log.h"
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(const SdlAudioOptions& options, std::string* error) {
    // Reopening starts from the closed state, so an earlier device and subsystem reference are
    // released first.
    Close();
    // A driver asked for by name wins over SDL_AUDIODRIVER in the environment.
    if (!options.driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // Initialisation has read the hint by now; resetting it keeps this choice out of later SDL
    // starts.
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (init != 0) {
        if (error) *error = SDL_GetError();
        engine::Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    m_ownsSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = engine::AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = engine::AudioMixer::kChannels;
    // Clamping precedes the narrowing: 0 becomes 64 and 100000 becomes 8192, which fits Uint16.
    want.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        if (error) *error = SDL_GetError();
        engine::Log::Warning(std::string("Audio: cannot open the sound device (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
        return false;
    }
    // SDL opens a device paused, so no callback can run while the counters and ring are reset
    // without a lock.
    m_callbacks = 0;
    m_frames = 0;
    m_kept.assign(static_cast<size_t>(std::max(0, options.keepFrames)) * engine::AudioMixer::kChannels, 0.0f);
    m_keptAt = 0;
    m_keptCount = 0;
    engine::Audio::AttachDevice();
    SDL_PauseAudioDevice(m_device, 0);
    engine::Log::Info(std::string("Audio: ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(have.freq) + " Hz, " +
                      std::to_string(have.samples) + " frames a block");
    return true;
}

void SdlAudioDevice::Close() {
    // The device goes first, so no callback is still pulling the mixer when the engine is told of
    // the detach.
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for a running callback
        m_device = 0;
        engine::Audio::DetachDevice();
    }
    if (m_ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
    }
}

std::string SdlAudioDevice::driverName() const {
    if (m_device == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

std::vector<float> SdlAudioDevice::Delivered() const {
    std::vector<float> out;
    if (m_device == 0 || m_kept.empty()) return out;
    // SDL holds this same lock around the callback, so the ring and its indices stand still during
    // the copy.
    SDL_LockAudioDevice(m_device);
    const size_t ring = m_kept.size();
    const size_t count = m_keptCount;
    out.resize(count);
    // m_keptAt is the next slot to write. With ring 8, position 2 and count 4, the oldest sample
    // is at (2 + 8 - 4) % 8 = 6; adding ring first avoids unsigned underflow.
    const size_t start = (m_keptAt + ring - count) % ring;
    for (size_t i = 0; i < count; ++i) out[i] = m_kept[(start + i) % ring];
    SDL_UnlockAudioDevice(m_device);
    return out;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * engine::AudioMixer::kChannels);
    device->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Fill(float* out, int frames) {
    engine::Audio::Mixer().Mix(out, frames);
    if (!m_kept.empty()) {
        const size_t ring = m_kept.size();
        const size_t n = static_cast<size_t>(frames) * engine::AudioMixer::kChannels;
        for (size_t i = 0; i < n; ++i) {
            m_kept[m_keptAt] = out[i];
            m_keptAt = (m_keptAt + 1) % ring;
        }
        // The count stops at the ring's size; from then on new samples overwrite the oldest.
        m_keptCount = std::min(ring, m_keptCount + n);
    }
    m_frames.fetch_add(frames);
    m_callbacks.fetch_add(1);
}

} // namespace platform
