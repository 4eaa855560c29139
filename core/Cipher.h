#pragma once
// The game's text cipher: everything the game keeps in stored settings or
// cached files goes through here. The password is the game setting
// "ServerManager.CipherPassword" (data/settings.txt, or `--set`); it is read
// when needed and never written to any log.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The outcome of deciphering: the plain text, or why there is none.
struct Deciphered {
    std::optional<std::string> text; ///< the plain text; empty on failure
    std::string error;               ///< why it failed (no secrets in it); empty on success

    bool Ok() const { return text.has_value(); }
    explicit operator bool() const { return Ok(); }
};

class Cipher {
public:
    /// The game setting that holds the password.
    static constexpr const char* kPasswordSetting = "ServerManager.CipherPassword";
    static constexpr size_t kSaltBytes = 32;
    static constexpr size_t kIvBytes = 32;

    /// False only in a build without the platform cipher (then every call stops the game).
    static bool Available();
    /// True when the password setting is present and not empty.
    static bool HasPassword();

    /// Enciphers with a fresh random salt and IV, so the same text gives a
    /// different result every time. Bytes that are not UTF-8 are replaced by
    /// U+FFFD first (with a warning), so nothing is lost without a trace.
    /// Without a password setting this is a configuration error and stops the game.
    static std::string Encrypt(std::string_view plainText);
    /// Deciphers a text made by Encrypt. A wrong password, a damaged text or a
    /// text that is not Base64 gives an error, never garbage.
    static Deciphered Decrypt(std::string_view cipherText);

    /// The same with an explicit password (tools, the server side of tests).
    static std::string Encrypt(std::string_view plainText, std::string_view password);
    static Deciphered Decrypt(std::string_view cipherText, std::string_view password);
    /// With a fixed salt and IV: same input, same output. For test vectors and
    /// tools only; a real store must never reuse a pair.
    static std::string Encrypt(std::string_view plainText, std::string_view password,
                               std::span<const uint8_t, kSaltBytes> salt, std::span<const uint8_t, kIvBytes> iv);

    /// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
    static bool IsUtf8(std::string_view text);
    /// The text with every malformed UTF-8 sequence replaced by U+FFFD.
    static std::string ToUtf8(std::string_view text);
};
