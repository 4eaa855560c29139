#pragma once
// Pictures the interface draws: atlas pages and runtime textures. Pixels stay
// on the CPU side as premultiplied RGBA8, rows from the top; the renderer
// uploads a texture again whenever its revision changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Texture {
public:
    Texture(std::string textureName, int width, int height);

    /// The name localisation swaps pictures by.
    std::string name;
    /// Repeat outside 0..1 (a drifting map background) instead of clamping.
    bool repeat = false;
    /// A texture owned by the renderer (a render target); 0 when the pixels here are the picture.
    uint32_t externalId = 0;

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Unique for the run; renderers key their uploads by it.
    uint64_t id() const { return m_id; }
    uint64_t revision() const { return m_revision; }

    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    std::vector<uint8_t>& mutablePixels() { return m_pixels; }
    /// Replaces every pixel from straight-alpha RGBA8 rows (top row first).
    void SetPixels(const uint8_t* rgba, bool premultiplied = false);
    /// Fills a block with straight-alpha RGBA8 rows.
    void SetBlock(int x, int y, int w, int h, const uint8_t* rgba, bool premultiplied = false);
    /// Fills a block with white of the given coverage (glyphs).
    void SetCoverageBlock(int x, int y, int w, int h, const uint8_t* coverage, int pitch);
    /// Resizes, clearing the pixels.
    void Resize(int width, int height);

    /// The part changed since the renderer last took it (x0, y0, x1, y1), or empty.
    bool TakeDirty(int& x0, int& y0, int& x1, int& y1);
    void MarkDirty(int x, int y, int w, int h);

private:
    int m_width, m_height;
    uint64_t m_id;
    uint64_t m_revision = 1;
    std::vector<uint8_t> m_pixels;
    int m_dirty[4] = {0, 0, 0, 0};
    bool m_hasDirty = false;
};

using TexturePtr = std::shared_ptr<Texture>;

/// Named runtime textures, for localisation's picture swaps.
class Textures {
public:
    static TexturePtr Create(std::string name, int width, int height);
    static void Register(TexturePtr texture);
    static TexturePtr Find(std::string_view name);
    static std::vector<TexturePtr> All();
    static void Clear();
};

} // namespace engine::ui
