/*
 * Converts client numbers to seven-character invite codes and back, and checks that nothing is
 * lost on the way. Both directions report failure by value: ClientNoToInvID gives "-" for a number
 * without a code, InvID2ClientNo gives -1 for a code without a number. Damaged codes then go to
 * the decoder, and the base-36 helpers are pinned on their own.
 */
#include "core/InviteCode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using invite::ClientNoToInvID;
using invite::InvID2ClientNo;

TEST(InviteCode, RoundTripsAcrossTheRange) {
    // A stride that is prime and not a power of 36 visits every digit pattern.
    for (int64_t n = 0; n <= invite::kMaxClientNo; n += 7919) {
        std::string code = ClientNoToInvID(n);
        ASSERT_EQ(code.size(), 7u) << n;
        ASSERT_EQ(InvID2ClientNo(code), n) << code;
    }
    // 35 and 1295 are the largest one-digit and two-digit numbers in base 36, so 36 and 1296 test
    // the carry; 2147483647 is the 32-bit signed limit.
    for (int64_t n : {int64_t{0}, int64_t{1}, int64_t{35}, int64_t{36}, int64_t{1295}, int64_t{1296},
                      int64_t{2147483647}, invite::kMaxClientNo - 1, invite::kMaxClientNo})
        EXPECT_EQ(InvID2ClientNo(ClientNoToInvID(n)), n) << n;
}

// The server builds the same codes: these values pin the shared constants.
TEST(InviteCode, FixedCodes) {
    struct Case {
        int64_t no;
        const char* code;
    };
    // Going from 0 to 1 changes the first and last characters and leaves the middle five, t4hx8,
    // as they were.
    for (const Case& c : {Case{0, "bt4hx8c"}, Case{1, "ct4hx8h"}, Case{123456, "n2i6n1n"},
                          Case{invite::kMaxClientNo, "asw9io1"}}) {
        EXPECT_EQ(ClientNoToInvID(c.no), c.code) << c.no;
        EXPECT_EQ(InvID2ClientNo(c.code), c.no) << c.code;
    }
}

TEST(InviteCode, AnyCaseIsAccepted) {
    std::string code = ClientNoToInvID(987654321);
    std::string upper = code;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(InvID2ClientNo(upper), 987654321);
}

TEST(InviteCode, EveryOneCharacterChangeIsRejected) {
    for (int64_t n : {int64_t{0}, int64_t{4242}, int64_t{1999999999}}) {
        const std::string code = ClientNoToInvID(n);
        for (size_t pos = 0; pos < code.size(); ++pos) {
            for (int v = 0; v < invite::kBase; ++v) {
                std::string changed = code;
                changed[pos] = invite::CodeToChar(v);
                // Putting the same character back gives the valid code again, which must not count
                // as a change.
                if (changed == code) continue;
                EXPECT_EQ(InvID2ClientNo(changed), -1) << changed;
            }
        }
    }
}

TEST(InviteCode, MalformedCodes) {
    const std::string good = ClientNoToInvID(777);
    // The NUL case still has seven characters (3 + 1 + 3), so its content must cause the
    // rejection, not its length. "-" is the encoder's own failure result, and '{' directly follows
    // 'z' in ASCII.
    for (const std::string& bad : {std::string(), good.substr(0, 6), good + "0", std::string("-"),
                                   good.substr(0, 6) + "!", good.substr(0, 6) + " ", std::string("{{{{{{{"),
                                   good.substr(0, 3) + std::string(1, '\0') + good.substr(4)})
        EXPECT_EQ(InvID2ClientNo(bad), -1) << bad;
}

TEST(InviteCode, NumbersWithoutACode) {
    EXPECT_EQ(ClientNoToInvID(-1), "-");
    EXPECT_EQ(ClientNoToInvID(invite::kMaxClientNo + 1), "-");
}

TEST(InviteCode, Helpers) {
    EXPECT_EQ(invite::PowerInt(36, 0), 1);
    EXPECT_EQ(invite::PowerInt(36, -3), 1);
    EXPECT_EQ(invite::PowerInt(36, 2), 1296);
    EXPECT_EQ(invite::PowerInt(-2, 3), -8);
    for (int v = 0; v < 36; ++v) EXPECT_EQ(invite::CharToCode(invite::CodeToChar(v)), v);
    EXPECT_EQ(invite::CodeToChar(10), 'a');
    EXPECT_EQ(invite::CodeToChar(35), 'z');
    EXPECT_EQ(invite::CharToCode('Z'), 35);
    // ':' comes right after '9' and '`' right before 'a' in ASCII, so these catch range checks
    // that are off by one.
    EXPECT_EQ(invite::CharToCode(':'), -1);
    EXPECT_EQ(invite::CharToCode('`'), -1);
}
