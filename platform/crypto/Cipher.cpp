/*
 * Turns text and a password into one Base64 string and back. The salt and IV travel in front of
 * the cipher text, so Decrypt needs nothing but the password. The shorter Encrypt draws both at
 * random and hands over to the overload that does the work. Decrypt checks encoding and lengths
 * before it spends time on the key, then the padding, then UTF-8, with a separate error code for
 * each.
 */
#include "platform/crypto/Cipher.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/Cbc.h"
#include "platform/crypto/CryptoCheck.h"
#include "platform/crypto/KeyDerivation.h"
#include "platform/crypto/Utf8.h"

#include <openssl/crypto.h>

namespace platform {
namespace {

static_assert(Cipher::kIvBytes == kCbcBlockBytes);

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The derived key, wiped when it goes out of scope.
class DerivedKey {
public:
    DerivedKey(std::string_view password, std::span<const uint8_t> salt)
        : m_key(Pbkdf2HmacSha1(password, salt, Cipher::kIterations, kCbcKeyBytes)) {}
    ~DerivedKey() { OPENSSL_cleanse(m_key.data(), m_key.size()); }
    // Not copyable, so the key stays in the one buffer that the destructor wipes.
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;

    std::span<const uint8_t, kCbcKeyBytes> Get() const {
        // The constructor asked for exactly kCbcKeyBytes, which this fixed-size span relies on.
        // The view is good only while this object lives.
        return std::span<const uint8_t, kCbcKeyBytes>(m_key.data(), kCbcKeyBytes);
    }

private:
    Bytes m_key;
};

CipherResult Fail(CryptoError error, const char* message) {
    return CipherResult::Failure(error, message);
}

} // namespace

std::string Cipher::Encrypt(std::string_view plainText, std::string_view password) {
    const Bytes salt = RandomBytes(kSaltBytes);
    const Bytes iv = RandomBytes(kIvBytes);
    return Encrypt(plainText, password, std::span<const uint8_t, kSaltBytes>(salt.data(), kSaltBytes),
                   std::span<const uint8_t, kIvBytes>(iv.data(), kIvBytes));
}

std::string Cipher::Encrypt(std::string_view plainText, std::string_view password,
                            std::span<const uint8_t, kSaltBytes> salt,
                            std::span<const uint8_t, kIvBytes> iv) {
    // Decrypt refuses anything that is not UTF-8, so encrypting such bytes would lose them.
    CryptoCheck(IsValidUtf8(plainText), "Cipher::Encrypt needs UTF-8 text");
    const DerivedKey key(password, salt);
    const Bytes body = EncryptCbc(key.Get(), iv, AsBytes(plainText));
    Bytes all;
    all.reserve(kSaltBytes + kIvBytes + body.size());
    all.insert(all.end(), salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    return Base64::Encode(all);
}

CipherResult Cipher::Decrypt(std::string_view cipherText, std::string_view password) {
    BytesResult decoded = Base64::Decode(cipherText);
    if (!decoded) return Fail(CryptoError::NotBase64, "not Base64");
    const Bytes& all = decoded.Value();
    if (all.size() < kMinDecodedBytes) return Fail(CryptoError::TooShort, "too short");
    // At least 96 bytes are present here, so the subtraction cannot wrap. 97 bytes would leave a
    // body of 33, which is refused.
    if ((all.size() - kSaltBytes - kIvBytes) % kCbcBlockBytes != 0)
        return Fail(CryptoError::BadLength, "damaged text: length is not whole blocks");

    const std::span<const uint8_t> salt(all.data(), kSaltBytes);
    const std::span<const uint8_t, kIvBytes> iv(all.data() + kSaltBytes, kIvBytes);
    const std::span<const uint8_t> body(all.data() + kSaltBytes + kIvBytes,
                                        all.size() - kSaltBytes - kIvBytes);
    const DerivedKey key(password, salt);
    BytesResult plain = DecryptCbc(key.Get(), iv, body);
    // The length was checked above, so what fails here is the padding, which a wrong key usually
    // spoils.
    if (!plain) return Fail(CryptoError::WrongPasswordOrDamaged, "wrong password or damaged text");

    Bytes bytes = std::move(plain).Value();
    std::string text(bytes.begin(), bytes.end());
    // The string holds its own copy by now, so the byte buffer is wiped before it is freed.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!IsValidUtf8(text)) {
        OPENSSL_cleanse(text.data(), text.size());
        return Fail(CryptoError::NotUtf8, "not UTF-8: wrong password or damaged text");
    }
    return CipherResult::Success(std::move(text));
}

} // namespace platform
