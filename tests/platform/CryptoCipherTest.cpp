// The game's text cipher: round trips, fresh salt and IV per call, fixed
// vectors, and refusal of every kind of bad input.

#include "platform/crypto/Base64.h"
#include "platform/crypto/Cbc.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/KeyDerivation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace platform {
namespace {

// Encrypts text, takes the decoded bytes apart or damages them, and checks what Cipher::Decrypt
// makes of the result. The tests share one layout: 32 bytes of salt, 32 of IV, then 32-byte cipher
// blocks, the whole in Base64, so an offset such as 64 + 31 points into the decoded form. Tests
// that need repeatable bytes go through FixedEncrypt. kSalt and kIv must stay above kTwoBlocks,
// because globals in one source are initialised from top to bottom and kTwoBlocks is encrypted
// with both.
constexpr std::string_view kPassword = "correct horse battery staple";

Bytes Pattern(size_t count, uint8_t start) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(start + i);
    return bytes;
}

// The salt runs 0x00 to 0x1f and the IV 0x80 to 0x9f, so swapping the two in the output would
// show.
const Bytes kSalt = Pattern(32, 0x00);
const Bytes kIv = Pattern(32, 0x80);

// Borrows the bytes and checks no length: the vector must hold at least 32 and outlive the span.
std::span<const uint8_t, 32> Fixed32(const Bytes& bytes) {
    return std::span<const uint8_t, 32>(bytes.data(), 32);
}

std::string FixedEncrypt(std::string_view text, std::string_view password = kPassword) {
    return Cipher::Encrypt(text, password, Fixed32(kSalt), Fixed32(kIv));
}

Bytes Decode(std::string_view text) {
    return Base64::Decode(text).Value();
}

