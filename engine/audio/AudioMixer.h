#pragma once
// The mixer: every playing voice, resampled by linear interpolation to 48 kHz
// stereo and summed with its gains into the output block.
//
// Two threads meet here. The main thread starts, changes and stops voices;
// the mixing side (the sound device's callback, or the main thread itself in
// headless runs and tests) renders blocks. Commands go through a fixed ring that
// the mixing side drains at the start of each block, and what the mixing side
// knows (where a voice is, whether it has ended) comes back through atomics, so
// neither side waits on the other and the mixing side never allocates. A clip
// stays referenced by the main thread until the mixing side has let go of it.
#include "engine/audio/AudioClip.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Which volume control a sound answers to besides the master volume.
enum class AudioGroup : uint8_t { World = 0, Interface = 1 };
constexpr int kAudioGroupCount = 2;

/// One playing sound in the mixer; stale once the sound has ended.
struct VoiceId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
    bool operator==(const VoiceId&) const = default;
};

/// How a voice sounds; changes take effect on the next block.
struct VoiceSettings {
    float volume = 1.0f;
    /// Playback rate factor: 2 plays an octave up in half the time.
    float pitch = 1.0f;
    /// Per-channel gains from panning and distance (1, 1 in the middle).
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool loop = false;
    bool paused = false;
    AudioGroup group = AudioGroup::World;
    bool operator==(const VoiceSettings&) const = default;
};

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 256;
    /// Gain changes of a sounding voice, and stops, glide over this many frames (no clicks).
    static constexpr int kRampFrames = 64;
    /// Frames rendered per inner pass; larger requests are split.
    static constexpr int kChunkFrames = 512;
    static constexpr float kMaxPitch = 8.0f;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- main thread ----

    /// Starts a voice at `startSeconds` into the clip; an invalid id when no voice is free.
    VoiceId Play(AudioClipPtr clip, const VoiceSettings& settings, double startSeconds = 0.0);
    void Change(VoiceId voice, const VoiceSettings& settings);
    /// Stops the voice (a short fade); it reads as not playing at once.
    void Stop(VoiceId voice);
    void Seek(VoiceId voice, double seconds);
    void StopAll();
    /// Sounding or about to: started, not stopped, not paused and not yet at the end.
    bool IsPlaying(VoiceId voice) const;
    /// Started and not yet ended or stopped (paused voices count).
    bool IsLive(VoiceId voice) const;
    /// Seconds into the clip where the mixing side has got to.
    double Time(VoiceId voice) const;
    AudioClipPtr Clip(VoiceId voice) const;

    void SetMasterVolume(float volume);
    float masterVolume() const { return m_master; }
    void SetGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const { return m_groupVolume[static_cast<int>(group)]; }

    /// Lets go of the clips of voices that have ended and sends commands that did
    /// not fit into the ring. Called once per frame (and by Play when full).
    void Collect();
    /// Voices started and not yet collected.
    int liveVoices() const { return kMaxVoices - static_cast<int>(m_freeSlots.size()); }

    // ---- mixing side (one thread at a time) ----

    /// Renders `frames` stereo frames, interleaved, values in [-1, 1].
    void Mix(float* out, int frames);
    void Mix(int16_t* out, int frames);
    /// Moves every voice on by `frames` without rendering (headless runs).
    void Advance(int frames);
    /// Frames rendered or advanced so far.
    uint64_t framesMixed() const { return m_framesMixed.load(std::memory_order_relaxed); }

private:
    enum class CommandType : uint8_t { Play, Change, Stop, Seek, StopAll, Master, Group };
    struct Command {
        CommandType type = CommandType::Stop;
        uint32_t slot = 0;
        uint32_t generation = 0;
        const float* data = nullptr;
        uint32_t frames = 0;
        uint32_t channels = 0;
        uint32_t frequency = 0;
        uint64_t position = 0; // frames, 32.32 fixed point
        VoiceSettings settings;
        float value = 0.0f;
        int group = 0;
    };
    struct Voice {
        bool active = false;
        bool stopping = false;
        bool fresh = true; // nothing rendered since it started: no ramps needed
        uint32_t generation = 0;
        const float* data = nullptr;
        uint32_t frames = 0;
        uint32_t channels = 1;
        uint32_t frequency = kSampleRate;
        uint64_t position = 0;
        uint64_t step = 0;
        VoiceSettings settings;
        float gain[2] = {0, 0};
        float target[2] = {0, 0};
        int ramp = 0;
    };
    struct Feedback {
        std::atomic<uint32_t> ended{0};
        std::atomic<uint32_t> positionGeneration{0};
        std::atomic<uint64_t> position{0};
    };
    struct Slot {
        uint32_t generation = 0;
        bool live = false;
        bool stopped = false;
        bool paused = false;
        AudioClipPtr clip;
    };

    void Send(const Command& command);
    bool Push(const Command& command);
    void Flush();
    const Slot* Find(VoiceId voice) const;
    Slot* Find(VoiceId voice);

    void Drain();
    void Apply(const Command& command);
    void Retarget(Voice& v);
    void End(uint32_t index);
    void Render(float* out, int frames);
    void RenderVoice(Voice& v, uint32_t index, float* acc, int frames);
    void AdvanceVoice(Voice& v, uint32_t index, int frames);

    // main thread
    std::array<Slot, kMaxVoices> m_slots{};
    std::vector<uint32_t> m_freeSlots;
    std::vector<Command> m_overflow;
    float m_master = 1.0f;
    std::array<float, kAudioGroupCount> m_groupVolume{1.0f, 1.0f};
    int m_warnedFull = 0;

    // shared
    static constexpr uint32_t kRingSize = 8192;
    std::unique_ptr<Command[]> m_ring;
    alignas(64) std::atomic<uint32_t> m_ringHead{0}; // written by the main thread
    alignas(64) std::atomic<uint32_t> m_ringTail{0}; // written by the mixing side
    std::array<Feedback, kMaxVoices> m_feedback{};
    std::atomic<uint64_t> m_framesMixed{0};

    // mixing side
    std::array<Voice, kMaxVoices> m_voices{};
    std::array<uint16_t, kMaxVoices> m_activeList{};
    int m_activeCount = 0;
    float m_mixMaster = 1.0f;
    std::array<float, kAudioGroupCount> m_mixGroup{1.0f, 1.0f};
    std::unique_ptr<float[]> m_accumulator;
};

} // namespace engine
