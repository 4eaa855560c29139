#pragma once
// Pilot radio calls: a kill call, a death call, in the player's language, queued
// so that calls never overlap. Calls cycle through their list from a random
// starting point, so two kills in a row never sound the same.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/audio/AudioClip.h"

#include <deque>
#include <vector>

namespace engine {
class AudioSource;
} // namespace engine

enum class RADIO_COMMAND { Kill = 0, Death = 1 };

/// The radio calls of one language.
struct LangRadioClips {
    std::vector<engine::AudioClipPtr> RadioKill;
    std::vector<engine::AudioClipPtr> RadioDeath;
};

class RadioManager : public engine::Component {
public:
    static inline RadioManager* Me = nullptr;

    // ---- scene values ----
    float RadioVolume = 0.75f;
    /// Persian calls; empty lists are filled with the game's made calls in Awake.
    LangRadioClips FaRadioClips;
    /// Calls for every other language; filled like FaRadioClips.
    LangRadioClips EnRadioClip;
    /// The radio channel (made in Awake when unset).
    engine::Handle<engine::AudioSource> RadioSource;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    /// Queues the next call of the command's list (the death booking calls it).
    static void AddRadioSound(RADIO_COMMAND command);
    /// The same on this radio.
    void Add(RADIO_COMMAND command);

    /// Calls waiting to be played.
    size_t QueuedCount() const { return m_queue.size(); }
    /// The running counter: the next call is the one after it.
    int Counter() const { return m_counter; }

private:
    std::deque<engine::AudioClipPtr> m_queue;
    int m_counter = 0;
    // Which call comes first is a matter of taste, never of the fight: a stream of its own.
    engine::RandomSource m_random;
};
