#pragma once
// A sound emitter on a game object: one clip it plays (looped or once) and any
// number of overlapping one-shots, with volume and pitch that can change while
// it plays. With `spatialBlend` above 0 it fades with distance to the listener
// and pans to the side it is on.
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <vector>

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    /// 0..1.
    float volume = 1.0f;
    /// Playback rate: 2 is an octave up and half as long; 0 holds the sound silent.
    float pitch = 1.0f;
    bool mute = false;
    /// Starts the clip whenever the source becomes enabled and active.
    bool playOnAwake = false;
    /// Interface sounds follow the interface volume as well as the master volume.
    AudioGroup group = AudioGroup::World;
    /// -1 left .. 1 right.
    float panStereo = 0.0f;
    /// 0 plays the same everywhere; 1 fades fully with distance to the listener.
    float spatialBlend = 0.0f;
    /// Full volume inside this distance.
    float minDistance = 1.0f;
    /// No further fading (logarithmic) or silence (linear) beyond this distance.
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    /// Plays `clip` from the start (or from where SetTime put it), restarting it if it plays.
    void Play();
    /// Plays another sound over whatever plays, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    /// The clip or a one-shot is sounding.
    bool isPlaying() const;
    /// Seconds into `clip` (0 when it is not playing).
    float time() const;
    /// Moves the play position of `clip`; takes effect on the next Play when it is not playing.
    void SetTime(float seconds);

    /// The settings a voice of this source would get now (volume scaled by `volumeScale`).
    VoiceSettings CurrentSettings(float volumeScale = 1.0f) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    friend class Audio;
    /// Passes field changes and movement on to the voices; forgets ended one-shots.
    void Sync();

    struct OneShot {
        VoiceId voice;
        float volumeScale = 1.0f;
        VoiceSettings sent;
    };
    // Playback state belongs to one component: a copy (Instantiate) starts silent.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        VoiceId main;
        VoiceSettings sent;
        std::vector<OneShot> oneShots;
        float startTime = 0.0f;
        bool paused = false;
        bool registered = false;
        bool warnedDisabled = false;
    };
    Runtime m_run;
};

} // namespace engine
