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

/// Folders searched for the game's fonts: the game's data/fonts, then the system's font folders.
std::vector<std::string> FontSearchFolders();

/// Registers the game's fonts: "Default" (DejaVu Sans: Latin, Greek, Cyrillic, Arabic with its
/// presentation forms) and "Bold", each falling back to a CJK face (WenQuanYi Micro Hei, else
/// Noto Sans CJK or Droid Sans Fallback). False when no face could be opened; `report` says what was used.
bool InstallGameFonts(std::string* report = nullptr);

} // namespace platform
