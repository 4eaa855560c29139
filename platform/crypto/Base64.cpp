/*
 * Converts bytes to padded Base64 text and back, accepting just one spelling of any byte sequence
 * apart from line breaks. Encode packs three bytes into a 24-bit value and emits four sextets.
 * Decode looks each character up in a table built at compile time, refills the same 24-bit group
 * and fails on the first broken rule.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The markers lie above 63, so they cannot be mistaken for a sextet value.
constexpr uint8_t kInvalid = 0xff;
constexpr uint8_t kPad = 0xfe;
constexpr uint8_t kLineBreak = 0xfd;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    table.fill(kInvalid);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    table['='] = kPad;
    table['\r'] = kLineBreak;
    table['\n'] = kLineBreak;
    return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

BytesResult NotBase64(const char* why) {
    return BytesResult::Failure(CryptoError::NotBase64, std::string("not Base64: ") + why);
}

} // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    if (const size_t rest = bytes.size() - i; rest > 0) {
        // Missing bytes count as zero bits: the single byte 0x4D gives 0x4D0000, written as
        // "TQ==".
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

BytesResult Base64::Decode(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;  // sextets of the current group, first one highest
    int count = 0;      // characters in the current group
    int pads = 0;       // '=' seen in the current group
    bool ended = false; // a padded group closed the text
    for (const char c : text) {
        const uint8_t v = kDecode[static_cast<uint8_t>(c)];
        // Skipped before the other checks, so line breaks may split a group or follow the padding.
        if (v == kLineBreak) continue;
        if (v == kInvalid) return NotBase64("character outside the alphabet");
        if (ended) return NotBase64("text after the padding");
        if (v == kPad) {
            // Padding can only be the third or fourth character, since one sextet cannot hold a
            // byte.
            if (count < 2) return NotBase64("bad padding");
            ++pads;
            quad <<= 6;
        } else {
            if (pads > 0) return NotBase64("bad padding");
            quad = (quad << 6) | v;
        }
        if (++count < 4) continue;
        // "TWE=" gives 0x4D6100, so two bytes come out and the low byte is zero; "TWF=" leaves
        // 0x40 there and is refused.
        bytes.push_back(static_cast<uint8_t>(quad >> 16));
        if (pads < 2) bytes.push_back(static_cast<uint8_t>(quad >> 8));
        if (pads < 1) bytes.push_back(static_cast<uint8_t>(quad));
        // Bits the padding leaves over must be zero, or two texts would give the same bytes.
        if ((pads == 1 && (quad & 0xff) != 0) || (pads == 2 && (quad & 0xffff) != 0))
            return NotBase64("bad padding");
        ended = pads > 0;
        quad = 0;
        count = 0;
    }
    // An unpadded tail such as "TQ" fails here, while empty text succeeds with no bytes.
    if (count != 0) return NotBase64("length is not a multiple of 4");
    return BytesResult::Success(std::move(bytes));
}

} // namespace platform
