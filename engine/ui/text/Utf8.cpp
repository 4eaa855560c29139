/*
 * Converts between UTF-8 bytes and code points. Next holds the decoding rules, and Decode, Length,
 * PopBack and Left step through text with it, so they agree on where a character starts even in
 * malformed input. Append holds the encoding rules, and Encode applies it to one code point after
 * another. No state is kept between calls: the caller's byte position carries the progress.
 */
#include "engine/ui/text/Utf8.h"

namespace engine::ui::utf8 {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

// The caller must keep pos below text.size(), because the lead byte is read without a check. Every
// path moves pos forward by at least one byte, which is what ends the loops in the functions
// below.
char32_t Next(std::string_view text, size_t& pos) {
    const size_t n = text.size();
    unsigned char c0 = static_cast<unsigned char>(text[pos]);
    if (c0 < 0x80) {
        ++pos;
        return c0;
    }
    int extra;
    char32_t cp;
    // Smallest value that needs this many bytes. A lower result is an overlong form: C0 80 decodes
    // to 0, below 0x80, and is rejected.
    char32_t minimum;
    if ((c0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = c0 & 0x1F;
        minimum = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = c0 & 0x0F;
        minimum = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = c0 & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A broken or cut-off sequence gives one replacement for its lead byte
    // alone: the bytes after it decode on their own, so every malformed byte is
    // one character to Length, PopBack and the text field's Backspace alike.
    for (int i = 1; i <= extra; ++i) {
        const size_t at = pos + static_cast<size_t>(i);
        if (at >= n || !Continuation(static_cast<unsigned char>(text[at]))) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room for any input.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(Next(text, pos));
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // 0x20AC becomes E2 82 AC: the top four bits go in the lead byte, then six bits in each
        // byte after it.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

size_t Length(std::string_view text) {
    size_t count = 0, pos = 0;
    while (pos < text.size()) {
        Next(text, pos);
        ++count;
    }
    return count;
}

bool PopBack(std::string& text) {
    if (text.empty()) return false;
    // Find the start of the last code point the way Next would decode it.
    size_t pos = 0, last = 0;
    while (pos < text.size()) {
        last = pos;
        Next(text, pos);
    }
    text.erase(last);
    return true;
}

std::string Left(std::string_view text, size_t count) {
    size_t pos = 0;
    // A count past the end stops at the end and returns the whole text.
    for (size_t i = 0; i < count && pos < text.size(); ++i) Next(text, pos);
    return std::string(text.substr(0, pos));
}

} // namespace engine::ui::utf8
