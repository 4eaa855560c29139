/*
 * Checks that enciphered text comes back whole, that failures give an error instead of a text, and
 * that bytes which are not UTF-8 are replaced. The fixture puts a password into the engine's
 * overrides, which calls without a password argument use, and clears them afterwards. Its tests
 * are skipped without a platform cipher; the UTF-8 table runs either way.
 */
#include "core/Cipher.h"

#include "engine/Log.h"
#include "engine/Overrides.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {
struct CipherFixture : ::testing::Test {
    void SetUp() override {
        if (!Cipher::Available()) GTEST_SKIP() << "no platform cipher in this build";
        engine::Log::SetPrint(false);
        engine::Overrides::Clear();
        engine::Overrides::Set(Cipher::kPasswordSetting, "test-password");
    }
    void TearDown() override {
        engine::Overrides::Clear();
        engine::Log::SetPrint(true);
    }
};
} // namespace

TEST_F(CipherFixture, RoundTripWithTheGamePassword) {
    for (const std::string& text : {std::string(), std::string("{\"gold\":10}"),
                                    std::string("\xD8\xAE\xD9\x84\xD8\xA8\xD8\xA7\xD9\x86")}) {
        std::string once = Cipher::Encrypt(text);
        EXPECT_NE(once, Cipher::Encrypt(text)) << "fresh salt and IV every time";
        Deciphered back = Cipher::Decrypt(once);
        ASSERT_TRUE(back.Ok()) << back.error;
        EXPECT_EQ(*back.text, text);
        EXPECT_TRUE(back.error.empty());
    }
}

TEST_F(CipherFixture, FailuresAreExplicit) {
    const std::string sealed = Cipher::Encrypt("hello");
    // One character in the IV and one in the cipher block.
    std::string damaged = sealed;
    // Swaps in another base64 letter, so the text still decodes and the damage has to be noticed
    // later.
    for (size_t at : {size_t{80}, size_t{100}}) damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
    // In order: a wrong password, text that cannot be decoded, a text cut short, and the damaged
    // one.
    for (const auto& [text, password] : {std::pair<std::string, std::string>{sealed, "other"},
                                         {"not base64 at all!", "test-password"},
                                         {sealed.substr(0, 40), "test-password"},
                                         {damaged, "test-password"}}) {
        Deciphered result = Cipher::Decrypt(text, password);
        EXPECT_FALSE(result.Ok());
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.error.find(password), std::string::npos) << "no password in messages";
    }
}

TEST_F(CipherFixture, NoPasswordSetting) {
    // Sealed while the password is still set, so the missing setting is the only reason for the
    // failure below.
    const std::string sealed = Cipher::Encrypt("hello");
    engine::Overrides::Clear();
    EXPECT_FALSE(Cipher::HasPassword());
    Deciphered result = Cipher::Decrypt(sealed);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(Cipher::kPasswordSetting), std::string::npos);
}

TEST_F(CipherFixture, FixedSaltAndIvRepeat) {
    std::array<uint8_t, Cipher::kSaltBytes> salt{};
    std::array<uint8_t, Cipher::kIvBytes> iv{};
    for (size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>(0xA0 + i);
    std::string a = Cipher::Encrypt("fixed", "P", salt, iv);
    EXPECT_EQ(a, Cipher::Encrypt("fixed", "P", salt, iv));
    // Only the password is passed here, so the salt and IV must travel inside the enciphered text.
    EXPECT_EQ(*Cipher::Decrypt(a, "P").text, "fixed");
}

TEST_F(CipherFixture, MalformedUtf8IsReplacedNotLost) {
    // The literal is split because "\xFFb" would be read as one longer hex escape.
    Deciphered back = Cipher::Decrypt(Cipher::Encrypt(std::string("a\xFF" "b")));
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(*back.text, "a\xEF\xBF\xBD" "b");
}

TEST(CipherUtf8, Validation) {
    struct Case {
        std::string text;
        bool ok;
        std::string repaired;
    };
    // Each bad byte becomes its own U+FFFD (EF BF BD): the overlong pair gives two, the surrogate
    // three. In the text cut short, "ab" stays and its two leftover bytes give two.
    for (const Case& c : {Case{"plain", true, "plain"}, Case{"\xC3\xA9", true, "\xC3\xA9"},
                          Case{"\xF0\x9F\x9B\xA9", true, "\xF0\x9F\x9B\xA9"},
                          Case{"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},       // overlong
                          Case{"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
                          Case{"\xF4\x90\x80\x80", false,
                               "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // above U+10FFFF
                          Case{"ab\xE2\x82", false, "ab\xEF\xBF\xBD\xEF\xBF\xBD"}}) {  // cut short
        EXPECT_EQ(Cipher::IsUtf8(c.text), c.ok) << c.text;
        EXPECT_EQ(Cipher::ToUtf8(c.text), c.repaired) << c.text;
        EXPECT_TRUE(Cipher::IsUtf8(Cipher::ToUtf8(c.text)));
    }
}
