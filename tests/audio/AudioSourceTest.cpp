/*
 * Tests the sound component from the scene's side: fields set on a source, such as volume, pitch
 * and position, are passed on to a shared mixer as frames are stepped. Tests about timing step
 * frames, each worth 1/60 s, and read isPlaying and time. Tests about what is heard create a
 * PulledAudio, step a frame to pass changed fields on, then pull a block and compare its samples.
 * The audio state is static, so the fixture resets it before and after each test.
 */
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "platform/audio/PulledAudio.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/common/SceneFixture.h"

#include <algorithm>

using namespace engine;
using namespace testing_support;

namespace {

class AudioSourceTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Audio::Reset();
    }
    void TearDown() override {
        // The scene side ends first, while the audio state its sources play through is still
        // there.
        SceneFixture::TearDown();
        Audio::Reset();
    }

    // Clip and loop are set after the component is added, so a test that needs them in place when
    // the source wakes builds its object inside a batch instead.
    AudioSource* MakeSource(const char* name, AudioClipPtr clip, bool loop = false) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }

    bool Logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

} // namespace

TEST_F(AudioSourceTest, HeadlessPlaybackMovesOnWithTheFrames) {
    AudioSource* s = MakeSource("engine", DcClip(0.5f, 48000)); // one second
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "playing from the moment Play returns";
    StepFrames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    // That makes 61 frames, or 1.017 s, just past the one-second clip; an ended source reads time
    // 0 again.
    StepFrames(31);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchTwoEndsInHalfTheTime) {
    AudioSource* s = MakeSource("fast", DcClip(0.5f, 48000));
    s->pitch = 2.0f;
    s->Play();
    // 29 frames at pitch 2 reach 0.967 s of the one-second clip, and two more reach 1.033 s.
    StepFrames(29);
    EXPECT_TRUE(s->isPlaying());
    StepFrames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesWhilePlayingTakeEffect) {
    AudioSource* s = MakeSource("engine", DcClip(0.5f, 48000), true);
    s->Play();
    StepFrames(6); // 0.1 s
    s->pitch = 0.5f;
    StepFrames(12); // passed on at each frame's start, before the mixer moves on
    // The expected time is 0.1 + 0.1 = 0.2 s. A pitch passed on one frame late would give about
    // 0.208 s, outside the tolerance.
    EXPECT_NEAR(s->time(), 0.1f + 12 * 0.5f / 60.0f, 1e-3f);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    AudioSource* s = MakeSource("gun", DcClip(0.5f, 4800), true); // 0.1 s
    s->Play();
    // One second is ten passes through the clip, yet the time read has to stay within one pass.
    StepFrames(60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.1f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AudioRunsOnRealTimeWhilePaused) {
    AudioSource* s = MakeSource("music", DcClip(0.5f, 48000));
    s->Play();
    // With game time stopped, the 30 frames still move the sound by half a second.
    Time::timeScale = 0.0f;
    StepFrames(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, PlayAgainRestarts) {
    AudioSource* s = MakeSource("x", DcClip(0.5f, 48000));
    s->Play();
    StepFrames(30);
    s->Play();
    // The time is 0 as soon as Play returns, before any frame has been stepped.
    EXPECT_EQ(s->time(), 0.0f);
    StepFrames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
    platform::PulledAudio out;
    // One-shots bring their own clip, so a source without one can still play them.
    AudioSource* s = MakeSource("fx", nullptr);
    auto clip = DcClip(0.25f, 4800);
    s->PlayOneShot(clip);
    s->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    auto b = out.Pull(100);
    EXPECT_FLOAT_EQ(L(b, 50), 0.25f + 0.125f);
    // 4900 frames pulled in all outlast both 4800-frame one-shots.
    out.Pull(4800);
    StepFrames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsClipAndOneShots) {
    platform::PulledAudio out;
    // The clip loops and the one-shot lasts a second, so neither can fall silent by itself within
    // the frames pulled.
    AudioSource* s = MakeSource("fx", DcClip(0.5f, 48000), true);
    s->Play();
    s->PlayOneShot(DcClip(0.25f, 48000));
    out.Pull(100);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    auto b = out.Pull(200);
    EXPECT_EQ(L(b, 199), 0.0f);
}

TEST_F(AudioSourceTest, VolumeAndPanReachTheMix) {
    platform::PulledAudio out;
    AudioSource* s = MakeSource("x", DcClip(1.0f, 48000), true);
    s->volume = 0.5f;
    s->panStereo = 0.5f;
    s->Play();
    auto b = out.Pull(10);
    // Panning right lowers only the left channel: 0.5 * (1 - 0.5) = 0.25, while the right keeps
    // 0.5.
    EXPECT_FLOAT_EQ(L(b, 5), 0.25f);
    EXPECT_FLOAT_EQ(R(b, 5), 0.5f);
    s->volume = 2.0f; // clamped to 1
    s->panStereo = 0.0f;
    StepFrames(1);
    // A change of level glides in, so the checks after a change look at the end of a longer block.
    b = out.Pull(200);
    EXPECT_FLOAT_EQ(L(b, 199), 1.0f);
    EXPECT_FLOAT_EQ(R(b, 199), 1.0f);
    s->mute = true;
    StepFrames(1);
    b = out.Pull(200);
    EXPECT_EQ(L(b, 199), 0.0f);
}

TEST_F(AudioSourceTest, InterfaceSoundsFollowTheInterfaceVolume) {
    platform::PulledAudio out;
    EXPECT_EQ(Audio::interfaceVolume(), 0.5f) << "GUIVolume starts at 0.5";
    AudioSource* s = MakeSource("button", DcClip(0.5f, 4800));
    s->group = AudioGroup::Interface;
    s->Play();
    // This sound needs no source and follows the same volume: 0.25 * 0.5 = 0.125 is added to the
    // button's 0.25.
    Audio::PlayInterfaceSound(DcClip(0.25f, 4800));
    auto b = out.Pull(10);
    EXPECT_FLOAT_EQ(L(b, 5), 0.25f + 0.125f);
    Audio::SetInterfaceVolume(1.0f);
    AudioListener::SetVolume(0.5f); // the master volume
    EXPECT_EQ(Audio::masterVolume(), 0.5f);
    b = out.Pull(200);
    EXPECT_FLOAT_EQ(L(b, 199), (0.5f + 0.25f) * 0.5f);
}

TEST_F(AudioSourceTest, DistanceAndSideFromTheListener) {
    platform::PulledAudio out;
    GameObject* ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource("jet", DcClip(1.0f, 48000), true);
    s->spatialBlend = 1.0f;
    s->minDistance = 1.0f;
    s->transform()->SetPosition(Vector3(10, 0, 0)); // ten metres to the right
    s->Play();
    auto b = out.Pull(10);
    // With a minimum distance of 1, ten metres give a gain of 1 / 10. The ear turned away gets 0.3
    // of that, 0.03.
    EXPECT_NEAR(R(b, 5), 0.1f, 1e-6f);
    EXPECT_NEAR(L(b, 5), 0.1f * 0.3f, 1e-6f);

    // Turned round, the listener hears it on the left.
    ears->transform()->SetEulerAngles(Vector3(0, 180, 0));
    StepFrames(1);
    b = out.Pull(200);
    EXPECT_NEAR(L(b, 199), 0.1f, 1e-5f);
    EXPECT_NEAR(R(b, 199), 0.03f, 1e-5f);

    // Linear rolloff reaches silence at the maximum distance.
    s->rolloffMode = AudioRolloffMode::Linear;
    // The source still sits exactly ten metres away, so it is right at the limit where the gain is
    // 0.
    s->maxDistance = 10.0f;
    StepFrames(1);
    b = out.Pull(200);
    EXPECT_EQ(L(b, 199), 0.0f);
    EXPECT_EQ(R(b, 199), 0.0f);
}

TEST_F(AudioSourceTest, ReparentedListenerHearsFromItsNewPlace) {
    platform::PulledAudio out;
    GameObject* hangar = GameObject::Create("hangar");
    GameObject* camera = GameObject::Create("camera");
    camera->transform()->SetPosition(Vector3(0, 0, 100));
    GameObject* ears = GameObject::Create("listener", hangar);
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource("engine", DcClip(1.0f, 48000), true);
    s->spatialBlend = 1.0f;
    s->transform()->SetPosition(Vector3(0, 0, 95)); // near the camera, far from the hangar
    s->Play();
    auto b = out.Pull(10);
    // The listener starts with its parent at the origin, 95 metres from the source.
    EXPECT_NEAR(L(b, 5), 1.0f / 95.0f, 1e-5f);

    // The listener moves under the camera with zero local pose.
    ears->transform()->SetParent(camera->transform(), false);
    ears->transform()->SetLocalPosition(Vector3(0, 0, 0));
    StepFrames(1);
    b = out.Pull(200);
    // From z = 100 to z = 95 is 5 metres; a place remembered from before the move would still give
    // 1 / 95.
    EXPECT_NEAR(L(b, 199), 1.0f / 5.0f, 1e-5f);
    EXPECT_NEAR(R(b, 199), 1.0f / 5.0f, 1e-5f) << "straight ahead: no pan";
}

TEST_F(AudioSourceTest, OneListenerIsHeard) {
    GameObject* a = GameObject::Create("a");
    auto* la = a->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::main(), la);
    GameObject* b = GameObject::Create("b");
    auto* lb = b->AddComponent<AudioListener>();
    // The listener added last takes over, and the earlier one returns when it is deactivated.
    EXPECT_EQ(AudioListener::main(), lb);
    EXPECT_TRUE(Logged("more than one audio listener"));
    b->SetActive(false);
    EXPECT_EQ(AudioListener::main(), la);
    Object::Destroy(a);
    // Destruction takes effect with the frame, so one is stepped before main is expected to be
    // null.
    StepFrames(1);
    EXPECT_EQ(AudioListener::main(), nullptr);
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndFallSilent) {
    AudioSource* s = MakeSource("x", DcClip(0.5f, 48000), true);
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Play on a disabled source starts nothing and leaves a log line.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Logged("cannot play a disabled audio source"));
    s->SetEnabled(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Deactivating the object silences its source just as disabling the component does.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    AudioSource* s = nullptr;
    {
        // The batch holds back waking until its scope ends, so the clip and playOnAwake can be set
        // after AddComponent and still count.
        World::Batch batch;
        GameObject* go = GameObject::Create("ambience");
        s = go->AddComponent<AudioSource>();
        s->clip = DcClip(0.5f, 48000);
        s->playOnAwake = true;
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, AddedAtRunTimeInsideAnUpdate) {
    // Adds and starts a source from within a running Update, once only, because later calls find
    // it already made.
    struct Adder : Component {
        AudioSource* made = nullptr;
        void Update() override {
            if (made) return;
            made = gameObject()->AddComponent<AudioSource>();
            made->clip = DcClip(0.5f, 48000);
            made->Play();
        }
    };
    GameObject* go = GameObject::Create("unit");
    auto* adder = go->AddComponent<Adder>();
    StepFrames(1);
    ASSERT_NE(adder->made, nullptr);
    EXPECT_TRUE(adder->made->isPlaying());
    StepFrames(6);
    // Six frames are counted, not seven: the mixer moves on at a frame's start, before Update
    // runs, so the frame that called Play adds no time.
    EXPECT_NEAR(adder->made->time(), 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, DestroyedObjectsStopTheirSounds) {
    platform::PulledAudio out;
    // A looping voice never ends by itself, so the silence and the zero count below come from
    // destroying its object.
    AudioSource* s = MakeSource("missile", DcClip(0.5f, 48000), true);
    s->Play();
    out.Pull(100);
    Object::Destroy(s->gameObject());
    StepFrames(1);
    auto b = out.Pull(200);
    EXPECT_EQ(L(b, 199), 0.0f);
    Audio::Mixer().Collect();
    EXPECT_EQ(Audio::Mixer().liveVoices(), 0);
}

TEST_F(AudioSourceTest, InstantiateCopiesSettingsNotPlayback) {
    GameObject* tmpl = GameObject::CreateTemplate("explosion");
    auto* src = tmpl->AddComponent<AudioSource>();
    src->clip = DcClip(0.5f, 48000);
    src->volume = 0.3f;
    src->spatialBlend = 1.0f;
    GameObject* a = Instantiate(tmpl);
    auto* sa = a->GetComponent<AudioSource>();
    sa->Play();
    // The copy is taken from an object that is sounding: it gets the fields and shares the same
    // clip, but starts with no voice of its own.
    GameObject* b = Instantiate(a);
    auto* sb = b->GetComponent<AudioSource>();
    EXPECT_TRUE(sa->isPlaying());
    EXPECT_FALSE(sb->isPlaying());
    EXPECT_EQ(sb->volume, 0.3f);
    EXPECT_EQ(sb->clip, src->clip);
}

TEST_F(AudioSourceTest, PauseHoldsTheTime) {
    AudioSource* s = MakeSource("x", DcClip(0.5f, 48000));
    s->Play();
    StepFrames(12);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    const float held = s->time();
    StepFrames(30);
    // Compared exactly, since a paused source must not drift at all over the 30 frames.
    EXPECT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    StepFrames(6);
    EXPECT_NEAR(s->time(), held + 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, SetTimeStartsPartWay) {
    AudioSource* s = MakeSource("x", DcClip(0.5f, 48000));
    // Set before Play, the time becomes the starting place: 0.75 s plus six frames gives 0.85 s.
    s->SetTime(0.75f);
    s->Play();
    StepFrames(6);
    EXPECT_NEAR(s->time(), 0.85f, 1e-3f);
    // On a playing source the same call moves the sound, and the next frame adds its 1/60 s from
    // there.
    s->SetTime(0.25f);
    StepFrames(1);
    EXPECT_NEAR(s->time(), 0.25f + 1.0f / 60.0f, 1e-3f);
}
