#pragma once
// Sound data: 32-bit float samples interleaved by channel at the clip's own
// sample rate. Clips are loaded from WAV or OGG Vorbis bytes or made by code,
// and never change once made, so sources and the mixer share them freely.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WavFormat { Pcm16, Float32 };

class AudioClip {
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 192000;
    /// Longer sounds are cut here when decoded (ten minutes at 48 kHz).
    static constexpr int64_t kMaxFrames = 48000LL * 600;

    AudioClip() = default;
    /// `data` holds `channels` samples per frame; a trailing partial frame is dropped.
    AudioClip(std::string clipName, int channels, int frequency, std::vector<float> data);

    std::string name;

    int channels() const { return m_channels; }
    /// Sample frames per second.
    int frequency() const { return m_frequency; }
    /// Length in sample frames (one sample per channel).
    int samples() const { return m_frames; }
    /// Length in seconds.
    float length() const { return m_frequency > 0 ? static_cast<float>(m_frames) / m_frequency : 0.0f; }
    /// Interleaved samples, channels() per frame.
    const std::vector<float>& data() const { return m_data; }

    static std::shared_ptr<AudioClip> Create(std::string clipName, int channels, int frequency, std::vector<float> data);

    /// Decodes a RIFF WAVE file: PCM with 8, 16, 24 or 32 bits, or 32-bit float;
    /// mono or stereo. Returns nullptr and sets `error` on anything else.
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string clipName,
                                              std::string* error = nullptr);
    /// Decodes an OGG Vorbis stream (mono or stereo).
    static std::shared_ptr<AudioClip> FromOgg(std::span<const uint8_t> bytes, std::string clipName,
                                              std::string* error = nullptr);
    /// Chooses the decoder by the file's first bytes ("RIFF" or "OggS").
    static std::shared_ptr<AudioClip> FromBytes(std::span<const uint8_t> bytes, std::string clipName,
                                                std::string* error = nullptr);

    /// Encodes the clip as a WAV file.
    std::vector<uint8_t> ToWav(WavFormat format = WavFormat::Pcm16) const;

private:
    std::vector<float> m_data;
    int m_channels = 1;
    int m_frequency = 48000;
    int m_frames = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
