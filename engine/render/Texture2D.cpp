/*
 * Holds a texture's pixels, painted on demand or decoded from a JPEG or PNG, and samples them.
 * Pixel reads and writes go through Painted, which runs a pending source once and then returns the
 * stored array. LoadImage checks the headers first and decodes only when decodeImages is set;
 * otherwise it keeps just the size and leaves the array empty. Edits through SetPixel reach the
 * renderer only after Apply raises the version, while LoadImage raises it itself.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

// Sizes below 1 become 1, so the wrapping in GetPixel never takes a remainder by zero.
Texture2D::Texture2D(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixels(static_cast<size_t>(m_width) * m_height, Color32(255, 255, 255, 255)), m_id(g_nextTextureId++) {}

Texture2D::Texture2D(int width, int height, PixelSource make)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_source(std::move(make)), m_id(g_nextTextureId++) {}

std::vector<Color32>& Texture2D::Painted() const {
    if (m_source) {
        // The source is taken out before it runs, so one that reads this same texture finds an
        // empty array and gets white instead of calling itself forever.
        PixelSource make = std::move(m_source);
        m_source = nullptr;
        m_pixels = make();
        // The indexing elsewhere trusts width x height entries, so a source that returns too few
        // is filled up with white and one that returns too many is cut.
        m_pixels.resize(static_cast<size_t>(m_width) * m_height, Color32(255, 255, 255, 255));
    }
    return m_pixels;
}

Texture2D::~Texture2D() {
    if (onDestroyed) onDestroyed(m_id);
}

Color32 Texture2D::GetPixel(int x, int y) const {
    const std::vector<Color32>& px = Painted();
    // Probed or released textures have no pixels and read as white.
    if (px.empty()) return Color32(255, 255, 255, 255);
    if (wrapMode == TextureWrapMode::Clamp) {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
    } else {
        // The remainder of a negative number is negative in C++, hence the second step: x = -1 at
        // width 4 gives -1 + 4 = 3, the last column.
        x = ((x % m_width) + m_width) % m_width;
        y = ((y % m_height) + m_height) % m_height;
    }
    return px[static_cast<size_t>(y) * m_width + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    // Painting comes before the write; otherwise a source still pending would later replace the
    // whole array and lose this pixel.
    std::vector<Color32>& px = Painted();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || px.empty()) return;
    px[static_cast<size_t>(y) * m_width + x] = c;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel centres lie at half positions. At width 4, u = 0.5 gives fx = 1.5, an even mix of
    // columns 1 and 2; u = 0 gives -0.5, so column -1 is resolved by the wrap mode.
    float fx = u * m_width - 0.5f, fy = v * m_height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = GetPixel(x0, y0).ToColor(), b = GetPixel(x0 + 1, y0).ToColor();
    Color c = GetPixel(x0, y0 + 1).ToColor(), d = GetPixel(x0 + 1, y0 + 1).ToColor();
    return Color::LerpUnclamped(Color::LerpUnclamped(a, b, tx), Color::LerpUnclamped(c, d, tx), ty);
}

std::optional<ImageSize> ProbeJpeg(const uint8_t* p, size_t n) {
    if (!p || n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt; // SOI
    if (p[n - 2] != 0xFF || p[n - 1] != 0xD9) return std::nullopt;        // EOI
    size_t i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return std::nullopt;
        uint8_t marker = p[i + 1];
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // EOI or scan before any frame header
        // The big-endian length counts its own two bytes but not the marker's two, so the next
        // marker is at i + 2 + len. A length of 16 at i = 2 leads to 20.
        size_t len = (static_cast<size_t>(p[i + 2]) << 8) | p[i + 3];
        if (len < 2 || i + 2 + len > n) return std::nullopt;
        // C4, C8 and CC fall within the SOF range but are not frame headers.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // Eight bytes of length cover the precision byte, height and width read below, so
            // those reads stay inside the segment checked above.
            if (len < 8) return std::nullopt;
            int h = (p[i + 5] << 8) | p[i + 6];
            int w = (p[i + 7] << 8) | p[i + 8];
            if (w <= 0 || h <= 0) return std::nullopt;
            return ImageSize{w, h};
        }
        i += 2 + len;
    }
    return std::nullopt;
}

std::optional<ImageSize> ProbePng(const uint8_t* p, size_t n) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: length 4, type 4, data 13 and
    // checksum 4.
    if (!p || n < 33 || std::memcmp(p, sig, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be32 = [&](size_t at) {
        return static_cast<int>((uint32_t(p[at]) << 24) | (uint32_t(p[at + 1]) << 16) | (uint32_t(p[at + 2]) << 8) | p[at + 3]);
    };
    int w = be32(16), h = be32(20);
    // Sizes over the int range turn negative in be32 and are refused here too.
    if (w <= 0 || h <= 0) return std::nullopt;
    return ImageSize{w, h};
}

bool Texture2D::LoadImage(const uint8_t* bytes, size_t size) {
    std::optional<ImageSize> probed = ProbeJpeg(bytes, size);
    if (!probed) probed = ProbePng(bytes, size);
    if (!probed) return false;
    m_source = nullptr;
    if (!decodeImages) {
        m_width = probed->width;
        m_height = probed->height;
        m_pixels.clear();
        ++m_version;
        return true;
    }
    int w = 0, h = 0, comp = 0;
    // The flag belongs to the calling thread and stays set after this call.
    stbi_set_flip_vertically_on_load_thread(1); // our rows run bottom-up
    // The final 4 asks for RGBA whatever the file holds, matching the four bytes per Color32 that
    // the copy below relies on.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &comp, 4);
    if (!data) return false;
    m_width = w;
    m_height = h;
    m_pixels.resize(static_cast<size_t>(w) * h);
    std::memcpy(m_pixels.data(), data, m_pixels.size() * 4);
    stbi_image_free(data);
    ++m_version;
    return true;
}

} // namespace engine
