/*
 * Drives the mixer directly, with no scene or device, by pulling blocks of stereo frames and
 * comparing them with values worked out by hand. Commands such as Change, Stop and Seek are queued
 * by the caller and reach the sound when the next block is mixed, so the tests alternate commands
 * with pulls. Constant, square and ramp clips are used because their output follows from simple
 * arithmetic on the frame index. Ended voices give their slots back through Collect, or when Play
 * finds the mixer full.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/Log.h"

#include "tests/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace engine;
using namespace testing_support;

namespace {

// The buffer holds two floats per frame and starts at -99, which no mix can produce as output is
// held within 1 either way, so a frame left unwritten shows up in the comparisons.
std::vector<float> Pull(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, -99.0f);
    m.Mix(out.data(), frames);
    return out;
}

VoiceSettings Settings(float volume = 1.0f, float pitch = 1.0f, bool loop = false) {
    VoiceSettings s;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    return s;
}

} // namespace

TEST(AudioMixerTest, SilentWithNothingPlaying) {
    AudioMixer m;
    const auto b = Pull(m, 1000);
    for (float v : b) EXPECT_EQ(v, 0.0f);
    // The count is in frames, not samples, and runs on even when no voice sounds.
    EXPECT_EQ(m.framesMixed(), 1000u);
}

TEST(AudioMixerTest, DcAtVolumeIsExactOnBothChannelsThenSilence) {
    AudioMixer m;
    const VoiceId v = m.Play(DcClip(0.5f, 300), Settings(0.5f));
    ASSERT_TRUE(v.valid());
    EXPECT_TRUE(m.IsPlaying(v));
    const auto b = Pull(m, 400);
    for (size_t i = 0; i < 300; ++i) {
        // A new voice starts at its full gain with no fade-in, so frame 0 is already 0.5 * 0.5 =
        // 0.25.
        ASSERT_EQ(L(b, i), 0.25f) << i;
        ASSERT_EQ(R(b, i), 0.25f) << i;
    }
    for (size_t i = 300; i < 400; ++i) ASSERT_EQ(L(b, i), 0.0f) << i;
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixerTest, SquareIsCopiedSampleForSample) {
    AudioMixer m;
    auto clip = SquareClip(0.8f, 4, 64);
    m.Play(clip, Settings(1.0f));
    const auto b = Pull(m, 64);
    for (size_t i = 0; i < 64; ++i) ASSERT_EQ(L(b, i), clip->data()[i]) << i;
}

TEST(AudioMixerTest, SeveralSourcesAtVolumesAndPitchesSum) {
    AudioMixer m;
    // 0.25 DC at full volume, a ±0.4 square at half volume and pitch 2, and 0.1 DC at pitch 0.5.
    m.Play(DcClip(0.25f, 1000), Settings(1.0f));
    m.Play(SquareClip(0.4f, 4, 1000), Settings(0.5f, 2.0f));
    m.Play(DcClip(0.1f, 1000), Settings(1.0f, 0.5f));
    // At pitch 2 these 480 frames use 960 of the square's 1000, so no voice ends inside the block.
    const auto b = Pull(m, 480);
    for (size_t i = 0; i < 480; ++i) {
        // The square at pitch 2 takes every other frame: two high, two low.
        const float square = ((2 * i) / 4) % 2 == 0 ? 0.2f : -0.2f;
        // Frames 0 and 1 give 0.25 + 0.2 + 0.1 = 0.55, frames 2 and 3 give 0.25 - 0.2 + 0.1 =
        // 0.15. The half-pitch voice stays at 0.1 because interpolating between equal samples
        // changes nothing.
        const float expected = 0.25f + square + 0.1f;
        ASSERT_FLOAT_EQ(L(b, i), expected) << i;
        ASSERT_FLOAT_EQ(R(b, i), expected) << i;
    }
}

TEST(AudioMixerTest, PitchTwoHalvesTheDuration) {
    AudioMixer m;
    auto ramp = ShapeClip(480, [](int i) { return i / 480.0f; });
    const VoiceId v = m.Play(ramp, Settings(1.0f, 2.0f));
    const auto b = Pull(m, 480);
    // Steps of 2 land on whole clip frames, so the samples are compared exactly; 480 clip frames
    // are used up after 240 output frames.
    for (size_t i = 0; i < 240; ++i) ASSERT_EQ(L(b, i), ramp->data()[2 * i]) << i;
    for (size_t i = 240; i < 480; ++i) ASSERT_EQ(L(b, i), 0.0f) << i;
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(AudioMixerTest, HalfPitchInterpolatesBetweenFrames) {
    AudioMixer m;
    auto ramp = ShapeClip(100, [](int i) { return static_cast<float>(i) / 128.0f; });
    m.Play(ramp, Settings(1.0f, 0.5f));
    const auto b = Pull(m, 150);
    for (size_t i = 0; i < 150; ++i) {
        const size_t k = i / 2;
        // Output frame 5 reads position 2.5, midway between clip frames 2 and 3, so 2.5 / 128 is
        // expected. With 150 frames pulled, k + 1 reaches 75 at most and stays inside the
        // 100-frame clip.
        const float expected = i % 2 == 0 ? ramp->data()[k] : (ramp->data()[k] + ramp->data()[k + 1]) * 0.5f;
        ASSERT_FLOAT_EQ(L(b, i), expected) << i;
    }
}

TEST(AudioMixerTest, ClipsAtOtherRatesAreResampled) {
    AudioMixer m;
    // 24 kHz: every clip frame lasts two output frames.
    auto ramp = ShapeClip(50, [](int i) { return static_cast<float>(i) / 64.0f; }, 24000);
    const VoiceId v = m.Play(ramp, Settings());
    // The whole clip would last 100 output frames; stopping at 98 leaves the voice alive, so its
    // time can still be read.
    const auto b = Pull(m, 98);
    EXPECT_EQ(L(b, 0), ramp->data()[0]);
    EXPECT_FLOAT_EQ(L(b, 1), (ramp->data()[0] + ramp->data()[1]) * 0.5f);
    EXPECT_EQ(L(b, 40), ramp->data()[20]);
    // Time is in seconds of the clip at its own rate: 98 output frames move 49 clip frames.
    EXPECT_NEAR(m.Time(v), 49.0 / 24000.0, 1e-9);
}

TEST(AudioMixerTest, LoopWrapsToTheStart) {
    AudioMixer m;
    auto ramp = ShapeClip(100, [](int i) { return static_cast<float>(i) / 128.0f; });
    const VoiceId v = m.Play(ramp, Settings(1.0f, 1.0f, true));
    const auto b = Pull(m, 250);
    for (size_t i = 0; i < 250; ++i) ASSERT_EQ(L(b, i), ramp->data()[i % 100]) << i;
    EXPECT_TRUE(m.IsPlaying(v));
    // 250 frames are two full passes and 50 frames of a third; Time gives the place in the clip,
    // not the total played.
    EXPECT_NEAR(m.Time(v), 50.0 / 48000.0, 1e-12);
}

TEST(AudioMixerTest, LoopInterpolatesAcrossTheSeam) {
    AudioMixer m;
    auto clip = ShapeClip(4, [](int i) { return static_cast<float>(i) * 0.25f; }); // 0, .25, .5, .75
    // Frame 7 reads position 3.5, between 0.75 and the wrapped 0, and frame 8 reads position 4,
    // the clip's length, which is frame 0 again.
    m.Play(clip, Settings(1.0f, 0.5f, true));
    const auto b = Pull(m, 10);
    EXPECT_FLOAT_EQ(L(b, 7), 0.375f); // halfway from the last frame back to the first
    EXPECT_FLOAT_EQ(L(b, 8), 0.0f);
}

TEST(AudioMixerTest, OneShotsOverlap) {
    AudioMixer m;
    auto clip = DcClip(0.25f, 200);
    m.Play(clip, Settings());
    auto first = Pull(m, 100);
    m.Play(clip, Settings()); // starts at the next block, on top of the first
    auto second = Pull(m, 200);
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(L(first, i), 0.25f);
    // Both voices share one clip but keep their own positions: the first has 100 frames left here,
    // so the sum is 0.5 until it ends.
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(L(second, i), 0.5f) << i;
    for (size_t i = 100; i < 200; ++i) ASSERT_EQ(L(second, i), 0.25f) << i;
}

TEST(AudioMixerTest, StopFadesOutOverTheRampAndEnds) {
    AudioMixer m;
    // The clip is far longer than the frames pulled, so the silence below can only come from Stop.
    const VoiceId v = m.Play(DcClip(1.0f, 10000), Settings(0.5f));
    Pull(m, 100);
    m.Stop(v);
    EXPECT_FALSE(m.IsPlaying(v)) << "a stopped voice reads as stopped at once";
    const auto b = Pull(m, 200);
    for (int i = 0; i < AudioMixer::kRampFrames; ++i) {
        // The gain falls in a straight line from the 0.5 the voice had: frame 0 of the fade is
        // still 0.5, the middle of the ramp is 0.25.
        const float expected = 0.5f * (1.0f - static_cast<float>(i) / AudioMixer::kRampFrames);
        ASSERT_NEAR(L(b, static_cast<size_t>(i)), expected, 1e-5f) << i;
    }
    for (size_t i = AudioMixer::kRampFrames; i < 200; ++i) ASSERT_EQ(L(b, i), 0.0f) << i;
    // The voice ends on the mixing side; Collect then takes back its slot, so the count reads 0.
    m.Collect();
    EXPECT_EQ(m.liveVoices(), 0);
}

TEST(AudioMixerTest, StopBeforeTheFirstBlockIsSilent) {
    AudioMixer m;
    const VoiceId v = m.Play(DcClip(1.0f, 1000), Settings());
    // Start and stop arrive in the same block, so there is no sounding level to fade from and not
    // one sample may be heard.
    m.Stop(v);
    const auto b = Pull(m, 100);
    for (float s : b) ASSERT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, MasterAndInterfaceVolumes) {
    AudioMixer m;
    // Volumes set before the first block apply from frame 0 without a glide: 0.5 * 0.5 = 0.25 for
    // the plain voice, and halved again to 0.125 for the interface one.
    m.SetMasterVolume(0.5f);
    m.SetGroupVolume(AudioGroup::Interface, 0.5f);
    VoiceSettings ui = Settings(1.0f, 1.0f, true);
    ui.group = AudioGroup::Interface;
    m.Play(DcClip(0.5f, 1000), Settings(1.0f, 1.0f, true));
    m.Play(DcClip(0.5f, 1000), ui);
    auto b = Pull(m, 100);
    for (size_t i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(L(b, i), 0.25f + 0.125f) << i;

    // A change while they sound glides over the ramp, then holds.
    m.SetMasterVolume(1.0f);
    b = Pull(m, 200);
    // Frame 1 has to lie strictly between the old sum 0.375 and the new 0.75, which rules out both
    // a jump and a missed change.
    EXPECT_GT(L(b, 1), 0.375f);
    EXPECT_LT(L(b, 1), 0.75f);
    for (size_t i = AudioMixer::kRampFrames; i < 200; ++i) ASSERT_FLOAT_EQ(L(b, i), 0.5f + 0.25f) << i;
    m.SetGroupVolume(AudioGroup::Interface, 0.0f);
    b = Pull(m, 200);
    for (size_t i = AudioMixer::kRampFrames; i < 200; ++i) ASSERT_FLOAT_EQ(L(b, i), 0.5f) << i;
}

TEST(AudioMixerTest, PanGainsPerChannel) {
    AudioMixer m;
    VoiceSettings s = Settings();
    // These gains multiply the voice's level per channel: 0.8 * 0.25 = 0.2 on the left, 0.8 on the
    // right.
    s.gainLeft = 0.25f;
    s.gainRight = 1.0f;
    m.Play(DcClip(0.8f, 100), s);
    const auto b = Pull(m, 10);
    EXPECT_FLOAT_EQ(L(b, 3), 0.2f);
    EXPECT_FLOAT_EQ(R(b, 3), 0.8f);
}

TEST(AudioMixerTest, StereoClipsKeepTheirChannels) {
    AudioMixer m;
    std::vector<float> s;
    for (int i = 0; i < 50; ++i) {
        s.push_back(0.1f);
        s.push_back(-0.3f);
    }
    m.Play(AudioClip::Create("st", 2, 48000, s), Settings());
    const auto b = Pull(m, 50);
    for (size_t i = 0; i < 50; ++i) {
        ASSERT_EQ(L(b, i), 0.1f);
        ASSERT_EQ(R(b, i), -0.3f);
    }
}

TEST(AudioMixerTest, SumsClipAtFullScale) {
    AudioMixer m;
    for (int k = 0; k < 3; ++k) m.Play(DcClip(0.5f, 100), Settings());
    for (int k = 0; k < 3; ++k) m.Play(DcClip(-0.6f, 50), Settings());
    std::vector<int16_t> out(200);
    auto b = Pull(m, 100);
    // The limit applies to the finished sum. Holding the running total after each voice would cut
    // 1.5 to 1 and leave 1 - 1.8 = -0.8 here.
    EXPECT_NEAR(L(b, 0), -0.3f, 1e-6f); // 1.5 - 1.8
    EXPECT_EQ(L(b, 60), 1.0f);    // 1.5 held at the top
    EXPECT_EQ(R(b, 60), 1.0f);
    // The earlier voices lasted 100 and 50 frames and have all ended, so only these three sound,
    // for the first half of the block.
    for (int k = 0; k < 3; ++k) m.Play(DcClip(-0.6f, 50), Settings());
    m.Mix(out.data(), 100);
    // The bottom is -32767, the mirror of the top, because full scale is multiplied by 32767.
    EXPECT_EQ(out[0], -32767); // -1.8 held at the bottom
    EXPECT_EQ(out[199], 0);
}

TEST(AudioMixerTest, Int16OutputScalesFullRange) {
    AudioMixer m;
    m.Play(DcClip(0.5f, 10), Settings());
    std::vector<int16_t> out(20);
    m.Mix(out.data(), 10);
    // The product is 16383.5, a tie that rounds to the even neighbour 16384; cutting off the
    // fraction would give 16383.
    EXPECT_EQ(out[0], 16384); // lrint(0.5 * 32767)
    EXPECT_EQ(out[1], 16384);
}

TEST(AudioMixerTest, ChangesApplyOnTheNextBlock) {
    AudioMixer m;
    const VoiceId v = m.Play(SquareClip(0.5f, 2, 100000), Settings(1.0f, 1.0f, true));
    Pull(m, 100);
    m.Change(v, Settings(1.0f, 2.0f, true)); // pitch only: gains stay, so no ramp
    const auto b = Pull(m, 8);
    // Position 100 (high half of the period of 4) then every other frame: +, -, +, - ...
    EXPECT_EQ(L(b, 0), 0.5f);
    EXPECT_EQ(L(b, 1), -0.5f);
    EXPECT_EQ(L(b, 2), 0.5f);
    // Eight frames at pitch 2 add 16 clip frames to the first 100, so the new pitch held from the
    // block's first frame.
    EXPECT_NEAR(m.Time(v), (100 + 16) / 48000.0, 1e-12);
}

TEST(AudioMixerTest, SeekMovesThePosition) {
    AudioMixer m;
    auto ramp = ShapeClip(48000, [](int i) { return i / 48000.0f; });
    // The last argument is the start in seconds: 0.5 s at 48000 frames per second is frame 24000.
    const VoiceId v = m.Play(ramp, Settings(), 0.5);
    auto b = Pull(m, 1);
    EXPECT_EQ(L(b, 0), ramp->data()[24000]);
    m.Seek(v, 0.25);
    b = Pull(m, 1);
    EXPECT_EQ(L(b, 0), ramp->data()[12000]);
}

TEST(AudioMixerTest, PausedVoicesHoldTheirPlace) {
    AudioMixer m;
    VoiceSettings s = Settings(1.0f, 1.0f, true);
    const VoiceId v = m.Play(DcClip(0.5f, 1000), s);
    Pull(m, 100);
    s.paused = true;
    m.Change(v, s);
    // A paused voice does not count as playing but keeps its slot, so its id stays good for
    // resuming.
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_TRUE(m.IsLive(v));
    auto b = Pull(m, 100);
    // Only the block's last frame is compared, which leaves the earlier ones room for a glide.
    EXPECT_EQ(L(b, 99), 0.0f);
    // The time stays at exactly 100 frames: the block mixed under pause must not move the voice
    // on.
    EXPECT_NEAR(m.Time(v), 100 / 48000.0, 1e-12);
    s.paused = false;
    m.Change(v, s);
    b = Pull(m, 100);
    EXPECT_EQ(L(b, 99), 0.5f);
}

TEST(AudioMixerTest, AdvanceMovesVoicesAsMixingWould) {
    AudioMixer a, b;
    auto clip = DcClip(0.5f, 4800);
    // At pitch 1.5 the 4800 frames last 3200 output frames, so the voice survives three blocks of
    // 1000 and ends in the fourth.
    const VoiceId va = a.Play(clip, Settings(1.0f, 1.5f));
    const VoiceId vb = b.Play(clip, Settings(1.0f, 1.5f));
    std::vector<float> buf(2 * 1000);
    for (int k = 0; k < 3; ++k) {
        a.Mix(buf.data(), 1000);
        b.Advance(1000);
        EXPECT_EQ(a.Time(va), b.Time(vb));
        EXPECT_EQ(a.IsPlaying(va), b.IsPlaying(vb));
    }
    a.Mix(buf.data(), 1000);
    b.Advance(1000);
    EXPECT_FALSE(a.IsPlaying(va));
    EXPECT_FALSE(b.IsPlaying(vb));
}

TEST(AudioMixerTest, AdvancingAWholeDayKeepsLoopsInTheirClip) {
    AudioMixer m;
    VoiceSettings s = Settings(1.0f, AudioMixer::kMaxPitch, true);
    // Top pitch and a 192 kHz clip make for long steps through only 1000 frames, so the position
    // has to wrap a huge number of times and still end inside the clip.
    const VoiceId v = m.Play(DcClip(0.5f, 1000, 192000), s);
    // Half a day at 48000 frames per second is 2,073,600,000 frames, which fits a 32-bit int; a
    // whole day in one call would not.
    m.Advance(AudioMixer::kSampleRate * 3600 * 12); // half a day each
    m.Advance(AudioMixer::kSampleRate * 3600 * 12); // half a day each
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_LT(m.Time(v), 1000.0 / 192000.0);
}

TEST(AudioMixerTest, VoiceBudgetRefusesPastTheLimitAndRecovers) {
    Log::SetPrint(false);
    AudioMixer m;
    auto clip = DcClip(0.001f, 10);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_TRUE(m.Play(clip, Settings()).valid()) << i;
    // No block has been mixed yet, so no voice has ended and nothing can be collected; the refusal
    // is an invalid id.
    EXPECT_FALSE(m.Play(clip, Settings()).valid());
    Pull(m, 20); // all end
    EXPECT_TRUE(m.Play(clip, Settings()).valid()) << "a full mixer collects ended voices before refusing";
}

TEST(AudioMixerTest, StaleIdsDoNothing) {
    AudioMixer m;
    const VoiceId old = m.Play(DcClip(0.5f, 10), Settings());
    Pull(m, 20);
    m.Collect();
    const VoiceId now = m.Play(DcClip(0.25f, 1000), Settings());
    // The slot is reused, so the id must carry more than its number: otherwise the Stop and Change
    // below would silence the new voice.
    EXPECT_EQ(old.slot, now.slot);
    m.Stop(old);
    m.Change(old, Settings(0.0f));
    const auto b = Pull(m, 10);
    EXPECT_EQ(L(b, 9), 0.25f);
    EXPECT_FALSE(m.IsPlaying(old));
    EXPECT_TRUE(m.IsPlaying(now));
}

TEST(AudioMixerTest, CommandsBeyondTheRingWaitTheirTurn) {
    AudioMixer m;
    const VoiceId v = m.Play(DcClip(1.0f, 100000), Settings(1.0f, 1.0f, true));
    for (int i = 0; i < 20000; ++i) m.Change(v, Settings(static_cast<float>(i % 100) / 100.0f, 1.0f, true));
    // The loop's last change asked for 0.99, so ending at 0.25 shows that this one was neither
    // dropped nor overtaken.
    m.Change(v, Settings(0.25f, 1.0f, true));
    // Each block drains what fitted in the ring; each Collect sends more of the rest, in order.
    for (int round = 0; round < 4; ++round) {
        Pull(m, 10);
        m.Collect();
    }
    const auto b = Pull(m, 200);
    EXPECT_FLOAT_EQ(L(b, 199), 0.25f);
}

TEST(AudioMixerTest, StopAllSilencesEverything) {
    AudioMixer m;
    VoiceId ids[3];
    for (auto& id : ids) id = m.Play(DcClip(0.2f, 10000), Settings());
    Pull(m, 10);
    m.StopAll();
    // This is read before another block is mixed: as with Stop, the voices count as stopped at
    // once.
    for (auto& id : ids) EXPECT_FALSE(m.IsPlaying(id));
    const auto b = Pull(m, 100);
    EXPECT_EQ(L(b, 99), 0.0f);
}

TEST(AudioMixerTest, BadSettingsAreTamed) {
    AudioMixer m;
    VoiceSettings s;
    // A NaN volume has to become silence, since a single NaN would spoil the whole sum. The
    // negative pitch becomes 0.
    s.volume = std::nanf("");
    s.pitch = -3.0f;
    const VoiceId v = m.Play(DcClip(0.5f, 100), s);
    const auto b = Pull(m, 10);
    for (float x : b) EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(m.IsPlaying(v)) << "pitch 0 holds the voice where it is";
    // A null clip and one without frames are turned away with an invalid id and take up no voice.
    EXPECT_FALSE(m.Play(nullptr, VoiceSettings{}).valid());
    EXPECT_FALSE(m.Play(AudioClip::Create("empty", 1, 48000, {}), VoiceSettings{}).valid());
}

TEST(AudioMixerTest, MainThreadAndMixingThreadTogether) {
    // The mixing side pulls on its own thread while the main thread starts and
    // stops voices of clips it lets go of at once: each clip must live until the
    // mixer is done with it (the address sanitiser watches).
    Log::SetPrint(false); // a lagging mixing thread may fill every voice
    AudioMixer m;
    // Both threads use this flag, so it is atomic; the mixing thread looks at it between blocks.
    std::atomic<bool> done{false};
    std::thread mixer([&] {
        std::vector<float> buf(2 * 256);
        while (!done.load()) m.Mix(buf.data(), 256);
    });
    std::vector<VoiceId> ids;
    for (int i = 0; i < 3000; ++i) {
        {
            auto clip = SquareClip(0.1f, 3, 200 + (i % 7) * 50);
            VoiceSettings s = Settings(0.5f, 0.5f + (i % 5) * 0.3f, i % 3 == 0);
            // Our own clip pointer goes at the end of this scope, while the voice may still be
            // waiting to be mixed.
            ids.push_back(m.Play(clip, s));
        }
        if (i % 4 == 0 && !ids.empty()) {
            // The chosen voice may have ended long ago, so stale ids are passed to Stop here as a
            // matter of course.
            m.Stop(ids[static_cast<size_t>(i) % ids.size()]);
        }
        if (i % 10 == 0) {
            m.Collect();
            std::this_thread::yield();
        }
        // Dropped ids may belong to looping voices that still sound; StopAll below ends those.
        if (ids.size() > 64) ids.erase(ids.begin(), ids.begin() + 32);
    }
    m.StopAll();
    done = true;
    mixer.join();
    std::vector<float> buf(2 * 256);
    // The other thread has been joined, so mixing from here is allowed. This block takes in what
    // is still queued and lets the fades run out before Collect counts.
    m.Mix(buf.data(), 256);
    m.Collect();
    EXPECT_EQ(m.liveVoices(), 0);
}
