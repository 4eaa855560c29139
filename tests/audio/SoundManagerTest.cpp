// The mission music's dogfight fade: a close fight brings the dogfight track up
// for ten seconds after it ends, and the music switched off keeps both silent.
#include "audio/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/common/SceneFixture.h"

namespace {

class SoundManagerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Audio::Reset();
        SoundManager::InStrike = [] { return true; };
        // The hook reads measure through this on each call, so a test steers the fight by
        // assigning to the member between steps.
        SoundManager::DogfightMeasure = [this] { return measure; };
        SoundManager::LevelMusicClip = testing_support::DcClip(0.1f, 48000);
        auto* go = engine::GameObject::Create("SoundManager");
        sound = go->AddComponent<SoundManager>();
        sound->HangarMusicClip = testing_support::DcClip(0.2f, 48000);
        sound->DFCMusicClip = testing_support::DcClip(0.3f, 48000);
        StepFrames(1);
        sound->PlayMissionMusic();
    }
    void TearDown() override {
        // The hooks are static and one of them captures this fixture, so they are cleared before
        // it is destroyed.
        SoundManager::InStrike = nullptr;
        SoundManager::DogfightMeasure = nullptr;
        SoundManager::LevelMusicClip = nullptr;
        SceneFixture::TearDown();
        engine::Audio::Reset();
    }

    float Background() const { return sound->BackgroundMusic->volume; }
    float Dogfight() const { return sound->DFCMusic->volume; }

    float measure = 0;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, AOneSecondCloseFightKeepsTheDogfightTrackUpForTenSeconds) {
    const float top = sound->BackgroundMusicMaxVolume;
    measure = 0.9f;
    StepSeconds(1.0);
    measure = 0.5f; // a fight measure of 0.8 or less is no close fight
    // The clock now stands at 10.8 s, 0.2 s before the ten seconds after the fight run out. The
    // 0.4 s step below crosses that point to 11.2 s, where the fade back has only just begun.
    StepSeconds(9.8);
    EXPECT_GT(Dogfight(), top * 0.99f);
    EXPECT_LT(Background(), top * 0.01f);
    const float peak = Dogfight();
    StepSeconds(0.4);
    EXPECT_LT(Dogfight(), peak) << "the fade back starts ten seconds after the fight";
    StepSeconds(6.0);
    EXPECT_LT(Dogfight(), top * 0.01f);
    EXPECT_GT(Background(), top * 0.99f);
}

TEST_F(SoundManagerTest, MusicSwitchedOffDrivesBothChannelsToSilence) {
    struct Case {
        float measure;
    };
    // One case keeps the close fight going and the other ends it, so silence must come whichever
    // track the fade favours. The 12 s outlast the ten-second hold.
    for (const Case c : {Case{1.0f}, Case{0.0f}}) {
        // The case before left the maximum at zero, so it is raised again to make both channels
        // audible first.
        sound->BackgroundMusicMaxVolume = 0.75f;
        sound->PlayMissionMusic();
        measure = 1.0f;
        StepSeconds(3.0); // both channels partly up
        measure = c.measure;
        sound->BackgroundMusicMaxVolume = 0.0f;
        StepSeconds(12.0);
        EXPECT_LT(Background(), 1e-3f) << c.measure;
        EXPECT_LT(Dogfight(), 1e-3f) << c.measure;
    }
}

TEST_F(SoundManagerTest, OutsideARunningMissionTheVolumesStayWhereTheyWere) {
    measure = 1.0f;
    StepSeconds(2.0);
    const float bg = Background(), dfc = Dogfight();
    // Only the mission hook changes while measure stays at 1. Volumes caught partway through the
    // fade would keep moving if the fade still ran, so equal values show that it is frozen, not
    // reset.
    SoundManager::InStrike = [] { return false; };
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Background(), bg);
    EXPECT_FLOAT_EQ(Dogfight(), dfc);
}

} // namespace
