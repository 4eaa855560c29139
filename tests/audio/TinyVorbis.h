#pragma once
// A tiny OGG Vorbis writer of our own, enough to give the decoder real input in
// tests: short blocks only, one flat floor and a residue that can light a
// single spectral line, so a stream is silence or a steady tone.
#include <cstdint>
#include <vector>

namespace testing_support {

struct TinyVorbisOptions {
    int channels = 1;
    int sampleRate = 48000;
    /// Audio packets; each after the first adds 128 frames.
    int packets = 101;
    /// Spectral line lit in every block (-1: silence). Bin k sounds at (k + 0.5) * rate / 256.
    int bin = -1;
};

/// The bytes of an OGG Vorbis file.
std::vector<uint8_t> WriteTinyVorbis(const TinyVorbisOptions& options);

} // namespace testing_support
