/*
 * Converts colours to bytes and to or from hex text, with Color32 as the middle step in both
 * directions.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Clamping first keeps the cast in range: 1.2 becomes 255, while 0.25 gives 63.75, stored as 64.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

bool HexToColor(std::string_view text, Color& out) {
    // Only one '#' is dropped; a second one fails as a digit.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    std::size_t size = text.size();
    // This check also keeps the digits within the array of 8.
    if (size != 3 && size != 4 && size != 6 && size != 8) return false;

    int digits[8];
    for (std::size_t i = 0; i < size; ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) return false;
    }
    bool shortForm = size <= 4;
    std::size_t channels = shortForm ? size : size / 2;
    // Alpha stays 255 when the text has only three channels.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < channels; ++i) {
        // A short-form digit d stands for the byte dd (e.g. "F" is 0xFF).
        int value = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
    return true;
}

std::string ColorToHex(const Color& color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Color32 c(color);
    std::string text;
    text.reserve(8);
    for (std::uint8_t channel : {c.r, c.g, c.b, c.a}) {
        // High digit first: 200 is 12 * 16 + 8, written as C8.
        text.push_back(kDigits[channel >> 4]);
        text.push_back(kDigits[channel & 0x0F]);
    }
    return text;
}

} // namespace engine
