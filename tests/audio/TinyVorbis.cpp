#include "tests/audio/TinyVorbis.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace testing_support {

namespace {

// Vorbis packs fields least significant bit first.
class Bits {
public:
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (m_bit == 0) m_bytes.push_back(0);
            if ((value >> i) & 1u) m_bytes.back() |= static_cast<uint8_t>(1u << m_bit);
            m_bit = (m_bit + 1) & 7;
        }
    }
    void Bytes(const char* text, size_t n) {
        for (size_t i = 0; i < n; ++i) Put(static_cast<uint8_t>(text[i]), 8);
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
    int m_bit = 0;
};

uint32_t Crc(const std::vector<uint8_t>& data) {
    uint32_t crc = 0;
    for (uint8_t b : data) {
        crc ^= static_cast<uint32_t>(b) << 24;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

void Page(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& packets, uint8_t flags, uint64_t granule,
          uint32_t sequence) {
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
    for (int i = 0; i < 8; ++i) page.push_back(static_cast<uint8_t>(granule >> (8 * i)));
    const uint32_t serial = 0x41465354;
    for (int i = 0; i < 4; ++i) page.push_back(static_cast<uint8_t>(serial >> (8 * i)));
    for (int i = 0; i < 4; ++i) page.push_back(static_cast<uint8_t>(sequence >> (8 * i)));
    for (int i = 0; i < 4; ++i) page.push_back(0); // CRC, filled below
    std::vector<uint8_t> lacing;
    for (const auto& p : packets) {
        size_t n = p.size();
        while (n >= 255) {
            lacing.push_back(255);
            n -= 255;
        }
        lacing.push_back(static_cast<uint8_t>(n));
    }
    page.push_back(static_cast<uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    for (const auto& p : packets) page.insert(page.end(), p.begin(), p.end());
    const uint32_t crc = Crc(page);
    for (int i = 0; i < 4; ++i) page[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    out.insert(out.end(), page.begin(), page.end());
}

void Codebook(Bits& b, bool valueLookup) {
    b.Put(0x564342, 24); // sync
    b.Put(1, 16);        // dimensions
    b.Put(2, 24);        // entries
    b.Put(0, 1);         // not ordered
    b.Put(0, 1);         // not sparse
    b.Put(0, 5);         // both codewords one bit long
    b.Put(0, 5);
    if (!valueLookup) {
        b.Put(0, 4);
        return;
    }
    b.Put(1, 4);                   // lookup type 1
    b.Put((788u << 21) | 0u, 32);  // minimum 0
    b.Put((788u << 21) | 1u, 32);  // delta 1
    b.Put(0, 4);                   // one bit per value
    b.Put(0, 1);                   // not cumulative
    b.Put(0, 1);                   // values 0 and 1
    b.Put(1, 1);
}

} // namespace

std::vector<uint8_t> WriteTinyVorbis(const TinyVorbisOptions& o) {
    std::vector<uint8_t> file;

    Bits id;
    id.Put(1, 8);
    id.Bytes("vorbis", 6);
    id.Put(0, 32);
    id.Put(static_cast<uint32_t>(o.channels), 8);
    id.Put(static_cast<uint32_t>(o.sampleRate), 32);
    id.Put(0, 32);
    id.Put(0, 32);
    id.Put(0, 32);
    id.Put(8, 4);  // short blocks of 256
    id.Put(11, 4); // long blocks of 2048 (never used)
    id.Put(1, 1);
    Page(file, {id.Take()}, 0x02, 0, 0);

    Bits comment;
    comment.Put(3, 8);
    comment.Bytes("vorbis", 6);
    const std::string vendor = "airfight tests";
    comment.Put(static_cast<uint32_t>(vendor.size()), 32);
    comment.Bytes(vendor.data(), vendor.size());
    comment.Put(0, 32);
    comment.Put(1, 1);
    Page(file, {comment.Take()}, 0, 0, 1);

    Bits setup;
    setup.Put(5, 8);
    setup.Bytes("vorbis", 6);
    setup.Put(1, 8); // two codebooks: 0 scalar (residue classes), 1 with values 0 and 1
    Codebook(setup, false);
    Codebook(setup, true);
    setup.Put(0, 6); // one time-domain placeholder
    setup.Put(0, 16);
    setup.Put(0, 6);  // one floor
    setup.Put(1, 16); // floor type 1
    setup.Put(0, 5);  // no partitions: just the two end posts
    setup.Put(0, 2);  // multiplier 1
    setup.Put(7, 4);  // posts at 0 and 128 (half a short block)
    setup.Put(0, 6);  // one residue
    setup.Put(1, 16); // type 1
    setup.Put(0, 24); // begin
    setup.Put(32, 24); // end
    setup.Put(31, 24); // partition size 32
    setup.Put(0, 6);   // one classification
    setup.Put(0, 8);   // class book 0
    setup.Put(1, 3);   // cascade: book in pass 0
    setup.Put(0, 1);
    setup.Put(1, 8); // pass 0 uses book 1
    setup.Put(0, 6); // one mapping
    setup.Put(0, 16);
    setup.Put(0, 1); // one submap
    setup.Put(0, 1); // no coupling
    setup.Put(0, 2);
    setup.Put(0, 8); // submap: time, floor 0, residue 0
    setup.Put(0, 8);
    setup.Put(0, 8);
    setup.Put(0, 6); // one mode
    setup.Put(0, 1); // short blocks
    setup.Put(0, 16);
    setup.Put(0, 16);
    setup.Put(0, 8);
    setup.Put(1, 1);
    Page(file, {setup.Take()}, 0, 0, 2);

    std::vector<std::vector<uint8_t>> audio;
    for (int p = 0; p < o.packets; ++p) {
        Bits a;
        a.Put(0, 1); // audio packet; the only mode takes no bits
        for (int c = 0; c < o.channels; ++c) {
            if (o.bin < 0) {
                a.Put(0, 1); // channel unused: silence
                continue;
            }
            a.Put(1, 1);
            a.Put(255, 8); // flat floor at full level
            a.Put(255, 8);
        }
        if (o.bin >= 0) {
            // The residue's one partition: every channel's class word, then every channel's values.
            for (int c = 0; c < o.channels; ++c) a.Put(0, 1);
            for (int c = 0; c < o.channels; ++c)
                for (int k = 0; k < 32; ++k) a.Put(k == o.bin ? 1u : 0u, 1);
        }
        audio.push_back(a.Take());
    }
    const uint64_t frames = static_cast<uint64_t>(o.packets > 0 ? o.packets - 1 : 0) * 128;
    // Pages of at most 200 packets; the last one ends the stream.
    uint32_t sequence = 3;
    size_t at = 0;
    while (at < audio.size()) {
        const size_t n = std::min<size_t>(200, audio.size() - at);
        std::vector<std::vector<uint8_t>> chunk(audio.begin() + static_cast<ptrdiff_t>(at),
                                                audio.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
        const bool last = at == audio.size();
        const uint64_t granule = last ? frames : static_cast<uint64_t>(at - 1) * 128;
        Page(file, chunk, last ? 0x04 : 0, granule, sequence++);
    }
    return file;
}

} // namespace testing_support
