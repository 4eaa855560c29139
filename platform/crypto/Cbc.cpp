/*
 * Chains 32-byte blocks with the block cipher. Encryption pads a copy of the text and works on it
 * in place, XORing each block with the cipher text before it, or with the IV for the first;
 * decryption undoes this into a second buffer. The last plain byte gives the pad length, so it is
 * used for trimming only after the padding check has accepted the final block. Bad input comes
 * back as a failed result, and rejected plain text is wiped first.
 */
#include "platform/crypto/Cbc.h"

#include "platform/crypto/Rijndael.h"

#include <algorithm>
#include <cstring>

#include <openssl/crypto.h>

namespace platform {
namespace {

void XorInto(uint8_t* target, const uint8_t* other) {
    for (size_t i = 0; i < kCbcBlockBytes; ++i)
        target[i] ^= other[i];
}

// 0 when the last block ends in 1..32 equal bytes of its own count, non-zero
// otherwise. Every byte of the block is looked at whatever the pad length, so
// the time taken does not tell which check failed.
uint32_t PaddingFault(const uint8_t* lastBlock) {
    const uint32_t pad = lastBlock[kCbcBlockBytes - 1];
    // Unsigned wrap does the range test: pad 0 becomes 0xFFFFFFFF and stays non-zero after the
    // shift, while 1..32 gives 0. The next line catches 33 the same way, as 32 - 33 wraps.
    uint32_t fault = (pad - 1) >> 8;                             // pad == 0
    fault |= (static_cast<uint32_t>(kCbcBlockBytes) - pad) >> 8; // pad > 32
    for (uint32_t i = 0; i < kCbcBlockBytes; ++i) {
        // With pad 3, i = 0..2 wraps and sets the top bit, so just the last three bytes are
        // compared with 3.
        const uint32_t inPad = (i - pad) >> 31; // 1 when i < pad
        fault |= inPad * (lastBlock[kCbcBlockBytes - 1 - i] ^ pad);
    }
    return fault;
}

} // namespace

Bytes EncryptCbc(std::span<const uint8_t, kCbcKeyBytes> key, std::span<const uint8_t, kCbcBlockBytes> iv,
                 std::span<const uint8_t> plainText) {
    // A text of 32 bytes gets a whole block of 32 more and one of 33 gets 31, so there is always a
    // pad to strip.
    const size_t pad = kCbcBlockBytes - plainText.size() % kCbcBlockBytes;
    Bytes out(plainText.size() + pad);
    std::copy(plainText.begin(), plainText.end(), out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(plainText.size()), out.end(),
              static_cast<uint8_t>(pad));

    const Rijndael cipher(key, kCbcBlockBytes);
    const uint8_t* previous = iv.data();
    for (size_t offset = 0; offset < out.size(); offset += kCbcBlockBytes) {
        uint8_t* block = out.data() + offset;
        XorInto(block, previous);
        cipher.EncryptBlock({block, kCbcBlockBytes}, {block, kCbcBlockBytes});
        previous = block;
    }
    return out;
}

BytesResult DecryptCbc(std::span<const uint8_t, kCbcKeyBytes> key,
                       std::span<const uint8_t, kCbcBlockBytes> iv, std::span<const uint8_t> cipherText) {
    if (cipherText.empty() || cipherText.size() % kCbcBlockBytes != 0) {
        return BytesResult::Failure(CryptoError::BadLength,
                                    "cipher text length is not a non-zero multiple of 32 bytes");
    }
    Bytes out(cipherText.size());
    const Rijndael cipher(key, kCbcBlockBytes);
    const uint8_t* previous = iv.data();
    for (size_t offset = 0; offset < cipherText.size(); offset += kCbcBlockBytes) {
        const uint8_t* in = cipherText.data() + offset;
        uint8_t* block = out.data() + offset;
        cipher.DecryptBlock({in, kCbcBlockBytes}, {block, kCbcBlockBytes});
        XorInto(block, previous);
        // The chain needs the cipher text, not the plain text just written to block.
        previous = in;
    }
    if (PaddingFault(out.data() + out.size() - kCbcBlockBytes) != 0) {
        OPENSSL_cleanse(out.data(), out.size());
        return BytesResult::Failure(CryptoError::BadPadding, "bad padding");
    }
    out.resize(out.size() - out.back());
    return BytesResult::Success(std::move(out));
}

} // namespace platform
