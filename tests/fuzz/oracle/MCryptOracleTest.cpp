// Checks our Rijndael-256 against libmcrypt's "rijndael-256", an independent
// implementation with the same 256-bit block. libmcrypt is linked into this
// test only, never into the game.

#include "platform/crypto/Base64.h"
#include "platform/crypto/Cbc.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/Rijndael.h"

#include <gtest/gtest.h>

#include <mcrypt.h>
#include <openssl/evp.h>

#include <random>
#include <string>

namespace platform {
namespace {

// Random keys, IVs and texts go through both implementations and the bytes must match: single
// blocks first, then CBC in both directions, then the whole cipher text format of salt, IV and
// body in Base64. MCrypt does no padding of its own, so Pkcs7 pads before it encrypts, and padded
// text is what it gives back when it decrypts. The generators have fixed seeds, so a failure
// repeats with the same bytes.
Bytes RandomFill(std::mt19937& rng, size_t count) {
    Bytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
    return bytes;
}

// mcrypt works in place and wants mutable buffers and C strings.
Bytes MCrypt(const char* mode, Bytes key, Bytes iv, Bytes data, bool encrypt) {
    char algorithm[] = "rijndael-256";
    std::string modeName = mode;
    MCRYPT td = mcrypt_module_open(algorithm, nullptr, modeName.data(), nullptr);
    EXPECT_NE(td, nullptr);
    if (td == nullptr) return {};
    EXPECT_EQ(mcrypt_enc_get_block_size(td), 32);
    // ECB uses no IV, so an empty one goes in as null.
    EXPECT_EQ(
        mcrypt_generic_init(td, key.data(), static_cast<int>(key.size()), iv.empty() ? nullptr : iv.data()),
        0);
    const int rc = encrypt ? mcrypt_generic(td, data.data(), static_cast<int>(data.size()))
                           : mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(rc, 0);
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return data;
}

Bytes Pkcs7(Bytes data) {
    // Padding is never empty: 33 bytes get 31 more, but 32 bytes get a whole extra block of 32,
    // and so does empty data. The last byte therefore always tells how many to remove.
    const size_t pad = 32 - data.size() % 32;
    data.insert(data.end(), pad, static_cast<uint8_t>(pad));
    return data;
}

TEST(MCryptOracle, SingleBlocksForEveryKeySize) {
    std::mt19937 rng(11);
    for (const size_t keyBytes : {16, 24, 32}) {
        for (int trial = 0; trial < 20; ++trial) {
            const Bytes key = RandomFill(rng, keyBytes);
            const Bytes plain = RandomFill(rng, 32);
            Bytes ours(32);
            Rijndael(key, 32).EncryptBlock(plain, ours);
            EXPECT_EQ(ours, MCrypt("ecb", key, {}, plain, true)) << keyBytes;
        }
    }
}

TEST(MCryptOracle, CbcMatchesBothWays) {
    std::mt19937 rng(12);
    // The sizes sit around the 32-byte block edge: 31 and 95 need one byte of padding, 0, 32 and
    // 4096 a whole block, and 1000 needs 24.
    for (const size_t size : {0, 1, 31, 32, 33, 95, 1000, 4096}) {
        const Bytes key = RandomFill(rng, 32);
        const Bytes iv = RandomFill(rng, 32);
        const Bytes plain = RandomFill(rng, size);
        const std::span<const uint8_t, 32> key32(key.data(), 32), iv32(iv.data(), 32);

        const Bytes ours = EncryptCbc(key32, iv32, plain);
        EXPECT_EQ(ours, MCrypt("cbc", key, iv, Pkcs7(plain), true)) << size;
        // The other side leaves the padding on, so our cipher text must decrypt to the padded
        // text; DecryptCbc below removes it.
        EXPECT_EQ(MCrypt("cbc", key, iv, ours, false), Pkcs7(plain)) << size;
        const BytesResult back = DecryptCbc(key32, iv32, MCrypt("cbc", key, iv, Pkcs7(plain), true));
        ASSERT_TRUE(back.Ok()) << back.Message();
        EXPECT_EQ(back.Value(), plain);
    }
}

TEST(MCryptOracle, CipherFormatFromIndependentParts) {
    // Rebuild Cipher's output from OpenSSL's PBKDF2 and Base64 and mcrypt's CBC.
    const std::string text = "Hello, pilot! سلام دنیا ۱۲۳";
    const std::string password = "correct horse battery staple";
    std::mt19937 rng(13);
    const Bytes salt = RandomFill(rng, 32);
    const Bytes iv = RandomFill(rng, 32);

    Bytes key(32);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(), 32,
                                     1000, 32, key.data()),
              1);
    const Bytes body = MCrypt("cbc", key, iv, Pkcs7(Bytes(text.begin(), text.end())), true);
    Bytes all = salt;
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    // EVP_EncodeBlock writes 4 characters for every 3 bytes begun, then a closing null that its
    // return value doesn't count. The extra byte gives the null room and the resize drops it.
    std::string expected(4 * ((all.size() + 2) / 3) + 1, '\0');
    expected.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                                        all.data(), static_cast<int>(all.size()))));

    EXPECT_EQ(Cipher::Encrypt(text, password, std::span<const uint8_t, 32>(salt.data(), 32),
                              std::span<const uint8_t, 32>(iv.data(), 32)),
              expected);
    // Decrypt reads the text built from independent parts, so a mistake shared by Encrypt and
    // Decrypt can't hide here.
    const CipherResult back = Cipher::Decrypt(expected, password);
    ASSERT_TRUE(back.Ok()) << back.Message();
    EXPECT_EQ(back.Value(), text);
}

TEST(MCryptOracle, PinnedCipherTextOfTheUnitTests) {
    // The fixed vector in CryptoCipherTest, rebuilt here from independent parts.
    Bytes salt(32), iv(32);
    // The salt runs from 0 to 31 and the IV from 0x80 to 0x9F. They share no value, so swapping
    // them would show in the text.
    for (int i = 0; i < 32; ++i) {
        salt[i] = static_cast<uint8_t>(i);
        iv[i] = static_cast<uint8_t>(0x80 + i);
    }
    const std::string text = "Hello, pilot!";
    const std::string password = "correct horse battery staple";
    Bytes key(32);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(), 32,
                                     1000, 32, key.data()),
              1);
    const Bytes body = MCrypt("cbc", key, iv, Pkcs7(Bytes(text.begin(), text.end())), true);
    Bytes all = salt;
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), body.begin(), body.end());
    // 13 text bytes pad to 32, and with salt and IV that makes 96 bytes: exactly 128 characters,
    // with no '=' at the end.
    EXPECT_EQ(Base64::Encode(all),
              "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en+q/"
              "VlKfii4VQbqxsTXMY3FHlG1a4Hpllj7/RF0v4aXZ");
}

} // namespace
} // namespace platform
