#pragma once
// Byte buffers and the small result type every crypto call returns when its
// input comes from outside (files, the network, the player's clipboard).

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// A run of raw bytes.
using Bytes = std::vector<uint8_t>;

/// Why a crypto call gave no value.
enum class CryptoError {
    None,                   ///< No error: the result holds a value.
    NotBase64,              ///< The text is not canonical Base64.
    TooShort,               ///< Too few bytes for salt, IV and one block.
    BadLength,              ///< The cipher text is not a whole number of blocks.
    BadPadding,             ///< The last block does not end in valid PKCS#7 padding.
    WrongPasswordOrDamaged, ///< Decryption ran but the result fails its checks.
    NotUtf8,                ///< The decrypted bytes are not valid UTF-8.
};

/// Either a value or an error code with a message meant for a person; never both.
template <typename T> class [[nodiscard]] CryptoResult {
public:
    /// A result holding a value.
    static CryptoResult Success(T value) { return CryptoResult(std::move(value)); }
    /// A result holding an error; the message must not contain secrets.
    static CryptoResult Failure(CryptoError error, std::string message) {
        assert(error != CryptoError::None);
        return CryptoResult(error, std::move(message));
    }

    /// True when the result holds a value.
    bool Ok() const { return m_value.has_value(); }
    /// Same as Ok().
    explicit operator bool() const { return Ok(); }
    /// The value; only valid when Ok().
    const T& Value() const& {
        assert(Ok());
        return *m_value;
    }
    /// Moves the value out; only valid when Ok().
    T&& Value() && {
        assert(Ok());
        return std::move(*m_value);
    }
    /// The error code, CryptoError::None when Ok().
    CryptoError Error() const { return m_error; }
    /// The error message, empty when Ok().
    const std::string& Message() const { return m_message; }

private:
    explicit CryptoResult(T value) : m_value(std::move(value)) {}
    CryptoResult(CryptoError error, std::string message) : m_error(error), m_message(std::move(message)) {}

    std::optional<T> m_value;
    CryptoError m_error = CryptoError::None;
    std::string m_message;
};

/// Result of decrypting to raw bytes.
using BytesResult = CryptoResult<Bytes>;
/// Result of decrypting to text.
using CipherResult = CryptoResult<std::string>;

} // namespace platform
