#pragma once
// The recipes behind every sound name: effects, interface sounds, radio calls
// and music. Each takes nothing and gives the same samples every time.
#include "content/sounds/Dsp.h"

namespace soundgen {

/// Sample rate of effects, interface sounds and radio calls (mono).
constexpr int kEffectRate = 22050;
/// Sample rate of music and jingles (stereo).
constexpr int kMusicRate = 22050;

// Effects (mono, kEffectRate).
Mono EngineDrone();
Mono JetWhine();
Mono PropellerDrone();
Mono Afterburner();
Mono GunShot();
Mono GunBurst();
Mono GunLoop();
Mono GunReload();
Mono MissileLaunch();
Mono RocketMotor();
Mono BombRelease();
Mono ReleaseClick();
Mono LockBeep();
Mono LockTone();
Mono MissileWarning();
Mono Explosion(int size); // 0 small, 1 medium, 2 big
Mono BulletHit();
Mono GlassHit();
Mono Flare();

// Interface sounds (mono, kEffectRate).
Mono UiClick();
Mono UiBack();
Mono UiSelect();
Mono UiToggle();
Mono UiPurchase();
Mono UiError();
Mono UiPopup();
Mono WheelTick();
Mono NextWave();
Mono KillReward();
Mono RankUp();
Mono Intro();

// Radio calls (mono, kEffectRate): pilot chatter through a band-limited, overdriven channel.
enum class RadioLang { En, Fa };
enum class RadioCall { Kill, Death };
Mono RadioChatter(RadioLang lang, RadioCall call, int variant);

// Music (stereo, kMusicRate). Tracks loop seamlessly; jingles end with their tail.
Stereo HangarTheme();
Stereo LevelMusic(int level); // 1..5 and 15
Stereo DogfightTrack();
Stereo JingleVictory();
Stereo JingleDefeat();
Stereo JingleToHangar();

} // namespace soundgen
