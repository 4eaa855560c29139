/*
 * Checks how audio clips are built from raw floats, WAV bytes and Ogg Vorbis bytes, and what
 * becomes of input that is short, out of range or unsupported. WAV input comes from two sources:
 * the clip's own writer, for round trips, and a hand-built byte image for layouts the round trips
 * don't cover. Ogg streams come from a tiny encoder whose packet count fixes the expected length.
 * Decoded samples are compared exactly wherever the format can hold the value. The tests share no
 * state, so they run in any order.
 */
#include "engine/audio/AudioClip.h"

#include "tests/audio/AudioTestSupport.h"
#include "tests/audio/TinyVorbis.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;
using namespace testing_support;

namespace {

// Builds a little-endian WAV image byte by byte, so a test can declare any tag, channel count or
// bit depth, including ones a reader must refuse. The samples go in as given, with no pad byte
// after them, so callers pass an even number of bytes.
std::vector<uint8_t> WavBytes(int tag, int channels, int rate, int bits, const std::vector<uint8_t>& samples,
                              bool extensible = false) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag4 = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t fmtSize = extensible ? 40 : 16;
    tag4("RIFF");
    // The RIFF size counts everything after itself: "WAVE", then each chunk with its 8-byte
    // header. The 6 is the LIST body with its pad byte, though that chunk declares 5; a reader
    // that skips only 5 bytes would miss the "fmt " that follows.
    u32(4 + 8 + fmtSize + 8 + 6 + 8 + static_cast<uint32_t>(samples.size()));
    tag4("WAVE");
    tag4("LIST"); // a chunk the reader skips
    u32(5);
    b.insert(b.end(), {'x', 'y', 'z', 'w', 'v', 0}); // odd size, padded
    tag4("fmt ");
    u32(fmtSize);
    u16(static_cast<uint16_t>(extensible ? 0xFFFE : tag));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    if (extensible) {
        // 22 more bytes follow: valid bits (2), channel mask (4) and the GUID (16). With this size
        // field and the basic 16 they make the declared 40.
        u16(22);
        u16(static_cast<uint16_t>(bits));
        u32(0);
        u16(static_cast<uint16_t>(tag)); // sub-format GUID, first field
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    tag4("data");
    u32(static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

} // namespace

TEST(AudioClipTest, LengthsFromFramesAndRate) {
    // 44101 floats in stereo make 22050 frames with one float left over, and 22050 frames at 22050
    // Hz last one second.
    auto clip = AudioClip::Create("x", 2, 22050, std::vector<float>(22050 * 2 + 1, 0.0f));
    EXPECT_EQ(clip->samples(), 22050) << "a trailing partial frame is dropped";
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

TEST(AudioClipTest, WavRoundTripSixteenBitIsExactOnItsGrid) {
    std::vector<float> s;
    // Each value is a whole number of 1/32768 steps, from -1.0 to 0.875, and the largest positive
    // step is added after the loop. Nothing is rounded, so the vectors can be compared with ==.
    for (int i = -8; i < 8; ++i) s.push_back(static_cast<float>(i * 4096) / 32768.0f);
    s.push_back(32767.0f / 32768.0f);
    auto clip = AudioClip::Create("grid", 1, 22050, s);
    const auto wav = clip->ToWav(WavFormat::Pcm16);
    EXPECT_EQ(wav.size(), 44 + s.size() * 2);
    std::string error;
    auto back = AudioClip::FromWav(wav, "back", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->frequency(), 22050);
    EXPECT_EQ(back->channels(), 1);
    EXPECT_EQ(back->data(), s);
}

TEST(AudioClipTest, WavRoundTripFloatIsExact) {
    std::vector<float> s;
    for (int i = 0; i < 300; ++i) s.push_back(std::sin(i * 0.1f) * 0.9f);
    auto clip = AudioClip::Create("f", 2, 32000, s);
    auto back = AudioClip::FromWav(clip->ToWav(WavFormat::Float32), "back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 32000);
    EXPECT_EQ(back->data(), s);
}

TEST(AudioClipTest, SixteenBitClampsOutOfRange) {
    auto clip = AudioClip::Create("loud", 1, 48000, {2.0f, -2.0f});
    auto back = AudioClip::FromWav(clip->ToWav(), "back");
    ASSERT_TRUE(back);
    // The 16-bit range is lopsided: the top is 32767, just under 1.0, while the bottom, -32768, is
    // exactly -1.0.
    EXPECT_EQ(back->data()[0], 32767.0f / 32768.0f);
    EXPECT_EQ(back->data()[1], -1.0f);
}

TEST(AudioClipTest, ReadsEightAndTwentyFourBitAndExtensible) {
    auto eight = AudioClip::FromWav(WavBytes(1, 1, 8000, 8, {128, 255, 0, 192}), "8");
    ASSERT_TRUE(eight);
    // Eight-bit WAV is unsigned with silence at 128, so a byte reads as (v - 128) / 128: 192 gives
    // 64 / 128 = 0.5.
    EXPECT_EQ(eight->data(), (std::vector<float>{0.0f, 127 / 128.0f, -1.0f, 0.5f}));

    // 24-bit: 0x400000 = +0.5, 0xC00000 = -0.5.
    auto twentyFour = AudioClip::FromWav(WavBytes(1, 2, 44100, 24, {0, 0, 0x40, 0, 0, 0xC0}), "24");
    ASSERT_TRUE(twentyFour);
    EXPECT_EQ(twentyFour->data(), (std::vector<float>{0.5f, -0.5f}));

    auto ext = AudioClip::FromWav(WavBytes(1, 1, 48000, 16, {0x00, 0x40}, true), "ext");
    ASSERT_TRUE(ext);
    EXPECT_EQ(ext->data(), std::vector<float>{0.5f});
}

TEST(AudioClipTest, ShortDataChunkKeepsWholeFrames) {
    auto b = WavBytes(1, 2, 48000, 16, {0, 0x40, 0, 0xC0, 0, 0x20, 0, 0x10});
    // The header still promises 8 bytes but 5 remain: one 4-byte stereo frame and a stray byte,
    // which must not become a sample.
    b.resize(b.size() - 3); // cut inside the second frame
    auto clip = AudioClip::FromWav(b, "cut");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 1);
}

TEST(AudioClipTest, RejectsWhatItCannotRead) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(std::vector<uint8_t>{'R', 'I', 'F', 'F'}, "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AudioClip::FromWav(WavBytes(1, 3, 48000, 16, {0, 0, 0, 0, 0, 0}), "x", &error)) << "three channels";
    EXPECT_FALSE(AudioClip::FromWav(WavBytes(1, 1, 100, 16, {0, 0}), "x", &error)) << "100 Hz";
    EXPECT_FALSE(AudioClip::FromWav(WavBytes(2, 1, 48000, 4, {0, 0}), "x", &error)) << "ADPCM";
    EXPECT_FALSE(AudioClip::FromWav(WavBytes(3, 1, 48000, 64, {0, 0, 0, 0, 0, 0, 0, 0}), "x", &error)) << "doubles";
    EXPECT_FALSE(AudioClip::FromBytes(std::vector<uint8_t>{1, 2, 3, 4, 5}, "x", &error));
    // The signature is right, but seven bytes end inside the first page header.
    EXPECT_FALSE(AudioClip::FromOgg(std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0, 0}, "x", &error));
}

TEST(AudioClipTest, FloatWavWithNonFiniteSamplesReadsThemAsSilence) {
    const float bad[2] = {std::numeric_limits<float>::infinity(), 0.25f};
    std::vector<uint8_t> bytes(sizeof bad);
    std::memcpy(bytes.data(), bad, sizeof bad);
    auto clip = AudioClip::FromWav(WavBytes(3, 1, 48000, 32, bytes), "x");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->data(), (std::vector<float>{0.0f, 0.25f}));
}

TEST(AudioClipTest, OggSilenceDecodes) {
    TinyVorbisOptions o;
    o.channels = 2;
    o.sampleRate = 44100;
    o.packets = 101;
    const auto bytes = WriteTinyVorbis(o);
    std::string error;
    auto clip = AudioClip::FromBytes(bytes, "tiny", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    // The first Vorbis packet only primes the overlap and yields no sound; each later one adds
    // half a 256-sample block, so 101 packets give 100 × 128 frames.
    EXPECT_EQ(clip->samples(), 100 * 128);
    for (float v : clip->data()) ASSERT_EQ(v, 0.0f);
}

TEST(AudioClipTest, OggToneDecodesAtItsFrequency) {
    TinyVorbisOptions o;
    o.channels = 1;
    o.sampleRate = 48000;
    o.packets = 201;
    // The same line in every block is not quite a steady sine: neighbouring blocks
    // meet a quarter cycle apart, which moves bin 5 (1031.25 Hz) half a bin up, to
    // 6 × 48000 / 256 = 1125 Hz.
    o.bin = 5;
    std::string error;
    auto clip = AudioClip::FromOgg(WriteTinyVorbis(o), "tone", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 200 * 128);
    // Takes samples 4096 to 20479 of 25600, clear of both ends of the stream. At 48000 Hz this
    // window holds exactly 384 cycles of 1125 Hz.
    std::vector<float> middle(clip->data().begin() + 4096, clip->data().begin() + 4096 + 16384);
    float peak = 0;
    for (float v : middle) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.001f);
    const double at = ToneEnergy(middle, 1125.0, 48000);
    for (double other : {250.0, 500.0, 750.0, 1500.0, 2000.0, 4000.0, 8000.0})
        EXPECT_GT(at, 50.0 * ToneEnergy(middle, other, 48000)) << other;
}

TEST(AudioClipTest, DamagedOggIsRefusedWithoutHarm) {
    TinyVorbisOptions o;
    o.bin = 3;
    auto bytes = WriteTinyVorbis(o);
    for (size_t cut : {size_t{10}, size_t{40}, size_t{90}, bytes.size() / 2}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut));
        auto clip = AudioClip::FromOgg(part, "cut");
        // A cut stream may be refused or may yield a shorter clip; both pass, as long as the clip
        // is no longer than the bound.
        if (clip) {
            EXPECT_LE(clip->samples(), 100 * 128);
        }
    }
    // Starting at byte 30 leaves the opening "OggS" signature intact, so the decoder gets past it
    // and meets the damage further in.
    for (size_t i = 30; i < bytes.size(); i += 7) bytes[i] ^= 0x5A;
    auto clip = AudioClip::FromOgg(bytes, "garbled");
    if (clip) {
        EXPECT_LE(clip->samples(), 100 * 128);
    }
}
