/*
 * Stands between the game and the platform cipher: it looks up the password, makes sure the plain
 * text is UTF-8 and turns a failed decryption into a reason text. The forms without a password
 * fetch it from the settings and go on to those that take one. The build decides whether a
 * platform cipher is present. Without one, a call that reaches it ends the program, while the
 * UTF-8 functions still work.
 */
#include "core/Cipher.h"

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/Overrides.h"

#include <cstdlib>

#if __has_include("platform/crypto/Cipher.h")
#include "platform/crypto/Cipher.h"
// Defined as 1 or 0 in both branches because Available() uses it as a value; test it with #if, not
// #ifdef.
#define AIRFIGHT_HAVE_PLATFORM_CIPHER 1
#else
#define AIRFIGHT_HAVE_PLATFORM_CIPHER 0
#endif

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is malformed.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // checks below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 match no branch and are malformed. The narrower
    // second-byte ranges refuse overlong forms: 0xE0 0x9F fails because `lo` is 0xA0.
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 == 0xE0) { len = 3; lo = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) len = 3;
    else if (b0 == 0xED) { len = 3; hi = 0x9F; } // no surrogates
    else if (b0 >= 0xEE && b0 <= 0xEF) len = 3;
    else if (b0 == 0xF0) { len = 4; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) len = 4;
    else if (b0 == 0xF4) { len = 4; hi = 0x8F; } // nothing above U+10FFFF
    else return 0;
    // Must come before the later bytes are read; a sequence cut off by the end of the text is
    // malformed.
    if (i + len > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

std::string Password() {
    // A missing setting and an empty one look the same to callers: both mean no password.
    auto password = engine::Overrides::Get(Cipher::kPasswordSetting);
    return password ? *password : std::string();
}

#if !AIRFIGHT_HAVE_PLATFORM_CIPHER
[[noreturn]] void NoCipher() {
    engine::AssertFailed("platform cipher", __FILE__, __LINE__,
                         "this build has no platform/crypto cipher; stored data cannot be read or written");
    // Keeps the [[noreturn]] promise even if AssertFailed returns. The callers rely on it, as they
    // have no return statement after this call.
    std::abort();
}
#endif

} // namespace

bool Cipher::IsUtf8(std::string_view text) {
    // A valid sequence is at least one byte long, so the loop moves on. Empty text counts as
    // UTF-8.
    for (size_t i = 0; i < text.size();) {
        size_t len = Utf8SequenceAt(text, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string Cipher::ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t len = Utf8SequenceAt(text, i);
        if (len == 0) {
            // Skips a single byte and tries again at the next, so valid text after a fault
            // survives. The bytes E2 82 41 become two replacement characters and "A". The result
            // can be longer than the input.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

bool Cipher::Available() { return AIRFIGHT_HAVE_PLATFORM_CIPHER != 0; }

bool Cipher::HasPassword() { return !Password().empty(); }

std::string Cipher::Encrypt(std::string_view plainText) {
    std::string password = Password();
    // A missing password is an assertion failure here, whereas Decrypt reports it as an error in
    // its result.
    AF_ASSERT_MSG(!password.empty(), std::string("no cipher password: set ") + kPasswordSetting +
                                         " in data/settings.txt or with --set");
    return Encrypt(plainText, password);
}

Deciphered Cipher::Decrypt(std::string_view cipherText) {
    std::string password = Password();
    if (password.empty()) return {std::nullopt, std::string("no cipher password (") + kPasswordSetting + ")"};
    return Decrypt(cipherText, password);
}

std::string Cipher::Encrypt(std::string_view plainText, std::string_view password) {
#if AIRFIGHT_HAVE_PLATFORM_CIPHER
    if (IsUtf8(plainText)) return platform::Cipher::Encrypt(plainText, password);
    // What gets enciphered now differs from the bytes passed in, so the caller's exact bytes
    // cannot be recovered from the result.
    engine::Log::Warning("Cipher: text is not UTF-8; malformed bytes replaced before enciphering");
    return platform::Cipher::Encrypt(ToUtf8(plainText), password);
#else
    (void)plainText;
    (void)password;
    NoCipher();
#endif
}

std::string Cipher::Encrypt(std::string_view plainText, std::string_view password,
                            std::span<const uint8_t, kSaltBytes> salt, std::span<const uint8_t, kIvBytes> iv) {
#if AIRFIGHT_HAVE_PLATFORM_CIPHER
    // The spans are sized by this class's constants, so a platform cipher with other sizes has to
    // stop the build.
    static_assert(platform::Cipher::kSaltBytes == kSaltBytes && platform::Cipher::kIvBytes == kIvBytes);
    if (IsUtf8(plainText)) return platform::Cipher::Encrypt(plainText, password, salt, iv);
    engine::Log::Warning("Cipher: text is not UTF-8; malformed bytes replaced before enciphering");
    return platform::Cipher::Encrypt(ToUtf8(plainText), password, salt, iv);
#else
    (void)plainText;
    (void)password;
    (void)salt;
    (void)iv;
    NoCipher();
#endif
}

Deciphered Cipher::Decrypt(std::string_view cipherText, std::string_view password) {
#if AIRFIGHT_HAVE_PLATFORM_CIPHER
    platform::CipherResult result = platform::Cipher::Decrypt(cipherText, password);
    // A failure gives no text, only the reason, so callers must check for the text before using
    // it.
    if (!result.Ok()) return {std::nullopt, result.Message()};
    return {std::move(result).Value(), {}};
#else
    (void)cipherText;
    (void)password;
    NoCipher();
#endif
}
