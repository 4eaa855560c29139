/*
 * Writes the message and the oldest queued OpenSSL error, if there is one, to stderr, then aborts
 * so that the caller never resumes.
 */
#include "platform/crypto/CryptoCheck.h"

#include <cstdio>
#include <cstdlib>

#include <openssl/err.h>

namespace platform {

void CryptoFatal(const char* what) {
    std::fprintf(stderr, "crypto: %s\n", what);
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof(text));
        std::fprintf(stderr, "crypto: OpenSSL: %s\n", text);
    }
    std::abort();
}

} // namespace platform
