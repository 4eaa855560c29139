// Rijndael, CBC with PKCS#7, Base64, PBKDF2-HMAC-SHA1, random bytes and UTF-8
// validation, each against published vectors where there are some.

#include "platform/crypto/Base64.h"
#include "platform/crypto/Cbc.h"
#include "platform/crypto/KeyDerivation.h"
#include "platform/crypto/Rijndael.h"
#include "platform/crypto/Utf8.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <random>
#include <string>
#include <string_view>

namespace platform {
namespace {

// Checks each crypto building block by itself, from the bare block cipher up to CBC, then the
// encodings, key derivation and text validation around it. Most sections pair a small struct of
// inputs and expected results with a parameterised test, so a new case is usually one more row.
// The helpers at the top turn hex into bytes and back and make counted or seeded data; the
// generators have fixed seeds, so a failure comes back in the next run. Fixed vectors pin the
// exact output, while round trips only show that two directions agree.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Takes two digits at a time, so a odd last digit would be dropped without notice; std::stoi
    // throws on a pair that does not start with a hex digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Writes lower-case digits, high half first, so expected strings in the vectors must be lower case
// too: 0xc6 gives "c6".
std::string ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

// Counts up from 0 and wraps after 255, so 256 bytes hold each value once.
Bytes Sequence(size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

Bytes RandomFill(std::mt19937& rng, size_t count) {
    Bytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
    return bytes;
}

// Borrows the first N bytes without a length check; the vector must have at least N and outlive
// the span.
template <size_t N> std::span<const uint8_t, N> Fixed(const Bytes& bytes) {
    return std::span<const uint8_t, N>(bytes.data(), N);
}

// ---- Rijndael ----

struct BlockVector {
    const char* name;
    Bytes key;
    // Its length also picks the block size of the cipher under test, 16 or 32 bytes.
    Bytes plain;
    const char* cipherHex;
};

class RijndaelKnownAnswer : public ::testing::TestWithParam<BlockVector> {};

TEST_P(RijndaelKnownAnswer, EncryptsAndDecrypts) {
    const BlockVector& v = GetParam();
    const Rijndael cipher(v.key, v.plain.size());
    Bytes block(v.plain.size());
    cipher.EncryptBlock(v.plain, block);
    EXPECT_EQ(ToHex(block), v.cipherHex);
    // Input and output are the same buffer here, so DecryptBlock has to cope with overwriting what
    // it reads.
    cipher.DecryptBlock(block, block);
    EXPECT_EQ(block, v.plain);
}

const Bytes kFipsPlain = FromHex("00112233445566778899aabbccddeeff");

INSTANTIATE_TEST_SUITE_P(
    Vectors, RijndaelKnownAnswer,
    ::testing::Values(BlockVector{"Block256Key256Zero", Bytes(32, 0), Bytes(32, 0),
                                  "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
                      // FIPS-197 appendix C: AES is Rijndael with the 128-bit block.
                      BlockVector{"Aes128", Sequence(16), kFipsPlain, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      BlockVector{"Aes192", Sequence(24), kFipsPlain, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                      BlockVector{"Aes256", Sequence(32), kFipsPlain, "8ea2b7ca516745bfeafc49904b496089"}),
    [](const auto& info) { return std::string(info.param.name); });

// The longer of key and block decides, as its count of 4-byte words plus 6: a 16-byte key with a
// 32-byte block gives 8 + 6 = 14, a 24-byte key with a 16-byte block 6 + 6 = 12.
TEST(Rijndael, RoundCounts) {
    EXPECT_EQ(Rijndael(Bytes(32, 0), 32).Rounds(), 14);
    EXPECT_EQ(Rijndael(Bytes(16, 0), 32).Rounds(), 14);
    EXPECT_EQ(Rijndael(Bytes(16, 0), 16).Rounds(), 10);
    EXPECT_EQ(Rijndael(Bytes(24, 0), 16).Rounds(), 12);
}

TEST(Rijndael, Block128MatchesOpenSslAes) {
    std::mt19937 rng(1);
    for (const size_t keyBytes : {16, 24, 32}) {
        // ECB on one block is the bare block cipher and takes no IV, so its output compares
        // directly with EncryptBlock.
        const EVP_CIPHER* aes = keyBytes == 16   ? EVP_aes_128_ecb()
                                : keyBytes == 24 ? EVP_aes_192_ecb()
                                                 : EVP_aes_256_ecb();
        for (int trial = 0; trial < 20; ++trial) {
            const Bytes key = RandomFill(rng, keyBytes);
            const Bytes plain = RandomFill(rng, 16);
            // Room for one block more than the input, the margin OpenSSL asks of an update call;
            // it is cut to 16 before the comparison.
            Bytes expected(32);
            int length = 0;
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            ASSERT_EQ(EVP_EncryptInit_ex(ctx, aes, nullptr, key.data(), nullptr), 1);
            // With padding off, the 16 bytes are the whole message and no final call is needed.
            EVP_CIPHER_CTX_set_padding(ctx, 0);
            ASSERT_EQ(EVP_EncryptUpdate(ctx, expected.data(), &length, plain.data(), 16), 1);
            EVP_CIPHER_CTX_free(ctx);
            ASSERT_EQ(length, 16);
            expected.resize(16);

            Bytes actual(16);
            Rijndael(key, 16).EncryptBlock(plain, actual);
            EXPECT_EQ(actual, expected) << "key " << ToHex(key);
        }
    }
}

TEST(Rijndael, Block256RoundTripsRandomBlocks) {
    std::mt19937 rng(2);
    for (int trial = 0; trial < 50; ++trial) {
        // Odd trials use a 32-byte key and even ones a 16-byte key, so the key schedule is also
        // run with a key shorter than the block.
        const Bytes key = RandomFill(rng, trial % 2 ? 32 : 16);
        const Bytes plain = RandomFill(rng, 32);
        const Rijndael cipher(key, 32);
        Bytes block(32);
        cipher.EncryptBlock(plain, block);
        // Without this, a cipher that changed nothing in either direction would pass the round
        // trip.
        EXPECT_NE(block, plain);
        cipher.DecryptBlock(block, block);
        EXPECT_EQ(block, plain);
    }
}

// ---- CBC ----

const Bytes kKey = Sequence(32);
// Must stay 64 hex digits, since Fixed<32> reads 32 bytes whatever the length.
const Bytes kIv = FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f00112233445566778899aabbccddeeff");

TEST(Cbc, PadsToTheNextWholeBlockAndRoundTrips) {
    for (const size_t size : {0, 1, 31, 32, 33, 64, 100}) {
        const Bytes plain = Sequence(size);
        const Bytes cipher = EncryptCbc(Fixed<32>(kKey), Fixed<32>(kIv), plain);
        // A whole number of blocks still gains one of padding: 31 bytes give 32, while 32 give 64
        // and 64 give 96.
        EXPECT_EQ(cipher.size(), (size / 32 + 1) * 32) << size;
        const BytesResult back = DecryptCbc(Fixed<32>(kKey), Fixed<32>(kIv), cipher);
        ASSERT_TRUE(back.Ok()) << size << ": " << back.Message();
        EXPECT_EQ(back.Value(), plain);
    }
}

TEST(Cbc, ChainsBlocks) {
    // Two equal plain blocks must not give two equal cipher blocks.
    const Bytes cipher = EncryptCbc(Fixed<32>(kKey), Fixed<32>(kIv), Bytes(64, 'a'));
    // The input fills two equal blocks and the padding makes a third; only the first two cipher
    // blocks are compared. They differ because each plain block is mixed with the cipher block
    // before it.
    EXPECT_FALSE(std::equal(cipher.begin(), cipher.begin() + 32, cipher.begin() + 32));
}

TEST(Cbc, RejectsLengthsThatAreNotWholeBlocks) {
    // Zero is in the list because even empty text encrypts to one block of padding, so an empty
    // cipher text cannot be a real one.
    for (const size_t size : {0, 1, 31, 33, 63}) {
        const BytesResult result = DecryptCbc(Fixed<32>(kKey), Fixed<32>(kIv), Bytes(size, 0));
        EXPECT_EQ(result.Error(), CryptoError::BadLength) << size;
    }
}

struct PaddingCase {
    const char* name;
    // Must be exactly 32 bytes: the test keeps a single cipher block and compares against this
    // one.
    Bytes lastBlock;
    // Otherwise the bytes left once the padding is gone, such as 29 after three bytes of value 3.
    int plainSize; // -1: the padding must be refused
};

// Fills 32 bytes and overwrites the end with the tail, which must not be longer than the block:
// 'x' with {3, 3, 3} gives 29 letters and three padding bytes.
Bytes Block(uint8_t fill, std::initializer_list<uint8_t> tail) {
    Bytes block(32, fill);
    std::copy(tail.begin(), tail.end(), block.end() - static_cast<std::ptrdiff_t>(tail.size()));
    return block;
}

class CbcPadding : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(CbcPadding, ChecksStrictly) {
    // Encrypting exactly one block and dropping the padding block EncryptCbc
    // adds gives a cipher text whose only block decrypts to lastBlock.
    const PaddingCase& c = GetParam();
    Bytes cipher = EncryptCbc(Fixed<32>(kKey), Fixed<32>(kIv), c.lastBlock);
    // The full block grew to 64 bytes of cipher text; the second half holds only the added
    // padding.
    cipher.resize(32);
    const BytesResult result = DecryptCbc(Fixed<32>(kKey), Fixed<32>(kIv), cipher);
    if (c.plainSize < 0) {
        EXPECT_EQ(result.Error(), CryptoError::BadPadding);
        EXPECT_EQ(result.Message(), "bad padding");
    } else {
        ASSERT_TRUE(result.Ok()) << result.Message();
        EXPECT_EQ(result.Value(), Bytes(c.lastBlock.begin(), c.lastBlock.begin() + c.plainSize));
    }
}

// The last byte is the count, valid from 1 to 32, so 0, 33, 0xff and the letter 'e' (101) are
// refused outright. In the unequal rows the count is in range but a byte it covers differs: {2, 3,
// 3} claims three bytes of 3 and finds a 2.
INSTANTIATE_TEST_SUITE_P(Cases, CbcPadding,
                         ::testing::Values(PaddingCase{"One", Block('x', {1}), 31},
                                           PaddingCase{"Three", Block('x', {3, 3, 3}), 29},
                                           PaddingCase{"WholeBlock", Bytes(32, 32), 0},
                                           PaddingCase{"Zero", Block('x', {0}), -1},
                                           PaddingCase{"ThirtyThree", Bytes(32, 33), -1},
                                           PaddingCase{"High", Block('x', {0xff}), -1},
                                           PaddingCase{"Unequal", Block('x', {2, 3, 3}), -1},
                                           PaddingCase{"UnequalFarEnd", Block(32, {31}), -1},
                                           PaddingCase{"TextByte", Block('x', {'e'}), -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Base64 ----

struct Base64Vector {
    const char* plain;
    const char* encoded;
};

class Base64Rfc4648 : public ::testing::TestWithParam<Base64Vector> {};

TEST_P(Base64Rfc4648, EncodesAndDecodes) {
    const std::string_view plain = GetParam().plain;
    const Bytes bytes(plain.begin(), plain.end());
    EXPECT_EQ(Base64::Encode(bytes), GetParam().encoded);
    const BytesResult decoded = Base64::Decode(GetParam().encoded);
    ASSERT_TRUE(decoded.Ok()) << decoded.Message();
    EXPECT_EQ(decoded.Value(), bytes);
}

// The lengths run through each remainder of three: one byte left over ends in "==", two in "=",
// none without padding.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64Rfc4648,
                         ::testing::Values(Base64Vector{"", ""}, Base64Vector{"f", "Zg=="},
                                           Base64Vector{"fo", "Zm8="}, Base64Vector{"foo", "Zm9v"},
                                           Base64Vector{"foob", "Zm9vYg=="},
                                           Base64Vector{"fooba", "Zm9vYmE="},
                                           Base64Vector{"foobar", "Zm9vYmFy"}));

TEST(Base64, RoundTripsEveryByteAndLength) {
    std::mt19937 rng(3);
    // Lengths 0 to 99 meet each padding form many times; the 256-byte sequence below makes sure
    // that no byte value is left to chance.
    for (size_t size = 0; size < 100; ++size) {
        const Bytes bytes = RandomFill(rng, size);
        const BytesResult back = Base64::Decode(Base64::Encode(bytes));
        ASSERT_TRUE(back.Ok()) << size;
        EXPECT_EQ(back.Value(), bytes);
    }
    const Bytes all = Sequence(256);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)).Value(), all);
}

TEST(Base64, IgnoresLineBreaksOnly) {
    // One break falls inside the group "YmFy", so groups must be counted over the characters that
    // remain, not line by line.
    const BytesResult decoded = Base64::Decode("Zm9v\r\nYm\nFy\n");
    ASSERT_TRUE(decoded.Ok()) << decoded.Message();
    EXPECT_EQ(decoded.Value(), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
}

class Base64Rejects : public ::testing::TestWithParam<const char*> {};

TEST_P(Base64Rejects, WithNotBase64) {
    const BytesResult result = Base64::Decode(GetParam());
    EXPECT_EQ(result.Error(), CryptoError::NotBase64);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the detail after the colon may vary.
    EXPECT_EQ(result.Message().rfind("not Base64: ", 0), 0u) << result.Message();
}

// The last two rows have the right length and alphabet but leave bits set that no byte uses. In
// "Zg==" the 'g' is 32, with its low four bits zero; 'h' is 33 and sets one of them. Accepting
// both would give one byte two spellings.
INSTANTIATE_TEST_SUITE_P(BadText, Base64Rejects,
                         ::testing::Values("Zg", "Zm9", "Zm9vY", "Zm9v Zm9v", "Zm9v\tZm9v", " Zm9v",
                                           "Zm9v-_-_", "Zm9v\xc3\xa9", "Zg=", "=Zg=", "Zm=v",
                                           "Z===", "====", "Zg==Zg==", "Zg==\n=", "Zh==", "Zm9="));

TEST(Base64, RejectsEmbeddedNul) {
    // The explicit length carries the view past the NUL; without it only "Zm9v" would be seen,
    // which is valid. Eight characters are two whole groups, so the length cannot be the cause of
    // the refusal.
    EXPECT_EQ(Base64::Decode(std::string_view("Zm9v\0Zm9", 8)).Error(), CryptoError::NotBase64);
}

// ---- PBKDF2-HMAC-SHA1 (RFC 6070) ----

struct Pbkdf2Vector {
    // Views rather than C strings, since one vector has a NUL inside both password and salt.
    std::string_view password;
    std::string_view salt;
    int iterations;
    const char* keyHex;
};

class Pbkdf2Rfc6070 : public ::testing::TestWithParam<Pbkdf2Vector> {};

TEST_P(Pbkdf2Rfc6070, Matches) {
    const Pbkdf2Vector& v = GetParam();
    const Bytes salt(v.salt.begin(), v.salt.end());
    const std::string_view expected = v.keyHex;
    // The key length comes from the expected hex, two digits a byte. The 50-digit vector asks for
    // 25 bytes, more than the 20 of one SHA-1 output, so it also covers joining a second block.
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1(v.password, salt, v.iterations, expected.size() / 2)), expected);
}

using namespace std::string_view_literals;
// The sv suffix keeps the characters after the NUL; a plain literal would turn into a view of just
// "pass".
INSTANTIATE_TEST_SUITE_P(
    Vectors, Pbkdf2Rfc6070,
    ::testing::Values(Pbkdf2Vector{"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
                      Pbkdf2Vector{"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
                      Pbkdf2Vector{"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
                      Pbkdf2Vector{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
                                   "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
                      Pbkdf2Vector{"pass\0word"sv, "sa\0lt"sv, 4096, "56fa6aa75548099dcc37d7f03425e0c3"}));

TEST(RandomBytes, GivesTheCountAskedForAndDiffers) {
    EXPECT_TRUE(RandomBytes(0).empty());
    const Bytes a = RandomBytes(32);
    const Bytes b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to fail this by chance.
    EXPECT_NE(a, b);
}

// ---- UTF-8 ----

struct Utf8Case {
    std::string_view text;
    bool valid;
};

class Utf8Validation : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validation, Classifies) {
    // A failure shows the text as hex, because broken sequences would not print legibly.
    EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid)
        << ToHex({reinterpret_cast<const uint8_t*>(GetParam().text.data()), GetParam().text.size()});
}

// The rows sit on both sides of each limit: e0 a0 80 is U+0800, the first to need three bytes,
// while e0 9f bf spells U+07FF one byte too long. ed 9f bf is U+D7FF, just below the surrogates,
// and ed a0 80 the first of them. f4 8f bf bf is U+10FFFF and f4 90 80 80 one past it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Validation,
    ::testing::Values(Utf8Case{"", true}, Utf8Case{"plain ASCII", true}, Utf8Case{"\0"sv, true},
                      Utf8Case{"سلام دنیا ۱۲۳", true}, Utf8Case{"\xc2\x80", true}, Utf8Case{"\xdf\xbf", true},
                      Utf8Case{"\xe0\xa0\x80", true}, Utf8Case{"\xed\x9f\xbf", true},
                      Utf8Case{"\xee\x80\x80", true}, Utf8Case{"\xf0\x90\x80\x80", true},
                      Utf8Case{"\xf0\x9f\x98\x80", true}, Utf8Case{"\xf4\x8f\xbf\xbf", true},
                      // Overlong forms.
                      Utf8Case{"\xc0\x80", false}, Utf8Case{"\xc1\xbf", false},
                      Utf8Case{"\xe0\x80\x80", false}, Utf8Case{"\xe0\x9f\xbf", false},
                      Utf8Case{"\xf0\x80\x80\x80", false}, Utf8Case{"\xf0\x8f\xbf\xbf", false},
                      // Surrogates.
                      Utf8Case{"\xed\xa0\x80", false}, Utf8Case{"\xed\xbf\xbf", false},
                      // Past U+10FFFF.
                      Utf8Case{"\xf4\x90\x80\x80", false}, Utf8Case{"\xf5\x80\x80\x80", false},
                      Utf8Case{"\xff", false},
                      // Broken sequences.
                      Utf8Case{"\x80", false}, Utf8Case{"a\xbf", false}, Utf8Case{"\xc3", false},
                      Utf8Case{"\xe2\x82", false}, Utf8Case{"\xf0\x9f\x98", false},
                      Utf8Case{"\xe2\x28\xa1", false}, Utf8Case{"\xe2\x82\x28", false},
                      Utf8Case{"\xc3\xa9\xc3", false}));

} // namespace
} // namespace platform
