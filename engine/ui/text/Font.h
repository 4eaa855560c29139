#pragma once
// Fonts by name, each a list of faces tried in order for every character, so
// one label can mix Latin, Greek, Cyrillic, Arabic presentation forms and CJK.
// Faces come from the platform (FreeType); the toolkit only asks for metrics
// and coverage bitmaps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// Vertical metrics of a face at a pixel size.
struct FaceMetrics {
    float ascender = 0;   ///< above the baseline, positive
    float descender = 0;  ///< below the baseline, negative
    float lineHeight = 0; ///< baseline to baseline
};

/// A rasterised glyph: 8-bit coverage rows from the top, placed relative to the pen.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0; ///< from the pen to the bitmap's left edge
    int top = 0;  ///< from the baseline up to the bitmap's top edge
    std::vector<uint8_t> coverage;
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual std::string Name() const = 0;
    /// The glyph for a code point, or 0 when the face has none.
    virtual uint32_t GlyphIndex(char32_t codePoint) = 0;
    virtual FaceMetrics Metrics(int pixelSize) = 0;
    /// Horizontal advance in pixels (fractional).
    virtual float Advance(uint32_t glyph, int pixelSize) = 0;
    /// Kerning between two glyphs of this face, in pixels.
    virtual float Kerning(uint32_t left, uint32_t right, int pixelSize) = 0;
    /// Rasterises a glyph; `outline` > 0 rasterises its outline stroked by that many pixels.
    virtual bool Render(uint32_t glyph, int pixelSize, float outline, GlyphBitmap& out) = 0;
};

using FontFacePtr = std::shared_ptr<FontFace>;

/// A named font: faces in fallback order.
struct Font {
    std::string name;
    std::vector<FontFacePtr> faces;

    /// The face that has the character (the first face when none has it) and its glyph.
    FontFace* Resolve(char32_t codePoint, uint32_t& glyph) const;
    bool Has(char32_t codePoint) const;
};

class Fonts {
public:
    /// Registers (or replaces) a font; the first registered font is the default.
    static void Register(std::string name, std::vector<FontFacePtr> faces);
    static const Font* Find(std::string_view name);
    /// The font labels use when theirs is empty or unknown (nullptr before any is registered).
    static const Font* Default();
    static std::vector<std::string> Names();
    /// Characters of `text` that no face of the font has (no-break and layout characters excluded).
    static std::u32string Missing(std::string_view fontName, std::string_view text);
    /// Changes whenever fonts are registered (labels lay out again).
    static uint64_t Generation();
    static void Clear();
};

} // namespace engine::ui