class CipherRoundTrip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(CipherRoundTrip, GivesTheTextBack) {
    const std::string_view text = GetParam();
    const std::string cipherText = Cipher::Encrypt(text, kPassword);
    // Padding is added even to a full block: 13 bytes of text give 64 + 32 = 96, but 32 bytes give
    // 64 + 64 = 128.
    EXPECT_EQ(Decode(cipherText).size(), 64 + (text.size() / 32 + 1) * 32);
    const CipherResult back = Cipher::Decrypt(cipherText, kPassword);
    ASSERT_TRUE(back.Ok()) << back.Message();
    EXPECT_EQ(back.Value(), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, CipherRoundTrip,
                         ::testing::Values("", "Hello, pilot!", "exactly thirty-two bytes long!!!",
                                           "سلام دنیا ۱۲۳",
                                           "line one\nline two\r\n\ttabbed \xf0\x9f\x9b\xa9"));

TEST(Cipher, RoundTripsOneMegabyte) {
    std::string text;
    text.reserve(1 << 20);
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += "Wave " + std::to_string(i) + ": سلام دنیا ۱۲۳\n";
    text.resize(1 << 20);
    // The resize may cut a character in half, which Decrypt would refuse as not UTF-8. Dropping
    // the trailing continuation bytes, then their lead byte, ends the text on a whole character.
    while (!text.empty() && (static_cast<uint8_t>(text.back()) & 0xc0) == 0x80)
        text.pop_back();
    if (!text.empty() && static_cast<uint8_t>(text.back()) >= 0xc0) text.pop_back();
    const CipherResult back = Cipher::Decrypt(Cipher::Encrypt(text, kPassword), kPassword);
    ASSERT_TRUE(back.Ok()) << back.Message();
    // Compared as a bool so that a failure does not print two megabytes of text.
    EXPECT_TRUE(back.Value() == text);
}

TEST(Cipher, SameTextTwiceGivesDifferentCipherTexts) {
    const std::string a = Cipher::Encrypt("rendezvous at waypoint 4", kPassword);
    const std::string b = Cipher::Encrypt("rendezvous at waypoint 4", kPassword);
    EXPECT_NE(a, b);
    const Bytes da = Decode(a), db = Decode(b);
    // Salt and IV are compared apart, since a change in either one is enough to make the whole
    // texts differ.
    EXPECT_FALSE(std::equal(da.begin(), da.begin() + 32, db.begin())) << "salt repeated";
    EXPECT_FALSE(std::equal(da.begin() + 32, da.begin() + 64, db.begin() + 32)) << "IV repeated";
    EXPECT_EQ(Cipher::Decrypt(a, kPassword).Value(), Cipher::Decrypt(b, kPassword).Value());
}

TEST(Cipher, FixedSaltAndIvGiveAFixedCipherText) {
    const std::string first = FixedEncrypt("Hello, pilot!");
    EXPECT_EQ(first, FixedEncrypt("Hello, pilot!"));
    // Checked against libmcrypt's rijndael-256 by tests_crypto_oracle.
    EXPECT_EQ(first,
              "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en+q/"
              "VlKfii4VQbqxsTXMY3FHlG1a4Hpllj7/RF0v4aXZ");
    const Bytes decoded = Decode(first);
    EXPECT_TRUE(std::equal(kSalt.begin(), kSalt.end(), decoded.begin()));
    EXPECT_TRUE(std::equal(kIv.begin(), kIv.end(), decoded.begin() + 32));
}

struct BadInput {
    const char* name;
    std::string cipherText;
    CryptoError error;
    const char* message;
};

// The position counts decoded bytes, not Base64 characters. Encoding again keeps the text valid
// Base64, so the refusal has to come from a later step.
std::string Corrupt(std::string_view base64, size_t position) {
    Bytes bytes = Decode(base64);
    bytes[position] ^= 0x01;
    return Base64::Encode(bytes);
}

// The count must not exceed the decoded size, or the unsigned subtraction wraps.
std::string DropBytes(std::string_view base64, size_t count) {
    Bytes bytes = Decode(base64);
    bytes.resize(bytes.size() - count);
    return Base64::Encode(bytes);
}

// A cipher text that decrypts cleanly, padding and all, to bytes that are not UTF-8.
std::string EncryptRawBytes(const Bytes& plain) {
    // Salt, iteration count and key length must match what Decrypt uses. With another key the text
    // would most likely fail on its padding and never reach the UTF-8 check.
    const Bytes key = Pbkdf2HmacSha1(kPassword, kSalt, Cipher::kIterations, 32);
    const Bytes body = EncryptCbc(Fixed32(key), Fixed32(kIv), plain);
    Bytes all = kSalt;
    all.insert(all.end(), kIv.begin(), kIv.end());
    all.insert(all.end(), body.begin(), body.end());
    return Base64::Encode(all);
}

// 34 bytes of text fill one block and leave "o!" plus 30 padding bytes of value 30 in the second,
// 128 bytes in all with salt and IV.
const std::string kTwoBlocks = FixedEncrypt("Target acquired. Fox two, fox two!");

class CipherRejects : public ::testing::TestWithParam<BadInput> {};

TEST_P(CipherRejects, WithAClearError) {
    const BadInput& c = GetParam();
    const CipherResult result = Cipher::Decrypt(c.cipherText, kPassword);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error(), c.error);
    EXPECT_EQ(result.Message(), c.message);
}

constexpr auto kWrong = CryptoError::WrongPasswordOrDamaged;
constexpr const char* kWrongMessage = "wrong password or damaged text";

