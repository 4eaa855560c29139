#include "platform/crypto/Utf8.h"

#include <cstdint>

namespace platform {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const uint8_t lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // The allowed range of the first continuation byte depends on the lead
        // byte; that is what shuts out overlong forms, surrogates (U+D800..DFFF)
        // and code points past U+10FFFF. Later continuation bytes are 80..BF.
        int length = 0;
        uint8_t low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0) low = 0xa0;
            if (lead == 0xed) high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0) low = 0x90;
            if (lead == 0xf4) high = 0x8f;
        } else {
            return false; // 80..C1 and F5..FF never start a character
        }
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i < length; ++i)
            if ((p[i] & 0xc0) != 0x80) return false;
        p += length;
    }
    return true;
}

} // namespace platform
