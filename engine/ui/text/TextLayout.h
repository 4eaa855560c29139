#pragma once
// Lays a text out in lines: kerning, line breaks at spaces and between CJK
// characters, explicit line feeds, alignment. Right-to-left text arrives
// already shaped and in visual order; its lines are filled from the right end,
// where its first words are.
#include "engine/ui/text/Font.h"

#include <string_view>
#include <vector>

namespace engine::ui {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    const Font* font = nullptr; ///< nullptr lays out with estimated metrics (no faces registered)
    int pixelSize = 16;
    float spacingX = 0;     ///< extra pixels after each character
    float lineSpacing = 0;  ///< extra pixels between lines
    float maxWidth = 0;     ///< wrap width in pixels; 0 = no wrapping
    int maxLines = 0;       ///< 0 = no limit
    TextAlign align = TextAlign::Left;
    bool rightToLeft = false;
};

struct PlacedGlyph {
    FontFace* face = nullptr;
    uint32_t glyph = 0;
    char32_t codePoint = 0;
    float x = 0;     ///< pen position from the box's left edge, pixels
    float y = 0;     ///< baseline, pixels down from the box's top
    int index = 0;   ///< position of the character in the text
};

struct TextLine {
    float x = 0;      ///< left edge after alignment
    float width = 0;
    float baseline = 0;
    int firstGlyph = 0, glyphCount = 0;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;  ///< widest line
    float height = 0; ///< all lines
    float ascender = 0;
    float lineHeight = 0;
    bool truncated = false; ///< lines were dropped by maxLines
};

/// Lays `text` out for a box `boxWidth` pixels wide (alignment; 0 aligns to the widest line).
TextBlock LayoutText(std::u32string_view text, const TextStyle& style, float boxWidth);

/// True for characters a line may break before or after (CJK ideographs, kana, full-width forms).
bool IsBreakAnywhere(char32_t cp);

} // namespace engine::ui
