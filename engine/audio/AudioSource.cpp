/*
 * Turns a component's public fields and its position relative to the listener into mixer voices.
 * Play keeps one main voice and PlayOneShot adds to a list, both storing the settings last sent
 * beside the voice id. Sync works the settings out again, sends a Change only where they differ
 * and drops ids whose voices have ended. Pausing takes that same path, while the enable and
 * disable hooks tie playback to registration with Audio.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far a sound fully to one side pans: a little stays in the other ear, as in a headset.
constexpr float kPanSpread = 0.7f;

// Linear falls evenly between the two distances, while the other mode divides: with distances 1
// and 5, a sound 3 away gets 0.5 or 1/3, and beyond 5 it gets 0 or a lasting 0.2.
float Attenuation(const AudioSource& s, float distance) {
    const float minD = std::max(s.minDistance, 1e-4f);
    const float maxD = std::max(s.maxDistance, minD);
    if (s.rolloffMode == AudioRolloffMode::Linear) {
        // Equal distances would divide by zero below, so the fade becomes a hard edge.
        if (maxD <= minD) return distance <= minD ? 1.0f : 0.0f;
        return std::clamp((maxD - distance) / (maxD - minD), 0.0f, 1.0f);
    }
    return minD / std::clamp(distance, minD, maxD);
}
} // namespace

VoiceSettings AudioSource::CurrentSettings(float volumeScale) const {
    VoiceSettings s;
    // A NaN volume would pass through clamp and never compare equal, making Sync resend on each
    // call. The scale applies after the clamp, so a one-shot can go above 1.
    s.volume = mute ? 0.0f : std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f) * volumeScale;
    s.pitch = pitch;
    s.loop = loop;
    s.group = group;
    s.paused = m_run.paused;
    float gain = 1.0f;
    float pan = std::isfinite(panStereo) ? panStereo : 0.0f;
    const float blend = std::clamp(std::isfinite(spatialBlend) ? spatialBlend : 0.0f, 0.0f, 1.0f);
    const AudioListener* listener = AudioListener::main();
    if (blend > 0.0f && listener && gameObject()) {
        const Vector3 offset = transform()->position() - listener->transform()->position();
        const float distance = offset.magnitude();
        // Blend moves the gain from 1 towards the attenuation: 0.2 at blend 0.5 gives 0.6.
        gain = 1.0f + (Attenuation(*this, distance) - 1.0f) * blend;
        // At almost no distance there is no usable direction, so only panStereo counts.
        if (distance > 1e-4f) {
            const Vector3 local = listener->transform()->InverseTransformDirection(offset / distance);
            pan += blend * kPanSpread * local.x;
        }
    }
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far ear: pan 0.7 gives 0.3 left and 1 right, times the distance
    // gain.
    s.gainLeft = gain * std::min(1.0f, 1.0f - pan);
    s.gainRight = gain * std::min(1.0f, 1.0f + pan);
    return s;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        if (!m_run.warnedDisabled) Log::Warning("Audio: cannot play a disabled audio source on " + (gameObject() ? gameObject()->name : name));
        m_run.warnedDisabled = true;
        return;
    }
    AudioMixer& mixer = Audio::Mixer();
    mixer.Stop(m_run.main);
    m_run.main = {};
    // Cleared before CurrentSettings reads it, or the new voice would start paused.
    m_run.paused = false;
    if (!clip) return;
    m_run.sent = CurrentSettings();
    m_run.main = mixer.Play(clip, m_run.sent, m_run.startTime);
    // A start set by SetTime serves one Play; the next begins at 0.
    m_run.startTime = 0.0f;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        if (!m_run.warnedDisabled) Log::Warning("Audio: cannot play a disabled audio source on " + (gameObject() ? gameObject()->name : name));
        m_run.warnedDisabled = true;
        return;
    }
    OneShot shot;
    shot.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    shot.sent = CurrentSettings(shot.volumeScale);
    shot.sent.loop = false;
    shot.sent.paused = false;
    shot.voice = Audio::Mixer().Play(std::move(oneShot), shot.sent);
    if (shot.voice.valid()) m_run.oneShots.push_back(shot);
}

void AudioSource::Stop() {
    AudioMixer& mixer = Audio::Mixer();
    mixer.Stop(m_run.main);
    m_run.main = {};
    for (const OneShot& shot : m_run.oneShots) mixer.Stop(shot.voice);
    m_run.oneShots.clear();
    m_run.paused = false;
}

void AudioSource::Pause() {
    if (m_run.paused) return;
    m_run.paused = true;
    Sync();
}

void AudioSource::UnPause() {
    if (!m_run.paused) return;
    m_run.paused = false;
    Sync();
}

bool AudioSource::isPlaying() const {
    const AudioMixer& mixer = Audio::Mixer();
    if (mixer.IsPlaying(m_run.main)) return true;
    for (const OneShot& shot : m_run.oneShots)
        if (mixer.IsPlaying(shot.voice)) return true;
    return false;
}

float AudioSource::time() const {
    const AudioMixer& mixer = Audio::Mixer();
    // IsLive also counts paused voices, so the position stays readable during a pause. Otherwise
    // the result is the start waiting for the next Play.
    if (mixer.IsLive(m_run.main)) return static_cast<float>(mixer.Time(m_run.main));
    return m_run.startTime;
}

void AudioSource::SetTime(float seconds) {
    const float t = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    AudioMixer& mixer = Audio::Mixer();
    if (mixer.IsLive(m_run.main)) mixer.Seek(m_run.main, t);
    else m_run.startTime = t;
}

void AudioSource::Sync() {
    AudioMixer& mixer = Audio::Mixer();
    if (m_run.main.valid()) {
        if (!mixer.IsLive(m_run.main)) {
            m_run.main = {};
        } else {
            const VoiceSettings now = CurrentSettings();
            if (!(now == m_run.sent)) {
                mixer.Change(m_run.main, now);
                m_run.sent = now;
            }
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_run.oneShots.size(); ++i) {
        OneShot& shot = m_run.oneShots[i];
        if (!mixer.IsLive(shot.voice)) continue;
        VoiceSettings now = CurrentSettings(shot.volumeScale);
        // CurrentSettings copies the source's loop flag, which would keep a one-shot from ending.
        now.loop = false;
        if (!(now == shot.sent)) {
            mixer.Change(shot.voice, now);
            shot.sent = now;
        }
        // Compacts in place: kept never passes i, so no unread entry is overwritten. If the second
        // of three has ended, the third moves to index 1.
        m_run.oneShots[kept++] = shot;
    }
    m_run.oneShots.resize(kept);
}

void AudioSource::OnEnable() {
    Audio::Register(this);
    m_run.registered = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled or deactivated source falls silent, as the sound belongs to the object.
    Stop();
    Audio::Unregister(this);
    m_run.registered = false;
}

void AudioSource::OnDestroy() {
    Stop();
    Audio::Unregister(this);
    m_run.registered = false;
}

AudioSource::~AudioSource() {
    // Covers destruction without OnDisable or OnDestroy, which both clear the flag.
    if (m_run.registered) {
        Stop();
        Audio::Unregister(this);
    }
}

} // namespace engine
