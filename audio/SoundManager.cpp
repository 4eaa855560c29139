/*
 * Drives two music channels and places the sound listener. Awake fills in clips and makes a
 * listener when none is set, Start creates the channels, and the Play methods, which return early
 * without a background channel, load and switch them. During a mission both channels run together
 * and Update only shifts their volumes, steered by the DogfightMeasure and InStrike callbacks.
 */
#include "audio/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace {
engine::AudioClipPtr ClipOrNull(engine::AudioClipPtr given, const char* name) {
    return given ? given : engine::AudioClips::Get(name);
}
} // namespace

void SoundManager::Awake() {
    Me = this;
    HangarMusicClip = ClipOrNull(HangarMusicClip, "music_hangar");
    DFCMusicClip = ClipOrNull(DFCMusicClip, "music_dogfight");
    clipVictory = ClipOrNull(clipVictory, "jingle_victory");
    clipDefeat = ClipOrNull(clipDefeat, "jingle_defeat");
    clipToHangar = ClipOrNull(clipToHangar, "jingle_tohangar");
    if (!Listener) {
        engine::GameObject* l = engine::GameObject::Create("Listener", gameObject());
        Listener = l->AddComponent<engine::AudioListener>();
    }
}

void SoundManager::OnDestroy() {
    if (Me == this) Me = nullptr;
}

void SoundManager::Start() {
    // Two music channels for the whole run: both loop, both start stopped.
    auto* bg = gameObject()->AddComponent<engine::AudioSource>();
    bg->loop = true;
    bg->volume = 0.75f;
    bg->clip = HangarMusicClip;
    BackgroundMusic = bg;
    auto* dfc = gameObject()->AddComponent<engine::AudioSource>();
    dfc->loop = true;
    dfc->volume = 0.0f;
    dfc->clip = DFCMusicClip;
    DFCMusic = dfc;
    m_dogfightTimer = 0.0f;
}

void SoundManager::SetListenerParent(engine::GameObject* parent) {
    if (!Listener || !parent) return;
    engine::Transform* t = Listener->transform();
    t->SetParent(parent->transform(), false);
    t->SetLocalPosition(engine::Vector3());
    t->SetLocalRotation(engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3(1, 1, 1));
}

void SoundManager::PlayHangarMusic() {
    if (!BackgroundMusic) return;
    engine::Trace::Print("music", "hangar");
    // Coming back while the hangar theme is loaded leaves it as it is.
    if (BackgroundMusic->clip != HangarMusicClip) {
        BackgroundMusic->clip = HangarMusicClip;
        BackgroundMusic->volume = BackgroundMusicMaxVolume;
        BackgroundMusic->loop = true;
        BackgroundMusic->Play();
    }
    if (DFCMusic) DFCMusic->Stop();
}

void SoundManager::PlayMissionMusic() {
    if (!BackgroundMusic) return;
    engine::Trace::Print("music", "mission");
    BackgroundMusic->clip = LevelMusicClip;
    BackgroundMusic->volume = BackgroundMusicMaxVolume;
    BackgroundMusic->loop = true;
    BackgroundMusic->Play();
    if (DFCMusic) {
        // The dogfight track starts silent alongside the level music, so a fight only has to raise
        // its volume.
        DFCMusic->volume = 0.0f;
        DFCMusic->loop = true;
        DFCMusic->Play();
    }
    // A fight left over from the last mission must not open this one with the dogfight track.
    m_dogfightTimer = 0.0f;
}

void SoundManager::PlayMissionFinsihMusic(END_REASON endReason) {
    if (!BackgroundMusic) return;
    switch (endReason) {
    case END_REASON::Victory: BackgroundMusic->clip = clipVictory; break;
    case END_REASON::Defeat: BackgroundMusic->clip = clipDefeat; break;
    case END_REASON::ToHangar:
    case END_REASON::LostConnection: BackgroundMusic->clip = clipToHangar; break;
    }
    if (DFCMusic) DFCMusic->Stop();
    // A jingle plays once; the hangar and mission methods turn looping back on when they load
    // their clip.
    BackgroundMusic->loop = false;
    BackgroundMusic->volume = BackgroundMusicMaxVolume;
    BackgroundMusic->Play();
}

void SoundManager::Update() {
    // While InStrike is unset or false, both volumes and the timer stay untouched, so the fade
    // does not disturb a result jingle.
    if (!InStrike || !InStrike() || !BackgroundMusic || !DFCMusic) return;
    const float dt = engine::Time::deltaTime;
    // A measure above 0.8 restarts a ten-second hold, so short lulls do not flip the music back.
    if (DogfightMeasure && DogfightMeasure() > 0.8f) m_dogfightTimer = 10.0f;
    m_dogfightTimer -= dt;
    const bool fight = m_dogfightTimer > 0.0f;
    const float bgTarget = fight ? 0.0f : BackgroundMusicMaxVolume;
    const float dfcTarget = fight ? BackgroundMusicMaxVolume : 0.0f;
    // Each frame closes the share dt of the remaining gap: at dt 0.02 a volume of 0.75 heading for
    // 0 drops to 0.735, and after one second about 36% is left. While dt stays below 1 the volume
    // cannot pass its target.
    BackgroundMusic->volume += (bgTarget - BackgroundMusic->volume) * dt;
    DFCMusic->volume += (dfcTarget - DFCMusic->volume) * dt;
}
