#pragma once
// Glyphs rasterised on demand into the shared atlas pages, once per face,
// glyph, pixel size and outline width.
#include "engine/ui/Atlas.h"
#include "engine/ui/text/Font.h"

#include <cstddef>

namespace engine::ui {

struct GlyphSlot {
    AtlasSlot slot; ///< empty for blanks (spaces)
    int left = 0;   ///< from the pen to the bitmap's left edge, pixels
    int top = 0;    ///< from the baseline up to the bitmap's top edge, pixels
};

class GlyphCache {
public:
    /// The glyph's place on the atlas, rasterising it the first time; nullptr when the face cannot render it.
    static const GlyphSlot* Get(FontFace* face, uint32_t glyph, int pixelSize, int outline = 0);
    static float Advance(FontFace* face, uint32_t glyph, int pixelSize);
    static size_t Count();
    static void Clear();
};

} // namespace engine::ui
