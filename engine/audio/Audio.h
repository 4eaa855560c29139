#pragma once
// The game's one mixer and the volumes over it. A sound device (the SDL
// backend) pulls the mixer from its own thread; with no device attached, as in
// headless runs and tests, each frame moves the mixer on by the frame's real
// time without rendering, so `isPlaying` and `time` behave as they would with
// sound.
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource;
class AudioListener;

class Audio {
public:
    /// The interface volume the game starts with (the game manager's `GUIVolume`).
    static constexpr float kDefaultInterfaceVolume = 0.5f;

    static AudioMixer& Mixer();

    /// Scales everything (the sound toggle of the settings screen).
    static void SetMasterVolume(float volume);
    static float masterVolume();
    /// Scales interface sounds only: sources in AudioGroup::Interface and PlayInterfaceSound.
    static void SetInterfaceVolume(float volume);
    static float interfaceVolume();

    /// Plays a clip once as an interface sound (button clicks, screen sounds).
    static VoiceId PlayInterfaceSound(AudioClipPtr clip, float volume = 1.0f, float pitch = 1.0f);

    /// A device pulls the mixer from now on; frames stop advancing it.
    static void AttachDevice();
    static void DetachDevice();
    static bool deviceAttached();

    /// Runs at the start of every frame: sources pass on field changes and their
    /// position relative to the listener, ended voices are let go, and without a
    /// device the mixer moves on by `realDeltaSeconds`.
    static void Update(double realDeltaSeconds);

    /// Stops every voice and restores the start volumes (tests, new runs).
    static void Reset();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
};

} // namespace engine
