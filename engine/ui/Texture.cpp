/*
 * Keeps picture pixels in memory as premultiplied RGBA8 and records what has changed for the
 * renderer. The block writers check bounds, convert to the stored format and call MarkDirty, which
 * grows one dirty rectangle and raises the revision; TakeDirty hands that rectangle over and
 * resets it. A shared registry keeps named textures alive and findable.
 */
#include "engine/ui/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine::ui {

namespace {
std::atomic<uint64_t> g_nextId{1};
std::vector<TexturePtr>& Registry() {
    // Built on first use, so it is ready even if another file's static initialiser registers a
    // texture.
    static std::vector<TexturePtr> textures;
    return textures;
}
// Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
inline uint8_t Mul(uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); }
} // namespace

// Sizes below 1 become 1, so the pixel buffer is not empty. m_pixels is sized from m_width and
// m_height, so it must stay declared after them.
Texture::Texture(std::string textureName, int width, int height)
    : name(std::move(textureName)), m_width(std::max(1, width)), m_height(std::max(1, height)), m_id(g_nextId++),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0) {}

void Texture::SetPixels(const uint8_t* rgba, bool premultiplied) { SetBlock(0, 0, m_width, m_height, rgba, premultiplied); }

void Texture::SetBlock(int x, int y, int w, int h, const uint8_t* rgba, bool premultiplied) {
    // A block that is empty or reaches outside the texture is ignored whole, not clipped, and the
    // revision stays the same.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_width || y + h > m_height) return;
    for (int row = 0; row < h; ++row) {
        uint8_t* dst = &m_pixels[(static_cast<size_t>(y + row) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
        const uint8_t* src = rgba + static_cast<size_t>(row) * static_cast<size_t>(w) * 4;
        if (premultiplied) {
            std::memcpy(dst, src, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int i = 0; i < w; ++i) {
            uint8_t a = src[i * 4 + 3];
            dst[i * 4 + 0] = Mul(src[i * 4 + 0], a);
            dst[i * 4 + 1] = Mul(src[i * 4 + 1], a);
            dst[i * 4 + 2] = Mul(src[i * 4 + 2], a);
            dst[i * 4 + 3] = a;
        }
    }
    MarkDirty(x, y, w, h);
}

void Texture::SetCoverageBlock(int x, int y, int w, int h, const uint8_t* coverage, int pitch) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_width || y + h > m_height) return;
    for (int row = 0; row < h; ++row) {
        uint8_t* dst = &m_pixels[(static_cast<size_t>(y + row) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
        // pitch is the byte step between coverage rows and may exceed w when rows are padded.
        const uint8_t* src = coverage + static_cast<ptrdiff_t>(row) * pitch;
        for (int i = 0; i < w; ++i) {
            uint8_t a = src[i];
            // White premultiplied by its coverage has the same value in all four channels.
            dst[i * 4 + 0] = dst[i * 4 + 1] = dst[i * 4 + 2] = dst[i * 4 + 3] = a;
        }
    }
    MarkDirty(x, y, w, h);
}

void Texture::Resize(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0);
    // The old rectangle may lie outside the new size, so it is dropped. After a resize TakeDirty
    // returns false until the next write; the revision alone signals the change.
    m_hasDirty = false;
    ++m_revision;
}

// Keeps one bounding box with exclusive far edges: 10 by 10 blocks at (0, 0) and (50, 50) merge to
// (0, 0, 60, 60). Code writing through mutablePixels must call this itself, as such a write
// changes neither the box nor the revision.
void Texture::MarkDirty(int x, int y, int w, int h) {
    if (!m_hasDirty) {
        m_dirty[0] = x;
        m_dirty[1] = y;
        m_dirty[2] = x + w;
        m_dirty[3] = y + h;
        m_hasDirty = true;
    } else {
        m_dirty[0] = std::min(m_dirty[0], x);
        m_dirty[1] = std::min(m_dirty[1], y);
        m_dirty[2] = std::max(m_dirty[2], x + w);
        m_dirty[3] = std::max(m_dirty[3], y + h);
    }
    ++m_revision;
}

bool Texture::TakeDirty(int& x0, int& y0, int& x1, int& y1) {
    // The outputs are left untouched when nothing has changed.
    if (!m_hasDirty) return false;
    x0 = m_dirty[0];
    y0 = m_dirty[1];
    x1 = m_dirty[2];
    y1 = m_dirty[3];
    m_hasDirty = false;
    return true;
}

TexturePtr Textures::Create(std::string name, int width, int height) {
    auto t = std::make_shared<Texture>(std::move(name), width, height);
    Register(t);
    return t;
}

void Textures::Register(TexturePtr texture) {
    if (!texture) return;
    auto& r = Registry();
    // Duplicates are judged by object, not by name. Two textures may share a name, and Find then
    // returns the one registered first.
    if (std::find(r.begin(), r.end(), texture) == r.end()) r.push_back(std::move(texture));
}

TexturePtr Textures::Find(std::string_view name) {
    for (const auto& t : Registry())
        if (t->name == name) return t;
    return nullptr;
}

std::vector<TexturePtr> Textures::All() { return Registry(); }

// Drops only the registry's references; a texture still held elsewhere lives on but can no longer
// be found by name.
void Textures::Clear() { Registry().clear(); }

} // namespace engine::ui
