#include "platform/crypto/Rijndael.h"

#include "platform/crypto/CryptoCheck.h"

#include <algorithm>
#include <bit>
#include <utility>

#include <openssl/crypto.h>

// Layout: the state is Nb columns of four bytes, each column held in one
// 32-bit word with row 0 in the low byte (so a little-endian load of the input
// bytes gives the columns directly). A full round is four table look-ups per
// column: each table entry is SubBytes followed by that row's share of
// MixColumns, and ShiftRows is only a choice of which column each row is read
// from. The tables are worked out at compile time from the field arithmetic.

namespace platform {
namespace {

constexpr uint8_t XTime(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1) product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr uint8_t Rotl8(uint8_t x, int n) {
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr uint32_t Column(uint8_t row0, uint8_t row1, uint8_t row2, uint8_t row3) {
    return uint32_t{row0} | (uint32_t{row1} << 8) | (uint32_t{row2} << 16) | (uint32_t{row3} << 24);
}

struct Tables {
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> inverseSbox{};
    std::array<std::array<uint32_t, 256>, 4> encrypt{};
    std::array<std::array<uint32_t, 256>, 4> decrypt{};
};

constexpr Tables MakeTables() {
    Tables t;
    // 3 generates the multiplicative group of GF(2^8): walking its powers gives
    // log and antilog tables, and with them every inverse.
    std::array<uint8_t, 256> power{};
    std::array<uint8_t, 256> log{};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        log[x] = static_cast<uint8_t>(i);
        x = GfMul(x, 3);
    }
    for (int i = 0; i < 256; ++i) {
        const uint8_t inverse = i == 0 ? 0 : power[(255 - log[i]) % 255];
        const uint8_t s = static_cast<uint8_t>(inverse ^ Rotl8(inverse, 1) ^ Rotl8(inverse, 2) ^
                                               Rotl8(inverse, 3) ^ Rotl8(inverse, 4) ^ 0x63);
        t.sbox[i] = s;
        t.inverseSbox[s] = static_cast<uint8_t>(i);
    }
    for (int i = 0; i < 256; ++i) {
        // A byte in row 0 lands in column (2, 1, 1, 3) of MixColumns and in
        // column (14, 9, 13, 11) of InvMixColumns; rows 1..3 are rotations.
        const uint8_t s = t.sbox[i];
        const uint8_t v = t.inverseSbox[i];
        const uint32_t e = Column(GfMul(s, 2), s, s, GfMul(s, 3));
        const uint32_t d = Column(GfMul(v, 14), GfMul(v, 9), GfMul(v, 13), GfMul(v, 11));
        for (int row = 0; row < 4; ++row) {
            t.encrypt[row][i] = std::rotl(e, 8 * row);
            t.decrypt[row][i] = std::rotl(d, 8 * row);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.inverseSbox[0x63] == 0x00);

inline uint32_t Load(const uint8_t* p) {
    return Column(p[0], p[1], p[2], p[3]);
}

inline void Store(uint8_t* p, uint32_t w) {
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w >> 16);
    p[3] = static_cast<uint8_t>(w >> 24);
}

inline uint32_t SubWord(uint32_t w) {
    const auto& s = kTables.sbox;
    return Column(s[w & 0xff], s[(w >> 8) & 0xff], s[(w >> 16) & 0xff], s[w >> 24]);
}

// ShiftRows moves row r left by Shift(Nb, r): 1, 2, 3 for Nb = 4 and 1, 3, 4 for Nb = 8.
template <int Nb> constexpr int Shift(int row) {
    if constexpr (Nb == 8)
        return row == 0 ? 0 : row == 1 ? 1 : row == 2 ? 3 : 4;
    else
        return row;
}

using RoundTables = std::array<std::array<uint32_t, 256>, 4>;

// Column j of the next state: row r is read from column (j + from[r]) % Nb.
// Written as a fold over the columns so every index is a constant and the
// whole state stays in registers.
template <int Nb, int From1, int From2, int From3, size_t... J>
[[gnu::always_inline]] inline void FullRound(const RoundTables& t, const uint32_t* s, uint32_t* n,
                                             const uint32_t* rk, std::index_sequence<J...>) {
    ((n[J] = t[0][s[J] & 0xff] ^ t[1][(s[(J + From1) % Nb] >> 8) & 0xff] ^
             t[2][(s[(J + From2) % Nb] >> 16) & 0xff] ^ t[3][s[(J + From3) % Nb] >> 24] ^ rk[J]),
     ...);
}

template <int Nb, int From1, int From2, int From3, size_t... J>
[[gnu::always_inline]] inline void LastRound(const std::array<uint8_t, 256>& box, const uint32_t* s,
                                             uint8_t* out, const uint32_t* rk, std::index_sequence<J...>) {
    (Store(out + 4 * J, Column(box[s[J] & 0xff], box[(s[(J + From1) % Nb] >> 8) & 0xff],
                               box[(s[(J + From2) % Nb] >> 16) & 0xff], box[s[(J + From3) % Nb] >> 24]) ^
                            rk[J]),
     ...);
}

// Encryption reads row r from Shift(r) columns to the right; decryption (the
// equivalent inverse cipher, with InvMixColumns folded into its round keys)
// reads from the same distance to the left, with the inverse tables.
template <int Nb, int From1, int From2, int From3>
void Run(const RoundTables& t, const std::array<uint8_t, 256>& box, const uint32_t* rk, int rounds,
         const uint8_t* in, uint8_t* out) {
    constexpr auto columns = std::make_index_sequence<Nb>();
    uint32_t a[Nb];
    uint32_t b[Nb];
    for (int j = 0; j < Nb; ++j)
        a[j] = Load(in + 4 * j) ^ rk[j];
    // Rounds go in pairs so the two buffers swap roles without copying; the
    // round count (10, 12 or 14) less the last round is always odd.
    int round = 1;
    for (; round + 1 < rounds; round += 2) {
        FullRound<Nb, From1, From2, From3>(t, a, b, rk + round * Nb, columns);
        FullRound<Nb, From1, From2, From3>(t, b, a, rk + (round + 1) * Nb, columns);
    }
    FullRound<Nb, From1, From2, From3>(t, a, b, rk + round * Nb, columns);
    LastRound<Nb, From1, From2, From3>(box, b, out, rk + rounds * Nb, columns);
}

template <int Nb> void EncryptImpl(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    Run<Nb, Shift<Nb>(1), Shift<Nb>(2), Shift<Nb>(3)>(kTables.encrypt, kTables.sbox, rk, rounds, in, out);
}

template <int Nb> void DecryptImpl(const uint32_t* rk, int rounds, const uint8_t* in, uint8_t* out) {
    Run<Nb, Nb - Shift<Nb>(1), Nb - Shift<Nb>(2), Nb - Shift<Nb>(3)>(kTables.decrypt, kTables.inverseSbox, rk,
                                                                     rounds, in, out);
}

} // namespace

Rijndael::Rijndael(std::span<const uint8_t> key, size_t blockBytes) {
    CryptoCheck(key.size() == 16 || key.size() == 24 || key.size() == 32,
                "Rijndael key must be 16, 24 or 32 bytes");
    CryptoCheck(blockBytes == 16 || blockBytes == 32, "Rijndael block must be 16 or 32 bytes");
    const int nk = static_cast<int>(key.size() / 4);
    m_nb = static_cast<int>(blockBytes / 4);
    m_rounds = 6 + std::max(nk, m_nb);
    const int total = m_nb * (m_rounds + 1);

    uint32_t* w = m_encryptKeys.data();
    for (int i = 0; i < nk; ++i)
        w[i] = Load(key.data() + 4 * i);
    uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
        uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            // RotWord moves byte 1 to byte 0: with row 0 in the low byte that is a right rotation.
            temp = SubWord(std::rotr(temp, 8)) ^ rcon;
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }

