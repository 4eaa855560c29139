#pragma once
// Invite codes. Every player number from 0 to 36^6 - 1 has one seven-character
// code: the six base-36 digits of the number, mixed with fixed addends and
// multipliers, and a check character that catches any one mistyped character. The game builds codes for the
// restore request and decodes the codes players type in; the reference server
// builds the invite part of the account's save code. Both include this header,
// so the constants below are fixed for good once codes are in players' hands.
//
// Header-only and standard-library-only on purpose: the server includes it
// without linking the game's libraries.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace invite {

inline constexpr int kBase = 36;
inline constexpr int kDigitCount = 6;
inline constexpr int kCodeLength = 7;
/// Largest player number that has a code: 36^6 - 1.
inline constexpr int64_t kMaxClientNo = 2176782335;

// Mixing of the digits d0 (highest) .. d5 (lowest) into c0 .. c5, all mod 36:
//   c0 = A0 + d5
//   c1 = A1 + d4
//   c2 = A2 + d3 + M2[1]*d4
//   c3 = A3 + d1 + M3[0]*d3 + M3[1]*d4
//   c4 = A4 + d2 + M4[0]*d3 + M4[1]*d4
//   c5 = A5 + d0 + M5[0]*d3 + M5[1]*d4
// Each character brings in one new digit with multiplier 1, so decoding
// undoes the characters one after another.
inline constexpr std::array<int, 6> kAddend = {11, 29, 4, 17, 33, 8};
inline constexpr std::array<int, 2> kMixC2 = {1, 7};  ///< multipliers of d3 and d4 in c2
inline constexpr std::array<int, 2> kMixC3 = {5, 2};  ///< multipliers of d3 and d4 in c3
inline constexpr std::array<int, 2> kMixC4 = {3, 11}; ///< multipliers of d3 and d4 in c4
inline constexpr std::array<int, 2> kMixC5 = {13, 6}; ///< multipliers of d3 and d4 in c5
/// Weights of c0 .. c5 in the check character c6. Each is coprime with 36, so
/// changing any single character always changes the check.
inline constexpr std::array<int, 6> kCheckWeight = {5, 7, 11, 13, 17, 19};

/// a raised to the power p (a multiplied by itself p times); 1 for p <= 0.
/// Wraps on overflow instead of being undefined.
constexpr int64_t PowerInt(int64_t a, int p) {
    uint64_t r = 1;
    for (int i = 0; i < p; ++i) r *= static_cast<uint64_t>(a);
    return static_cast<int64_t>(r);
}

/// '0'..'9' for 0..9 and 'a'..'z' for 10..35; '?' for anything else.
constexpr char CodeToChar(int code) {
    if (code >= 0 && code <= 9) return static_cast<char>('0' + code);
    if (code >= 10 && code <= 35) return static_cast<char>('a' + code - 10);
    return '?';
}

/// The inverse of CodeToChar, accepting upper case too; -1 for a character
/// that is not a base-36 digit.
constexpr int CharToCode(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
    return -1;
}

constexpr int Mod36(int64_t v) {
    int64_t m = v % kBase;
    return static_cast<int>(m < 0 ? m + kBase : m);
}

constexpr int CheckChar(const std::array<int, 7>& c) {
    int64_t sum = 0;
    for (int i = 0; i < kDigitCount; ++i) sum += static_cast<int64_t>(kCheckWeight[i]) * c[i];
    return Mod36(sum);
}

/// The seven character values of a player number, or all -1 when it has no code.
constexpr std::array<int, 7> Encode(int64_t clientNo) {
    std::array<int, 7> c = {-1, -1, -1, -1, -1, -1, -1};
    if (clientNo < 0 || clientNo > kMaxClientNo) return c;
    std::array<int, 6> d{};
    int64_t n = clientNo;
    for (int i = kDigitCount - 1; i >= 0; --i) {
        d[i] = static_cast<int>(n % kBase);
        n /= kBase;
    }
    c[0] = Mod36(kAddend[0] + d[5]);
    c[1] = Mod36(kAddend[1] + d[4]);
    c[2] = Mod36(kAddend[2] + kMixC2[0] * d[3] + kMixC2[1] * d[4]);
    c[3] = Mod36(kAddend[3] + d[1] + kMixC3[0] * d[3] + kMixC3[1] * d[4]);
    c[4] = Mod36(kAddend[4] + d[2] + kMixC4[0] * d[3] + kMixC4[1] * d[4]);
    c[5] = Mod36(kAddend[5] + d[0] + kMixC5[0] * d[3] + kMixC5[1] * d[4]);
    c[6] = CheckChar(c);
    return c;
}

/// The player number of seven character values, or -1 when the check fails.
constexpr int64_t Decode(const std::array<int, 7>& c) {
    for (int v : c)
        if (v < 0 || v >= kBase) return -1;
    if (c[6] != CheckChar(c)) return -1;
    std::array<int64_t, 6> d{};
    d[5] = Mod36(c[0] - kAddend[0]);
    d[4] = Mod36(c[1] - kAddend[1]);
    d[3] = Mod36(c[2] - kAddend[2] - kMixC2[1] * d[4]);
    d[1] = Mod36(c[3] - kAddend[3] - kMixC3[0] * d[3] - kMixC3[1] * d[4]);
    d[2] = Mod36(c[4] - kAddend[4] - kMixC4[0] * d[3] - kMixC4[1] * d[4]);
    d[0] = Mod36(c[5] - kAddend[5] - kMixC5[0] * d[3] - kMixC5[1] * d[4]);
    int64_t n = 0;
    for (int i = 0; i < kDigitCount; ++i) n = n * kBase + d[i];
    return n;
}

static_assert(kMixC2[0] == 1, "c2 brings in d3 with multiplier 1");
static_assert(PowerInt(kBase, kDigitCount) - 1 == kMaxClientNo);
static_assert(Decode(Encode(0)) == 0 && Decode(Encode(kMaxClientNo)) == kMaxClientNo);
static_assert(Decode(Encode(123456789)) == 123456789);

/// The code of a player number in lower case, or "-" when the number has none
/// (negative or above kMaxClientNo).
inline std::string ClientNoToInvID(int64_t clientNo) {
    std::array<int, 7> c = Encode(clientNo);
    if (c[0] < 0) return "-";
    std::string code(kCodeLength, '0');
    for (int i = 0; i < kCodeLength; ++i) code[i] = CodeToChar(c[i]);
    return code;
}

/// The player number of a code in any letter case, or -1 when the code is not
/// seven base-36 characters or its check character does not match.
inline int64_t InvID2ClientNo(std::string_view code) {
    if (code.size() != static_cast<size_t>(kCodeLength)) return -1;
    std::array<int, 7> c{};
    for (int i = 0; i < kCodeLength; ++i) c[i] = CharToCode(code[i]);
    return Decode(c);
}

} // namespace invite
