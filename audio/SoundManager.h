#pragma once
// The music: the hangar theme, the level's music with a dogfight track that
// fades in during close fights, and a jingle for the mission result. It also
// carries the one sound listener, which moves between the hangar and the
// player's camera.
#include "core/EndReason.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

#include <functional>
#include <string>

namespace engine {
class AudioListener;
class AudioSource;
class GameObject;
} // namespace engine

class SoundManager : public engine::Component {
public:
    static inline SoundManager* Me = nullptr;

    engine::AudioClipPtr HangarMusicClip;
    engine::AudioClipPtr DFCMusicClip;
    engine::AudioClipPtr clipVictory;
    engine::AudioClipPtr clipDefeat;
    engine::AudioClipPtr clipToHangar;
    engine::Handle<engine::AudioListener> Listener;
    engine::Handle<engine::AudioSource> BackgroundMusic;
    engine::Handle<engine::AudioSource> DFCMusic;
    /// The music volume of the settings (the music toggle sets it to its maximum or to 0).
    float BackgroundMusicMaxVolume = 0.75f;

    /// The level's music clip (the level sets it when it loads).
    static inline engine::AudioClipPtr LevelMusicClip;
    /// The player's close-fight measure, 0..1 (the player's camera provides it).
    static inline std::function<float()> DogfightMeasure;
    /// Whether a mission is running (the game mode is Strike).
    static inline std::function<bool()> InStrike;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Moves the listener under `parent` with zero local pose and unit scale.
    void SetListenerParent(engine::GameObject* parent);
    void PlayHangarMusic();
    void PlayMissionMusic();
    void PlayMissionFinsihMusic(END_REASON endReason);

    float dogfightTimer() const { return m_dogfightTimer; }

private:
    float m_dogfightTimer = 0.0f;
};