    // Decryption runs the rounds backwards; the middle round keys go through
    // InvMixColumns. The inverse tables hold InvMixColumns after InvSubBytes,
    // so feeding them S-box outputs leaves InvMixColumns alone.
    const auto& sb = kTables.sbox;
    const auto& [d0, d1, d2, d3] = kTables.decrypt;
    for (int round = 0; round <= m_rounds; ++round) {
        const uint32_t* from = w + (m_rounds - round) * m_nb;
        uint32_t* to = m_decryptKeys.data() + round * m_nb;
        for (int j = 0; j < m_nb; ++j) {
            const uint32_t k = from[j];
            to[j] = (round == 0 || round == m_rounds) ? k
                                                      : d0[sb[k & 0xff]] ^ d1[sb[(k >> 8) & 0xff]] ^
                                                            d2[sb[(k >> 16) & 0xff]] ^ d3[sb[k >> 24]];
        }
    }
}

Rijndael::~Rijndael() {
    OPENSSL_cleanse(m_encryptKeys.data(), sizeof(m_encryptKeys));
    OPENSSL_cleanse(m_decryptKeys.data(), sizeof(m_decryptKeys));
}

void Rijndael::EncryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    CryptoCheck(in.size() == BlockBytes() && out.size() == BlockBytes(), "Rijndael block size mismatch");
    if (m_nb == 8)
        EncryptImpl<8>(m_encryptKeys.data(), m_rounds, in.data(), out.data());
    else
        EncryptImpl<4>(m_encryptKeys.data(), m_rounds, in.data(), out.data());
}

void Rijndael::DecryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    CryptoCheck(in.size() == BlockBytes() && out.size() == BlockBytes(), "Rijndael block size mismatch");
    if (m_nb == 8)
        DecryptImpl<8>(m_decryptKeys.data(), m_rounds, in.data(), out.data());
    else
        DecryptImpl<4>(m_decryptKeys.data(), m_rounds, in.data(), out.data());
}

} // namespace platform
