#pragma once
// Rijndael-256 (32-byte block, 32-byte key) in CBC mode with PKCS#7 padding.
// CBC gives secrecy only: nothing here detects a changed cipher text beyond
// the padding check, so callers that need integrity must add their own MAC.

#include "platform/crypto/CryptoResult.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

/// Block size of the game's cipher in bytes.
inline constexpr size_t kCbcBlockBytes = 32;
/// Key size of the game's cipher in bytes.
inline constexpr size_t kCbcKeyBytes = 32;

/// Pads plainText with PKCS#7 (1..32 bytes) and encrypts it; the result is a non-zero multiple of 32 bytes.
Bytes EncryptCbc(std::span<const uint8_t, kCbcKeyBytes> key, std::span<const uint8_t, kCbcBlockBytes> iv,
                 std::span<const uint8_t> plainText);

/// Decrypts and strips the padding; fails on a length that is not a non-zero multiple of 32 or on bad
/// padding.
BytesResult DecryptCbc(std::span<const uint8_t, kCbcKeyBytes> key,
                       std::span<const uint8_t, kCbcBlockBytes> iv, std::span<const uint8_t> cipherText);

} // namespace platform