// Dropping 3 bytes leaves 61 after the IV, not whole blocks. Dropping 32 leaves a block that ends
// in the letter 'w', 119, too large for a padding count. The flip at 64 + 31 reaches the last byte
// of the next plain block through the chaining: 30 becomes 31, which the other padding bytes
// contradict.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CipherRejects,
    ::testing::Values(
        BadInput{"Empty", "", CryptoError::TooShort, "too short"},
        BadInput{"NotBase64", "this is not base64!", CryptoError::NotBase64, "not Base64"},
        BadInput{"SpaceInside", kTwoBlocks.substr(0, 8) + " " + kTwoBlocks.substr(8), CryptoError::NotBase64,
                 "not Base64"},
        BadInput{"Base64CutMidGroup", kTwoBlocks.substr(0, kTwoBlocks.size() - 1), CryptoError::NotBase64,
                 "not Base64"},
        BadInput{"SixtyThreeBytes", Base64::Encode(Bytes(63, 7)), CryptoError::TooShort, "too short"},
        BadInput{"SaltAndIvOnly", Base64::Encode(Pattern(64, 1)), CryptoError::TooShort, "too short"},
        BadInput{"TruncatedByThreeBytes", DropBytes(kTwoBlocks, 3), CryptoError::BadLength,
                 "damaged text: length is not whole blocks"},
        BadInput{"TruncatedByABlock", DropBytes(kTwoBlocks, 32), kWrong, kWrongMessage},
        BadInput{"FlippedSaltByte", Corrupt(kTwoBlocks, 5), kWrong, kWrongMessage},
        BadInput{"FlippedLastBlockByte", Corrupt(kTwoBlocks, 64 + 32 + 20), kWrong, kWrongMessage},
        BadInput{"FlippedPaddingByte", Corrupt(kTwoBlocks, 64 + 31), kWrong, kWrongMessage},
        BadInput{"NotUtf8", EncryptRawBytes({'o', 'k', 0xc0, 0x80}), CryptoError::NotUtf8,
                 "not UTF-8: wrong password or damaged text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cipher, RejectsTheWrongPassword) {
    const CipherResult result = Cipher::Decrypt(kTwoBlocks, "correct horse battery stapler");
    ASSERT_FALSE(result.Ok());
    // The salt and IV of kTwoBlocks are fixed, so this wrong password gives the same garbage in
    // each run and the exact message can be expected.
    EXPECT_EQ(result.Message(), kWrongMessage);
    EXPECT_TRUE(Cipher::Decrypt(kTwoBlocks, "").Error() != CryptoError::None);
}

TEST(Cipher, RejectsManyWrongPasswords) {
    // Detection is by chance (padding, then UTF-8), so try a good number.
    const std::string cipherText = Cipher::Encrypt("Bogey at six o'clock", kPassword);
    // About one wrong key in 256 leaves a last byte of 1, which is valid padding; the UTF-8 check
    // then has to refuse the other 31 bytes.
    for (int i = 0; i < 100; ++i) {
        const std::string password = "guess " + std::to_string(i);
        EXPECT_FALSE(Cipher::Decrypt(cipherText, password).Ok()) << password;
    }
}

TEST(Cipher, DetectsAnyFlippedBitInSaltOrLastBlock) {
    const Bytes good = Decode(kTwoBlocks);
    std::vector<size_t> positions;
    for (size_t i = 0; i < 32; ++i)
        positions.push_back(i); // salt
    for (size_t i = good.size() - 32; i < good.size(); ++i)
        positions.push_back(i); // last block
    for (const size_t position : positions) {
        // Bits 0, 3 and 6 of 64 positions make 192 decryptions, each on a fresh copy with a single
        // bit changed.
        for (int bit = 0; bit < 8; bit += 3) {
            Bytes bad = good;
            bad[position] ^= static_cast<uint8_t>(1 << bit);
            EXPECT_FALSE(Cipher::Decrypt(Base64::Encode(bad), kPassword).Ok()) << position << "/" << bit;
        }
    }
}

TEST(Cipher, AcceptsWrappedLines) {
    std::string wrapped = kTwoBlocks;
    // The step is 64 characters plus the two just inserted, so the breaks go in at 64 and 130 and
    // each full line keeps 64 characters.
    for (size_t at = 64; at < wrapped.size(); at += 66)
        wrapped.insert(at, "\r\n");
    const CipherResult result = Cipher::Decrypt(wrapped, kPassword);
    ASSERT_TRUE(result.Ok()) << result.Message();
    EXPECT_EQ(result.Value(), "Target acquired. Fox two, fox two!");
}

} // namespace
} // namespace platform
