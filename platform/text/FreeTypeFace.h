#pragma once
// Font faces rasterised by FreeType: light hinting (vertical only, so glyph
// shapes and spacing stay true at small sizes), kerning from the font's tables,
// and outlines stroked around the glyph for outlined labels.
#include "engine/ui/text/Font.h"

#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace platform {

class FreeTypeFace : public engine::ui::FontFace {
public:
    /// Opens a face from a font file (a collection picks `index`); nullptr with `error` set on failure.
    static std::shared_ptr<FreeTypeFace> Load(const std::string& path, int index, std::string* error = nullptr);
    ~FreeTypeFace() override;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    std::string Name() const override { return m_name; }
    uint32_t GlyphIndex(char32_t codePoint) override;
    engine::ui::FaceMetrics Metrics(int pixelSize) override;
    float Advance(uint32_t glyph, int pixelSize) override;
    float Kerning(uint32_t left, uint32_t right, int pixelSize) override;
    bool Render(uint32_t glyph, int pixelSize, float outline, engine::ui::GlyphBitmap& out) override;
    const std::string& path() const { return m_path; }

private:
    FreeTypeFace() = default;
    bool SetSize(int pixelSize);
    FT_FaceRec_* m_face = nullptr;
    std::string m_name, m_path;
    int m_size = 0;
    bool m_kerning = false;
};

/// Registers a font by name from font files in fallback order (the first file with a glyph
/// for a character draws it). False when no file could be opened; `report` says what was used.
bool RegisterFont(const std::string& name, const std::vector<std::string>& files, std::string* report = nullptr);

} // namespace platform
