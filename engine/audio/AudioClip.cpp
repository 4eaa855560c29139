/*
 * Turns WAV and OGG Vorbis bytes into interleaved float samples, and writes a clip back out as
 * WAV. FromBytes picks the decoder by the first four bytes; each decoder checks the headers,
 * converts the samples and ends in Create, whose constructor asserts the channel count and rate
 * and trims the data to whole frames. Input that is refused gives a null pointer and a reason in
 * the optional error string.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

AudioClip::AudioClip(std::string clipName, int channels, int frequency, std::vector<float> data)
    : name(std::move(clipName)), m_data(std::move(data)), m_channels(channels), m_frequency(frequency) {
    AF_ASSERT(channels >= 1 && channels <= kMaxChannels);
    AF_ASSERT(frequency >= kMinFrequency && frequency <= kMaxFrequency);
    // Drops a trailing partial frame: 7 values in stereo become 6, which is 3 frames. The division
    // needs a non-zero channel count.
    m_data.resize(m_data.size() - m_data.size() % static_cast<size_t>(m_channels));
    m_frames = static_cast<int>(m_data.size() / static_cast<size_t>(m_channels));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string clipName, int channels, int frequency,
                                             std::vector<float> data) {
    return std::make_shared<AudioClip>(std::move(clipName), channels, frequency, std::move(data));
}

namespace {

bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

// Assembled byte by byte, so alignment and the host's byte order do not matter. The top byte is
// widened to unsigned first, since shifting 0x80 or more by 24 would overflow a signed int.
// Callers check that four bytes are there.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Writes little-endian fields into a buffer sized up front.
struct Writer {
    uint8_t* p;
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
    }
    void U16(uint16_t v) {
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(v >> 8);
    }
    void Tag(const char* tag) {
        std::memcpy(p, tag, 4);
        p += 4;
    }
};

struct WavFormatChunk {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

constexpr int kWavPcm = 1;
constexpr int kWavFloat = 3;
constexpr int kWavExtensible = 0xFFFE;

/// The first `count` packets of an OGG stream, reassembled from its pages (fewer if it ends first).
std::vector<std::vector<uint8_t>> OggPackets(std::span<const uint8_t> bytes, size_t count) {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> current;
    size_t at = 0;
    while (packets.size() < count && at + 27 <= bytes.size()) {
        const uint8_t* page = bytes.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0) break;
        // A page has a 27-byte head whose last byte counts the segments, then one length byte per
        // segment, then the bodies.
        const size_t segments = page[26];
        if (at + 27 + segments > bytes.size()) break;
        const uint8_t* lacing = page + 27;
        size_t body = at + 27 + segments;
        for (size_t i = 0; i < segments && packets.size() < count; ++i) {
            const size_t n = lacing[i];
            if (body + n > bytes.size()) return packets;
            current.insert(current.end(), bytes.data() + body, bytes.data() + body + n);
            body += n;
            // A length of 255 means the packet goes on, even into the next page, which is why
            // current outlives the page loop. 600 bytes come as 255, 255, 90, and 510 bytes as
            // 255, 255, 0.
            if (n < 255) {
                packets.push_back(std::move(current));
                current.clear();
            }
        }
        at = body;
    }
    return packets;
}

/// Whether the comment header's lengths stay inside the packet. The decoder
/// trusts them, and a hostile length would make it write out of bounds.
bool CommentHeaderFits(const std::vector<uint8_t>& p) {
    size_t at = 7; // type and "vorbis"
    auto length = [&](uint64_t& out) {
        if (at + 4 > p.size()) return false;
        out = Read32(p.data() + at);
        at += 4;
        return true;
    };
    uint64_t n = 0;
    // The size test comes first: with fewer than 7 bytes, p.size() - at would wrap around to a
    // huge number.
    if (p.size() < 7 || !length(n) || n > p.size() - at) return false;
    at += static_cast<size_t>(n);
    uint64_t comments = 0;
    // Each comment takes at least its 4-byte length, so 40 bytes left allow at most 10; a larger
    // count is refused before the loop.
    if (!length(comments) || comments > (p.size() - at) / 4) return false;
    for (uint64_t i = 0; i < comments; ++i) {
        if (!length(n) || n > p.size() - at) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string clipName,
                                              std::string* error) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF WAVE file");
        return nullptr;
    }
    WavFormatChunk fmt;
    bool haveFmt = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    while (at + 8 <= n) {
        const uint8_t* chunk = b + at;
        const size_t size = Read32(chunk + 4);
        const size_t body = at + 8;
        // The stated size may run past the end: 1000 stated with 600 bytes left gives 600.
        const size_t available = std::min(size, n - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) {
                Fail(error, "short format chunk");
                return nullptr;
            }
            const uint8_t* f = b + body;
            fmt.tag = Read16(f);
            fmt.channels = Read16(f + 2);
            // Capped so that the cast cannot turn negative; the range check after the loop judges
            // the value.
            fmt.rate = static_cast<int>(std::min<uint32_t>(Read32(f + 4), 0x7fffffff));
            fmt.blockAlign = Read16(f + 12);
            fmt.bits = Read16(f + 14);
            if (fmt.tag == kWavExtensible && available >= 26) fmt.tag = Read16(f + 24); // sub-format GUID's first field
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = b + body;
            sampleBytes = available; // a file cut short keeps the frames it has
        }
        if (size > n - body) break;
        // A 5-byte chunk at 12 has its body at 20, so the next one begins at 26, after one pad
        // byte.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    // Judged only after the chunks are read, so the data may come before the format.
    if (!haveFmt || !samples) {
        Fail(error, haveFmt ? "no data chunk" : "no format chunk");
        return nullptr;
    }
    if (fmt.channels < 1 || fmt.channels > kMaxChannels) {
        Fail(error, "unsupported channel count");
        return nullptr;
    }
    if (fmt.rate < kMinFrequency || fmt.rate > kMaxFrequency) {
        Fail(error, "unsupported sample rate");
        return nullptr;
    }
    const bool isFloat = fmt.tag == kWavFloat && fmt.bits == 32;
    const bool isPcm = fmt.tag == kWavPcm && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    if (!isFloat && !isPcm) {
        Fail(error, "unsupported sample format");
        return nullptr;
    }
    const int bytesPerSample = fmt.bits / 8;
    const size_t frameBytes = static_cast<size_t>(bytesPerSample) * static_cast<size_t>(fmt.channels);
    // Refuses samples stored in wider slots, such as 24-bit stereo with 8 bytes a frame instead of
    // 6, which the tight stepping below would misread. Zero counts as not stated.
    if (fmt.blockAlign != 0 && static_cast<size_t>(fmt.blockAlign) != frameBytes) {
        Fail(error, "unexpected block alignment");
        return nullptr;
    }
    // The division drops a partial last frame; a data chunk without a whole frame gives an empty
    // clip, not an error.
    const size_t frames = std::min<size_t>(sampleBytes / frameBytes, static_cast<size_t>(kMaxFrames));
    std::vector<float> data(frames * static_cast<size_t>(fmt.channels));
    for (size_t i = 0; i < data.size(); ++i) {
        const uint8_t* s = samples + i * static_cast<size_t>(bytesPerSample);
        float v = 0.0f;
        if (isFloat) {
            uint32_t bits = Read32(s);
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) v = 0.0f;
        } else if (fmt.bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 gives about
            // 0.992.
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (fmt.bits == 16) {
            v = static_cast<int16_t>(Read16(s)) / 32768.0f;
        } else if (fmt.bits == 24) {
            // The three bytes go into the top of the word so the sample's sign bit lands in bit
            // 31, and the shift down by 8 then extends it: FF FF FF becomes -256, then -1.
            int32_t x = static_cast<int32_t>(static_cast<uint32_t>(s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24));
            v = static_cast<float>(x >> 8) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(Read32(s)) / 2147483648.0);
        }
        data[i] = v;
    }
    return Create(std::move(clipName), fmt.channels, fmt.rate, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::span<const uint8_t> bytes, std::string clipName,
                                              std::string* error) {
    // The upper size limit is there because the length is handed to the decoder as an int.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes.size() > 0x7fffffff) {
        Fail(error, "not an OGG stream");
        return nullptr;
    }
    // A Vorbis stream opens with three header packets; the second holds the comments and is
    // checked before the decoder sees it.
    const auto headers = OggPackets(bytes, 3);
    if (headers.size() < 3 || !CommentHeaderFits(headers[1])) {
        Fail(error, "damaged OGG Vorbis headers");
        return nullptr;
    }
    // The decoder works inside an arena of ours: a hostile header asking for
    // gigabytes fails inside the arena instead of reaching malloc. Real files
    // need a few hundred kilobytes; the arena grows to 16 MB at most.
    int code = 0;
    stb_vorbis* v = nullptr;
    std::vector<char> arena;
    // Tries 256 KB, 1 MB, 4 MB and 16 MB, and only an out-of-memory result leads to the next size.
    // The decoder lives inside arena, so arena must stay untouched until the stream is closed.
    for (size_t size = size_t{256} << 10; size <= size_t{16} << 20; size *= 4) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(size)};
        v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &alloc);
        if (v || code != VORBIS_outofmem) break;
    }
    if (!v) {
        Fail(error, "cannot decode the OGG Vorbis stream");
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > kMaxChannels ||
        info.sample_rate < static_cast<unsigned>(kMinFrequency) || info.sample_rate > static_cast<unsigned>(kMaxFrequency)) {
        stb_vorbis_close(v);
        Fail(error, "unsupported OGG channel count or sample rate");
        return nullptr;
    }
    std::vector<float> data;
    const unsigned expected = stb_vorbis_stream_length_in_samples(v);
    if (expected > 0) data.reserve(std::min<size_t>(expected, kMaxFrames) * static_cast<size_t>(info.channels));
    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(info.channels));
    while (data.size() / static_cast<size_t>(info.channels) < static_cast<size_t>(kMaxFrames)) {
        // Takes the buffer size in floats but returns frames per channel, hence the multiplication
        // when copying; 0 means the end.
        const int got = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(),
                                                                 static_cast<int>(chunk.size()));
        if (got <= 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got) * info.channels);
    }
    stb_vorbis_close(v);
    // The last chunk may overshoot the cap, as the loop tests it only between chunks.
    if (data.size() > static_cast<size_t>(kMaxFrames) * static_cast<size_t>(info.channels))
        data.resize(static_cast<size_t>(kMaxFrames) * static_cast<size_t>(info.channels));
    for (float& s : data)
        if (!std::isfinite(s)) s = 0.0f;
    return Create(std::move(clipName), info.channels, static_cast<int>(info.sample_rate), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::span<const uint8_t> bytes, std::string clipName,
                                                std::string* error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return FromOgg(bytes, std::move(clipName), error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return FromWav(bytes, std::move(clipName), error);
    Fail(error, "unknown sound file format");
    return nullptr;
}

std::vector<uint8_t> AudioClip::ToWav(WavFormat format) const {
    const bool asFloat = format == WavFormat::Float32;
    const uint16_t bits = asFloat ? 32 : 16;
    const uint32_t dataBytes = static_cast<uint32_t>(m_data.size() * (bits / 8));
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's head. 100 stereo 16-bit frames make 400 data bytes, a RIFF size of 436 and a file of
    // 444.
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    Writer w{out.data()};
    w.Tag("RIFF");
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(asFloat ? kWavFloat : kWavPcm);
    w.U16(static_cast<uint16_t>(m_channels));
    w.U32(static_cast<uint32_t>(m_frequency));
    w.U32(static_cast<uint32_t>(m_frequency * m_channels * (bits / 8)));
    w.U16(static_cast<uint16_t>(m_channels * (bits / 8)));
    w.U16(bits);
    w.Tag("data");
    w.U32(dataBytes);
    for (float s : m_data) {
        if (asFloat) {
            uint32_t u;
            std::memcpy(&u, &s, sizeof u);
            w.U32(u);
        } else {
            const float c = std::clamp(s, -1.0f, 1.0f);
            // Symmetric rounding so a 16-bit file read back gives the same value.
            const long q = std::lround(c * 32768.0f);
            // The positive end has one step less: 1.0 rounds to 32768 and is cut to 32767, while
            // -1.0 fits as -32768 and 0.5 becomes 16384.
            w.U16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(q, -32768L, 32767L))));
        }
    }
    return out;
}

} // namespace engine
