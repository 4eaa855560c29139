#pragma once
// Each record's key: what a caller shows (header X-Client-Key) to read or
// change that record. A key is an HMAC of the record's id under the server's
// secret, so the server can hand the same key out again on a restore while the
// database keeps only its SHA-256.
#include <string>
#include <string_view>

namespace server {

class ClientKeys {
public:
    /// `secret`: at least 32 bytes; empty picks a fresh random one (keys then last as long as the process).
    explicit ClientKeys(std::string secret);

    /// The key of record `id`: 43 characters of base64url (256 bits).
    std::string KeyOf(std::string_view id) const;
    /// What the database keeps: the key's SHA-256 as 64 lower-case hex digits.
    static std::string Hash(std::string_view key);
    /// Whether `key` hashes to `storedHash`, compared in constant time.
    static bool Matches(std::string_view key, std::string_view storedHash);

    /// 32 bytes from the system's secure random source.
    static std::string NewSecret();
    /// The secret kept in the file at `path`, made (atomically, readable by the owner only) when missing;
    /// empty with `error` set when it cannot be read or made.
    static std::string LoadOrCreateSecret(const std::string& path, std::string* error);

private:
    std::string m_secret;
};

} // namespace server
