#pragma once
// Textures: RGBA pixels kept on the CPU until the renderer uploads them.
// LoadImage takes the bytes of a JPEG or PNG file. When no renderer will draw
// (headless runs and tests) images are not decoded: the file's markers are
// checked and its size recorded, which is all game code reads.
#include "engine/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

/// Width and height read from an image file's header.
struct ImageSize {
    int width = 0;
    int height = 0;
};

class Texture2D {
public:
    /// Makes a texture's width x height pixels, row-major from the bottom row up.
    using PixelSource = std::function<std::vector<Color32>()>;

    /// A `width` x `height` texture, opaque white, repeating.
    Texture2D(int width, int height);
    /// A generated texture whose pixels `make` paints the first time anything reads them,
    /// so a run that never draws (headless) never pays for them.
    Texture2D(int width, int height, PixelSource make);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    ~Texture2D();

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    bool mipmaps = true;

    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Replaces size and pixels with a decoded JPEG or PNG. False (texture unchanged)
    /// when the bytes are not a well-formed image.
    bool LoadImage(const uint8_t* bytes, size_t size);
    bool LoadImage(const std::vector<uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

    /// Row-major from the bottom row up, width x height entries (empty when only probed).
    const std::vector<Color32>& pixels() const { return Painted(); }
    std::vector<Color32>& pixels() { return Painted(); }
    bool hasPixels() const { return !m_pixels.empty() || m_source; }
    /// Whether the pixels exist yet (a generated texture paints them on first read).
    bool pixelsPainted() const { return !m_source; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    /// Bilinear sample at texture coordinates (u, v), wrapping by `wrapMode`.
    Color GetPixelBilinear(float u, float v) const;
    /// Marks the pixels changed; the renderer uploads them again before drawing.
    void Apply() { ++m_version; }
    /// Drops the CPU copy once the renderer has its own (big terrain textures).
    bool releaseAfterUpload = false;
    void ReleasePixels() {
        m_source = nullptr;
        m_pixels.clear();
        m_pixels.shrink_to_fit();
    }

    uint64_t id() const { return m_id; }
    uint64_t version() const { return m_version; }

    /// Whether LoadImage decodes pixels; the renderer turns it on when it starts.
    static inline bool decodeImages = false;
    /// Called with the id of every texture that goes away.
    static inline void (*onDestroyed)(uint64_t id) = nullptr;

private:
    std::vector<Color32>& Painted() const;

    int m_width;
    int m_height;
    // Painted on first read: reading is const, so both are mutable.
    mutable std::vector<Color32> m_pixels;
    mutable PixelSource m_source;
    uint64_t m_id;
    uint64_t m_version = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

/// A JPEG's size, when it starts with SOI, has a SOF frame header and ends with EOI.
std::optional<ImageSize> ProbeJpeg(const uint8_t* bytes, size_t size);
/// A PNG's size from its signature and IHDR chunk.
std::optional<ImageSize> ProbePng(const uint8_t* bytes, size_t size);

} // namespace engine
