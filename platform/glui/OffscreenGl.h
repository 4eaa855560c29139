#pragma once
// A GLES3 context with no window on screen (SDL's offscreen video driver) and
// a frame buffer of a chosen size, for screenshots of the interface in tests
// and tools. PNG files are written with stb_image_write.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class OffscreenGl {
public:
    /// A current context drawing into a `width` x `height` frame buffer; nullptr with `error` when
    /// this machine has no GLES3 (tests skip then).
    static std::unique_ptr<OffscreenGl> Create(int width, int height, std::string* error = nullptr);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Binds the frame buffer and clears it to a colour.
    void Clear(float r, float g, float b, float a = 1.0f);
    /// Reads the frame buffer as RGBA8, top row first.
    std::vector<uint8_t> ReadPixels();
    std::string rendererName() const { return m_renderer; }

private:
    OffscreenGl() = default;
    void* m_window = nullptr;
    void* m_context = nullptr;
    uint32_t m_fbo = 0, m_color = 0;
    int m_width = 0, m_height = 0;
    std::string m_renderer;
};

/// Writes RGBA8 rows (top first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

} // namespace platform
