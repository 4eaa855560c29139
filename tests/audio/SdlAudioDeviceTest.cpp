/*
 * Opens the SDL audio device on SDL's dummy driver, which needs no sound hardware, and checks what
 * its callbacks pull from the mixer. The callbacks run on their own clock, so the tests wait for a
 * number of them to pass before they look at the result. Sources are started and stopped on the
 * test's thread, and the frames the device keeps show when those changes have reached the output.
 * The device must be closed before the scene and the audio state are torn down.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/GameObject.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/common/SceneFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;
using namespace testing_support;

namespace {

class SdlAudioDeviceTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Audio::Reset();
    }
    void TearDown() override {
        // Closing first stops the callbacks from pulling on audio state that is about to be reset.
        // This also runs after a test that closed the device itself or never got it open.
        device.Close();
        SceneFixture::TearDown();
        Audio::Reset();
    }

    /// Waits (up to two seconds) until the device has served `count` more callbacks.
    bool WaitCallbacks(long long count) {
        // The target counts from the present total, so earlier callbacks do not satisfy the wait.
        // On a stalled device the deadline returns false, and the test fails instead of hanging.
        const long long target = device.callbacks() + count;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (device.callbacks() < target) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    platform::SdlAudioDevice device;
};

} // namespace

TEST_F(SdlAudioDeviceTest, DummyDriverOpensAndPullsTheMixer) {
    platform::SdlAudioOptions options;
    options.driver = "dummy";
    options.bufferFrames = 256;
    options.keepFrames = 1024;
    std::string error;
    ASSERT_TRUE(device.Open(options, &error)) << error;
    EXPECT_EQ(device.driverName(), "dummy");
    EXPECT_TRUE(Audio::deviceAttached());
    ASSERT_TRUE(WaitCallbacks(2));
    // Two callbacks of 256 frames each make at least 512.
    EXPECT_GE(device.framesDelivered(), 512);
    device.Close();
    EXPECT_FALSE(Audio::deviceAttached());
}

TEST_F(SdlAudioDeviceTest, SourcesAtVolumesAndPitchesReachTheDevicesBuffer) {
    platform::SdlAudioOptions options;
    options.driver = "dummy";
    options.bufferFrames = 256;
    options.keepFrames = 512;
    std::string error;
    ASSERT_TRUE(device.Open(options, &error)) << error;

    GameObject* go = GameObject::Create("sources");
    auto* drone = go->AddComponent<AudioSource>();
    drone->clip = DcClip(0.5f, 48000 * 30); // long enough not to wrap while the test looks at its time
    drone->loop = true;
    drone->volume = 0.5f; // 0.25
    auto* buzz = go->AddComponent<AudioSource>();
    buzz->clip = SquareClip(0.5f, 4, 48000); // eight frames a period
    buzz->loop = true;
    buzz->volume = 0.5f; // ±0.25
    buzz->pitch = 2.0f;  // four frames a period
    drone->Play();
    buzz->Play();
    EXPECT_TRUE(drone->isPlaying());
    // Two callbacks after the one that started them, the kept frames are all theirs.
    ASSERT_TRUE(WaitCallbacks(4));
    // The drone adds 0.25 and the buzz ±0.25, so each frame is exactly 0.5 or 0. These values are
    // exact in binary floating point, which is why the test can compare with ==.
    const auto kept = device.Delivered();
    ASSERT_EQ(kept.size(), 1024u);
    int high = 0, low = 0;
    for (size_t i = 0; i < 512; ++i) {
        ASSERT_EQ(L(kept, i), R(kept, i));
        if (L(kept, i) == 0.5f) {
            ++high;
        } else if (L(kept, i) == 0.0f) {
            ++low;
        } else {
            FAIL() << "frame " << i << " = " << L(kept, i);
        }
        if (i >= 4) {
            ASSERT_EQ(L(kept, i), L(kept, i - 4)) << "period of four frames at pitch 2";
        }
        // Half a period away the square wave has the opposite sign, so the mixed value must
        // differ. Together with the check above this fixes the pattern as two high, two low.
        if (i >= 2) {
            ASSERT_NE(L(kept, i), L(kept, i - 2));
        }
    }
    // 512 frames hold 128 whole periods with two high frames each, so the count is 256 at whatever
    // phase the kept block begins.
    EXPECT_EQ(high, 256);
    EXPECT_EQ(low, 256);

    // Time moves on with the device, and the frames do not move it further.
    const float before = drone->time();
    ASSERT_TRUE(WaitCallbacks(3));
    StepFrames(10, 1.0);
    const float after = drone->time();
    EXPECT_GT(after, before);
    EXPECT_LT(after, before + 5.0f) << "ten one-second frames did not add ten seconds";

    drone->Stop();
    buzz->Stop();
    // Three callbacks deliver 768 frames. Even if the first was already being mixed when the
    // sources stopped, the other two fill all 512 kept frames with silence.
    ASSERT_TRUE(WaitCallbacks(3));
    for (float v : device.Delivered()) ASSERT_EQ(v, 0.0f);
}

TEST_F(SdlAudioDeviceTest, UnknownDriverFailsAndTheGameGoesOnSilently) {
    platform::SdlAudioOptions options;
    options.driver = "no-such-driver";
    std::string error;
    EXPECT_FALSE(device.Open(options, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Audio::deviceAttached());
}
