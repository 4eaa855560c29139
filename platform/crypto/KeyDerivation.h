#pragma once
// Key derivation and random bytes, both from OpenSSL.

#include "platform/crypto/CryptoResult.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

/// PBKDF2 with HMAC-SHA1 (RFC 8018); iterations >= 1 and keyLength >= 1, else aborts.
Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                     size_t keyLength);

/// count bytes from OpenSSL's CSPRNG; aborts if it cannot give them.
Bytes RandomBytes(size_t count);

} // namespace platform
