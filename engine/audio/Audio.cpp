/*
 * Owns the single mixer and the volumes over it, and decides who moves it on. The first call to
 * reach S() builds the state and hooks Update into the start of each loop frame. Update then lets
 * the registered sources pass on their changes and, only while no device is attached, advances the
 * mixer by the real time that has passed.
 */
#include "engine/audio/Audio.h"

#include "engine/Loop.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace engine {

namespace {

struct State {
    AudioMixer mixer;
    std::vector<AudioSource*> sources;
    std::atomic<int> devices{0};
    double pendingFrames = 0.0;
    float master = 1.0f;
    float interface = Audio::kDefaultInterfaceVolume;

    State() {
        mixer.SetGroupVolume(AudioGroup::Interface, interface);
        // Audio moves on with real time, as the loop measures it, not with game time:
        // slow motion and pause leave sounds running at their own pitch.
        Loop::AddFrameStartHook([] { Audio::Update(Time::unscaledDeltaTime); });
    }
};

// Never destroyed: a device thread or a component torn down at exit may still reach it.
State& S() {
    static State* state = new State;
    return *state;
}

} // namespace

AudioMixer& Audio::Mixer() { return S().mixer; }

void Audio::SetMasterVolume(float volume) {
    State& s = S();
    // NaN, infinity and negative values all become 0; finite values above 1 go through unclamped.
    s.master = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    s.mixer.SetMasterVolume(s.master);
}

float Audio::masterVolume() { return S().master; }

void Audio::SetInterfaceVolume(float volume) {
    State& s = S();
    s.interface = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    s.mixer.SetGroupVolume(AudioGroup::Interface, s.interface);
}

float Audio::interfaceVolume() { return S().interface; }

VoiceId Audio::PlayInterfaceSound(AudioClipPtr clip, float volume, float pitch) {
    VoiceSettings settings;
    settings.volume = volume;
    settings.pitch = pitch;
    settings.group = AudioGroup::Interface;
    return S().mixer.Play(std::move(clip), settings);
}

void Audio::AttachDevice() { S().devices.fetch_add(1); }

void Audio::DetachDevice() {
    State& s = S();
    if (s.devices.load() > 0) s.devices.fetch_sub(1);
}

bool Audio::deviceAttached() { return S().devices.load() > 0; }

void Audio::Update(double realDeltaSeconds) {
    State& s = S();
    for (size_t i = 0; i < s.sources.size(); ++i) s.sources[i]->Sync();
    s.mixer.Collect();
    if (s.devices.load() > 0) {
        s.pendingFrames = 0.0;
        return;
    }
    if (realDeltaSeconds > 0.0) s.pendingFrames += realDeltaSeconds * AudioMixer::kSampleRate;
    // Only whole frames can be advanced: 735.4 pending moves the mixer by 735 and carries 0.4 into
    // the next call, so short frames do not lose time. The 1e9 limit keeps the cast within int.
    const double whole = std::floor(s.pendingFrames);
    if (whole >= 1.0) {
        s.pendingFrames -= whole;
        s.mixer.Advance(static_cast<int>(std::min(whole, 1e9)));
        s.mixer.Collect();
    }
}

void Audio::Reset() {
    State& s = S();
    s.mixer.StopAll();
    s.master = 1.0f;
    s.interface = kDefaultInterfaceVolume;
    s.mixer.SetMasterVolume(s.master);
    s.mixer.SetGroupVolume(AudioGroup::Interface, s.interface);
    s.pendingFrames = 0.0;
    // Without a device nothing else would move the mixer before the next Update, so it is advanced
    // and its ended voices collected here.
    if (s.devices.load() == 0) {
        s.mixer.Advance(AudioMixer::kRampFrames);
        s.mixer.Collect();
    }
}

void Audio::Register(AudioSource* source) {
    State& s = S();
    // Update calls through these raw pointers, so a source has to be unregistered before it is
    // freed.
    if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end()) s.sources.push_back(source);
}

void Audio::Unregister(AudioSource* source) {
    State& s = S();
    s.sources.erase(std::remove(s.sources.begin(), s.sources.end(), source), s.sources.end());
}

} // namespace engine
