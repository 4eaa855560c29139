// Fuzz target: any input as a cipher text for Cipher::Decrypt, as Base64 text,
// and as raw CBC cipher text. Besides not crashing, whatever is accepted must
// encrypt or encode back to exactly the input, since every decoder here only
// accepts canonical input.

#include "platform/crypto/Base64.h"
#include "platform/crypto/Cbc.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/Utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The corpus's valid cipher texts were made with this password.
constexpr std::string_view kPassword = "fuzz-password";
constexpr std::array<uint8_t, 32> kKey{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
constexpr std::array<uint8_t, 32> kIv{};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string out(text);
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }),
              out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::span<const uint8_t> raw(data, size);

    const BytesResult decoded = Base64::Decode(text);
    if (decoded) Require(Base64::Encode(decoded.Value()) == WithoutLineBreaks(text));

    const CipherResult plain = Cipher::Decrypt(text, kPassword);
    Require(plain.Ok() == (plain.Error() == CryptoError::None));
    Require(plain.Ok() || !plain.Message().empty());
    if (plain) {
        Require(decoded.Ok() && IsValidUtf8(plain.Value()));
        const Bytes& all = decoded.Value();
        const std::string again =
            Cipher::Encrypt(plain.Value(), kPassword, std::span<const uint8_t, 32>(all.data(), 32),
                            std::span<const uint8_t, 32>(all.data() + 32, 32));
        Require(again == WithoutLineBreaks(text));
    }

    const BytesResult block = DecryptCbc(kKey, kIv, raw);
    if (block) Require(EncryptCbc(kKey, kIv, block.Value()) == Bytes(raw.begin(), raw.end()));
    return 0;
}
