// Labels show texts from outside (player names, server texts): any bytes go
// through UTF-8 decoding, line breaking (both directions), overflow handling
// and text-field editing without reading out of bounds.
#include "engine/ui/text/TextLayout.h"
#include "engine/ui/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::ui;
    if (size < 2) return 0;
    const uint8_t mode = data[0], width = data[1];
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::u32string u32 = utf8::Decode(text);
    std::string again = utf8::Encode(u32);
    if (utf8::Decode(again) != u32) __builtin_trap();
    TextStyle st;
    st.pixelSize = 4 + (mode & 31);
    st.maxWidth = static_cast<float>(width);
    st.rightToLeft = (mode & 32) != 0;
    st.align = static_cast<TextAlign>((mode >> 6) % 3);
    st.maxLines = (mode & 1) ? 3 : 0;
    TextBlock b = LayoutText(u32, st, static_cast<float>(width));
    size_t glyphs = 0;
    for (const TextLine& l : b.lines) glyphs += static_cast<size_t>(l.glyphCount);
    if (glyphs != b.glyphs.size()) __builtin_trap();
    for (const PlacedGlyph& g : b.glyphs)
        if (g.index < 0 || static_cast<size_t>(g.index) >= u32.size()) __builtin_trap();
    // Backspace until empty removes whole characters and never leaves broken UTF-8.
    std::string edited = text;
    size_t length = utf8::Length(edited);
    while (utf8::PopBack(edited)) {
        if (utf8::Length(edited) + 1 != length) __builtin_trap();
        length = utf8::Length(edited);
    }
    if (!edited.empty() || length != 0) __builtin_trap();
    return 0;
}
