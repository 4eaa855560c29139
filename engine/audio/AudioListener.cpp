/*
 * Tracks enabled listeners in one list whose last entry is heard: enabling moves a listener to the
 * end, and disabling or destroying it takes it out, so the one before it takes over.
 */
#include "engine/audio/AudioListener.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Enabled listeners in the order they were enabled; the last one is heard.
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*>* list = new std::vector<AudioListener*>;
    return *list;
}
void Remove(AudioListener* listener) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}
} // namespace

AudioListener* AudioListener::main() {
    const auto& list = Enabled();
    return list.empty() ? nullptr : list.back();
}

void AudioListener::SetVolume(float volume) { Audio::SetMasterVolume(volume); }

float AudioListener::volume() { return Audio::masterVolume(); }

void AudioListener::OnEnable() {
    // Removing first keeps a listener in the list once, even if it is enabled twice in a row.
    Remove(this);
    if (!Enabled().empty())
        Log::Warning("Audio: more than one audio listener is enabled; " + (gameObject() ? gameObject()->name : name) +
                     " is heard");
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { Remove(this); }

// Covers destruction without OnDisable, after which main() could return a dangling pointer.
AudioListener::~AudioListener() { Remove(this); }

} // namespace engine
