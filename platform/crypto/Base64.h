#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding.
//
// Decoding is strict: only canonical text is accepted (length a multiple of 4
// once line breaks are dropped, '=' only as the last one or two characters,
// unused low bits zero). Line breaks ('\r' and '\n') anywhere are ignored so
// text wrapped by a mail client or an editor still reads; every other
// character outside the alphabet, spaces and tabs included, is an error.

#include "platform/crypto/CryptoResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// Encoder and strict decoder for standard padded Base64.
class Base64 {
public:
    /// Encodes bytes as one line of padded Base64.
    static std::string Encode(std::span<const uint8_t> bytes);
    /// Decodes canonical padded Base64, ignoring '\r' and '\n'; fails with CryptoError::NotBase64.
    static BytesResult Decode(std::string_view text);
};

} // namespace platform
