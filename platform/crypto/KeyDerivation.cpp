/*
 * Wraps two OpenSSL calls so that each returns a full buffer or stops the process through
 * CryptoCheck, which spares callers an error path. Sizes are checked or split before they are
 * narrowed to the int that OpenSSL takes. Neither function keeps any state.
 */
#include "platform/crypto/KeyDerivation.h"

#include "platform/crypto/CryptoCheck.h"

#include <algorithm>
#include <climits>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform {

Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                     size_t keyLength) {
    CryptoCheck(iterations >= 1, "PBKDF2 needs at least one iteration");
    CryptoCheck(keyLength >= 1 && keyLength <= INT_MAX, "PBKDF2 key length out of range");
    CryptoCheck(password.size() <= INT_MAX && salt.size() <= INT_MAX, "PBKDF2 input too long");
    Bytes key(keyLength);
    const int ok = PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                          static_cast<int>(salt.size()), iterations,
                                          static_cast<int>(keyLength), key.data());
    CryptoCheck(ok == 1, "PBKDF2-HMAC-SHA1 failed");
    return key;
}

Bytes RandomBytes(size_t count) {
    Bytes bytes(count);
    // RAND_bytes takes an int; ask in pieces so any size works.
    for (size_t done = 0; done < count;) {
        // At most 1 MiB a piece: a count of 2.5 MiB takes three calls, and a count of 0 takes none
        // and returns an empty buffer.
        const int piece = static_cast<int>(std::min<size_t>(count - done, 1u << 20));
        CryptoCheck(RAND_bytes(bytes.data() + done, piece) == 1, "no random bytes from the system");
        done += static_cast<size_t>(piece);
    }
    return bytes;
}

} // namespace platform
