#pragma once
// Guards for programming errors and for failures of the system's crypto
// (no randomness, no memory). They stop the process on every build: going on
// with a bad key or a predictable IV would be worse than a crash.

namespace platform {

/// Prints "crypto: <what>" plus any pending OpenSSL error to stderr and aborts.
[[noreturn]] void CryptoFatal(const char* what);

/// Calls CryptoFatal(what) unless condition holds.
inline void CryptoCheck(bool condition, const char* what) {
    if (!condition) CryptoFatal(what);
}

} // namespace platform
