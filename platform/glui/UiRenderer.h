#pragma once
// Draws the interface's draw list with GLES3: one vertex and index upload per
// frame, one draw call per batch (a batch per texture run), clipping in the
// fragment shader so differently clipped widgets still share a call.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::ui {
class DrawList;
class Texture;
} // namespace engine::ui

namespace platform {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Compiles the shaders and makes the buffers; needs a current GLES3 context.
    bool Init(std::string* error = nullptr);
    bool ready() const { return m_program != 0; }
    /// Draws over the bound frame buffer of `width` x `height` pixels.
    void Draw(const engine::ui::DrawList& list, int width, int height);
    /// Frees the GL objects (while the context is still current).
    void Shutdown();

    int drawCallsLastFrame() const { return m_drawCalls; }
    /// Bytes of texture data uploaded in the last frame.
    size_t uploadedLastFrame() const { return m_uploaded; }

private:
    struct Tex {
        uint32_t name = 0;
        uint64_t revision = 0;
        int width = 0, height = 0;
        bool repeat = false;
        uint64_t lastFrame = 0;
    };
    uint32_t Bind(const engine::ui::Texture* texture);

    uint32_t m_program = 0, m_vao = 0, m_vbo = 0, m_ibo = 0;
    int m_uScreen = -1, m_uTexture = -1;
    std::unordered_map<uint64_t, Tex> m_textures;
    int m_drawCalls = 0;
    size_t m_uploaded = 0;
    uint64_t m_frame = 0;
};

/// Registers the interface with the renderer's overlay hooks: every frame it lays out every
/// root for the frame buffer's size and draws it. The GL objects are made on the first frame.
int InstallUiOverlay(int order = 100);
/// The renderer the overlay uses (nullptr before its first frame).
UiRenderer* OverlayRenderer();

} // namespace platform
