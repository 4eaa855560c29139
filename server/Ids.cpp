/*
 * Turns bytes into hex text, makes record ids by passing OpenSSL random bytes through that same
 * conversion, and reads the system clock.
 */
#include "server/Ids.h"

#include <openssl/rand.h>

#include <chrono>
#include <stdexcept>

namespace server {

std::string HexText(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // A plain char may be negative from 0x80 up and would index outside kHex; 0xAF gives 'a',
        // then 'f'.
        const auto b = static_cast<unsigned char>(ch);
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

std::string NewClientId() {
    unsigned char bytes[12];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random source");
    return HexText(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace server
