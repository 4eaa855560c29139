#pragma once
// The Rijndael block cipher with a 128- or 256-bit block and a 128-, 192- or
// 256-bit key. The game's texts use the 256-bit block with the 256-bit key;
// the 128-bit block is plain AES and is kept so the shared code can be checked
// against published AES vectors and OpenSSL.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

/// One Rijndael key schedule, ready to encrypt and decrypt single blocks.
class Rijndael {
public:
    /// Largest block size in bytes (Nb = 8).
    static constexpr size_t kMaxBlockBytes = 32;
    /// Largest key size in bytes (Nk = 8).
    static constexpr size_t kMaxKeyBytes = 32;

    /// Expands key (16, 24 or 32 bytes) for blockBytes (16 or 32); other sizes abort.
    explicit Rijndael(std::span<const uint8_t> key, size_t blockBytes = kMaxBlockBytes);
    /// Wipes the key schedule.
    ~Rijndael();
    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

    /// Block size in bytes.
    size_t BlockBytes() const { return static_cast<size_t>(m_nb) * 4; }
    /// Number of rounds: 6 + max(Nk, Nb).
    int Rounds() const { return m_rounds; }

    /// Encrypts one block; in and out hold BlockBytes() bytes and may be the same buffer.
    void EncryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const;
    /// Decrypts one block; in and out hold BlockBytes() bytes and may be the same buffer.
    void DecryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const;

private:
    static constexpr size_t kMaxScheduleWords = 8 * (14 + 1);

    int m_nb = 0;
    int m_rounds = 0;
    std::array<uint32_t, kMaxScheduleWords> m_encryptKeys{};
    std::array<uint32_t, kMaxScheduleWords> m_decryptKeys{};
};

} // namespace platform
