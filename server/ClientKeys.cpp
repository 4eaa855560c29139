/*
 * Derives each record's key from one server secret and checks the keys that callers show. KeyOf
 * recomputes a key from the id and the secret alone, so nothing but the digest from Hash has to be
 * stored, and Matches holds a shown key against that digest. The secret comes in through the
 * constructor, from LoadOrCreateSecret or any other source. A different secret changes every key,
 * and hashes stored under the old one no longer match what KeyOf returns.
 */
#include "server/ClientKeys.h"

#include "server/Ids.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace server {

namespace {

constexpr size_t kSecretBytes = 32;

// Bits queue up in `acc` and leave six at a time, without '=' padding. 32 bytes give 42 full
// characters and 4 left-over bits, which two zero bits fill up to the 43rd.
std::string Base64Url(const unsigned char* bytes, size_t n) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < n; ++i) {
        acc = (acc << 8) | bytes[i];
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(acc >> bits) & 63]);
        }
    }
    if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
    return out;
}

} // namespace

ClientKeys::ClientKeys(std::string secret) : m_secret(secret.empty() ? NewSecret() : std::move(secret)) {}

std::string ClientKeys::KeyOf(std::string_view id) const {
    // The prefix is part of the HMAC input, so changing it changes every key already handed out.
    const std::string message = "client-key\n" + std::string(id);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), m_secret.data(), static_cast<int>(m_secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &len);
    return Base64Url(mac, len);
}

std::string ClientKeys::Hash(std::string_view key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(key.data(), key.size(), digest, &len, EVP_sha256(), nullptr);
    return HexText(std::string_view(reinterpret_cast<const char*>(digest), len));
}

bool ClientKeys::Matches(std::string_view key, std::string_view storedHash) {
    const std::string hash = Hash(key);
    // CRYPTO_memcmp reads the same length from both sides, so unequal sizes must be turned away
    // first; an empty stored hash matches no key.
    if (storedHash.size() != hash.size()) return false;
    return CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

std::string ClientKeys::NewSecret() {
    unsigned char bytes[kSecretBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random source");
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string ClientKeys::LoadOrCreateSecret(const std::string& path, std::string* error) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that is too short is reported and left in place, not replaced by a new
            // secret.
            if (bytes.size() >= kSecretBytes) return bytes;
            *error = "the key secret " + path + " is too short";
            return {};
        }
    }
    std::string secret = NewSecret();
    const std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot write the key secret " + path;
        return {};
    }
    bool ok = write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && fsync(fd) == 0;
    // close stands first so that it runs even after a failed write, and its own failure counts
    // too.
    ok = close(fd) == 0 && ok;
    // The rename comes only after the data is synced and closed, so `path` never names a
    // half-written secret.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        *error = "cannot write the key secret " + path;
        return {};
    }
    return secret;
}

} // namespace server
