/*
 * Loads font files through FreeType and answers questions about glyph numbers, metrics, advances,
 * kerning and coverage bitmaps. The faces share one library and one stroker, created on first use.
 * A face remembers its current pixel size, and the measuring and drawing calls switch it when they
 * need another. Nothing here locks, so calls must not overlap between threads. RegisterFont
 * gathers the faces that load under one font name.
 */
#include "platform/text/FreeTypeFace.h"


#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>
#include <utility>

namespace platform {

namespace {
struct Library {
    // A null pointer marks what failed to start: Load tests lib, and Render tests stroker. The
    // stroker is released first because it belongs to the library.
    FT_Library lib = nullptr;
    FT_Stroker stroker = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        if (lib) FT_Stroker_New(lib, &stroker);
    }
    ~Library() {
        if (stroker) FT_Stroker_Done(stroker);
        if (lib) FT_Done_FreeType(lib);
    }
};
Library& Lib() {
    static Library l;
    return l;
}
// Shared by Advance and Render, so a glyph is measured under the same load settings as it is
// drawn.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;
} // namespace

std::shared_ptr<FreeTypeFace> FreeTypeFace::Load(const std::string& path, int index, std::string* error) {
    Library& l = Lib();
    if (!l.lib) {
        if (error) *error = "FreeType did not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_Error e = FT_New_Face(l.lib, path.c_str(), index, &face); e != 0) {
        if (error) *error = "cannot open " + path + " (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    // GlyphIndex passes Unicode code points, so the lookup table has to be the Unicode one.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    std::shared_ptr<FreeTypeFace> f(new FreeTypeFace());
    // From here the object owns the face, and its destructor releases it.
    f->m_face = face;
    f->m_path = path;
    f->m_name = std::string(face->family_name ? face->family_name : "?") + " " +
                (face->style_name ? face->style_name : "");
    f->m_kerning = FT_HAS_KERNING(face);
    return f;
}

FreeTypeFace::~FreeTypeFace() {
    if (m_face) FT_Done_Face(m_face);
}

// The width of 0 means the same as the height. m_size changes only after success, so a failed size
// is tried again at the next call.
bool FreeTypeFace::SetSize(int pixelSize) {
    if (pixelSize == m_size) return true;
    if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    m_size = pixelSize;
    return true;
}

uint32_t FreeTypeFace::GlyphIndex(char32_t codePoint) { return FT_Get_Char_Index(m_face, codePoint); }

engine::ui::FaceMetrics FreeTypeFace::Metrics(int pixelSize) {
    engine::ui::FaceMetrics m;
    if (!SetSize(pixelSize)) return m;
    // These values count 1/64 pixel: 850 is 13.28 and rounds to 13. The descender is normally
    // negative, below the baseline. A failed size returns the default metrics.
    const FT_Size_Metrics& sm = m_face->size->metrics;
    m.ascender = std::round(static_cast<float>(sm.ascender) / 64.0f);
    m.descender = std::round(static_cast<float>(sm.descender) / 64.0f);
    m.lineHeight = std::round(static_cast<float>(sm.height) / 64.0f);
    return m;
}

float FreeTypeFace::Advance(uint32_t glyph, int pixelSize) {
    if (!SetSize(pixelSize)) return 0;
    // linearHoriAdvance below is 16.16 fixed point, so 655360 means 10 pixels.
    if (FT_Load_Glyph(m_face, glyph, kLoadFlags) != 0) return 0;
    // The unhinted advance: light hinting leaves horizontal positions alone.
    return static_cast<float>(m_face->glyph->linearHoriAdvance) / 65536.0f;
}

float FreeTypeFace::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    if (!m_kerning || !SetSize(pixelSize)) return 0;
    FT_Vector k{0, 0};
    // Unfitted kerning keeps fractions of a pixel: -48 / 64 moves the pair 0.75 closer.
    if (FT_Get_Kerning(m_face, left, right, FT_KERNING_UNFITTED, &k) != 0) return 0;
    return static_cast<float>(k.x) / 64.0f;
}

// Without an outline the slot is rendered directly; otherwise a copy is stroked and turned into a
// bitmap. out is written only once nothing can fail any more, so false leaves it untouched.
bool FreeTypeFace::Render(uint32_t glyph, int pixelSize, float outline, engine::ui::GlyphBitmap& out) {
    if (!SetSize(pixelSize)) return false;
    if (FT_Load_Glyph(m_face, glyph, kLoadFlags) != 0) return false;
    FT_GlyphSlot slot = m_face->glyph;
    if (outline <= 0) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        const FT_Bitmap& b = slot->bitmap;
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        // The copy is packed without row padding, while FreeType's rows are pitch bytes apart:
        // with width 5 and pitch 8, row 2 is read from offset 16 and stored at 10.
        out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<size_t>(y * out.width + x)] = b.buffer[y * b.pitch + x];
        return true;
    }
    FT_Stroker stroker = Lib().stroker;
    // The stroker works on vector outlines, so a glyph stored as a bitmap cannot be outlined.
    if (!stroker || slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Glyph g = nullptr;
    // g is a separate copy that this method must release on the paths below.
    if (FT_Get_Glyph(slot, &g) != 0) return false;
    // The radius is in 1/64 pixel: an outline of 1.5 becomes 96.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline * 64.0f), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // The outer border, filled: the glyph grown by the outline's width.
    if (FT_Glyph_StrokeBorder(&g, stroker, 0, 1) != 0 || FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        // The final 1 in both calls makes a success replace g and free the former glyph, so one
        // release is enough whichever call failed.
        FT_Done_Glyph(g);
        return false;
    }
    // Valid because the conversion above has turned g into a bitmap glyph.
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    const FT_Bitmap& b = bg->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = bg->left;
    out.top = bg->top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y * out.width + x)] = b.buffer[y * b.pitch + x];
    FT_Done_Glyph(g);
    return true;
}

bool RegisterFont(const std::string& name, const std::vector<std::string>& files, std::string* report) {
    std::vector<engine::ui::FontFacePtr> faces;
    std::string log;
    // The order of files is kept among the faces. One that cannot be loaded is noted in the log
    // and skipped.
    for (const std::string& path : files) {
        std::string error;
        if (auto face = FreeTypeFace::Load(path, 0, &error)) {
            log += name + ": " + face->Name() + " from " + path + "\n";
            faces.push_back(std::move(face));
        } else {
            log += name + ": " + error + "\n";
        }
    }
    // Appended, so one report can gather several fonts, and filled before the empty check so that
    // a total failure is explained too.
    if (report) *report += log;
    if (faces.empty()) return false;
    engine::ui::Fonts::Register(name, std::move(faces));
    return true;
}

} // namespace platform
