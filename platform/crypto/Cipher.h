#pragma once
// The game's text cipher: what it uses for texts it stores or hands out under
// a password.
//
// Format: Base64(salt[32] || iv[32] || Rijndael-256-CBC(key, iv, PKCS#7(text)))
// with key = PBKDF2-HMAC-SHA1(password, salt, 1000 iterations, 32 bytes) and
// the text as UTF-8 bytes.
//
// There is no MAC in the format. A wrong password or a damaged text is caught
// by the padding check (a random last block passes it about once in 256
// tries) and then by the UTF-8 check of the result; together they make a
// false accept very unlikely, but it stays a matter of chance, not proof.
// Deliberate tampering is not caught: flipping bits of the IV flips the same
// bits of the first 32 bytes of text. Do not rely on this for integrity.
// Nothing here records or prints the password.
//
// Encrypt takes UTF-8 only, since Decrypt would refuse anything else; text
// from outside the game should go through IsValidUtf8 (Utf8.h) first.

#include "platform/crypto/CryptoResult.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// Password-based encryption of UTF-8 text to Base64 and back.
class Cipher {
public:
    /// Salt size in bytes.
    static constexpr size_t kSaltBytes = 32;
    /// IV size in bytes (one Rijndael-256 block).
    static constexpr size_t kIvBytes = 32;
    /// PBKDF2 iterations.
    static constexpr int kIterations = 1000;
    /// Fewest decoded bytes a cipher text can have: salt, IV and one block.
    static constexpr size_t kMinDecodedBytes = kSaltBytes + kIvBytes + 32;

    /// Encrypts plainText under password with a fresh random salt and IV; text that is not UTF-8 aborts.
    static std::string Encrypt(std::string_view plainText, std::string_view password);
    /// Same with the given salt and IV: for fixed test vectors and tools only, never reuse a pair.
    static std::string Encrypt(std::string_view plainText, std::string_view password,
                               std::span<const uint8_t, kSaltBytes> salt,
                               std::span<const uint8_t, kIvBytes> iv);
    /// Decrypts a text made by Encrypt; on any failure gives an error and no text.
    static CipherResult Decrypt(std::string_view cipherText, std::string_view password);
};

} // namespace platform
