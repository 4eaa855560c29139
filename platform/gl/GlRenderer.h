#pragma once
// The OpenGL ES 3.0 renderer: draws every enabled camera's view of the world
// (meshes, terrain tiles, the sky, particles and trails, rain), then the overlays
// of engine::RenderHooks. It needs a current GL context and keeps GPU copies of
// meshes and textures, keyed by their ids. Small meshes that share a material
// kind and texture are merged into one draw call per frame, so a full mission
// stays within a phone's budget of draw calls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gl {

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the shaders and makes the built-in textures; the context must be current.
    /// False, naming the GL error, when the context reports one.
    bool Init(std::string* error);
    /// Frees every GPU object (the context must still be current).
    void Shutdown();

    /// Draws one frame into the default frame buffer of `width` x `height` pixels.
    /// The 3D view is drawn at most `maxRenderHeight` lines high (0: uncapped) and scaled up.
    void RenderFrame(int width, int height, int maxRenderHeight = 0);

    /// Waits until the GPU has drawn everything submitted (timing).
    void Finish() const;
    /// Marks the end of a submitted frame, then waits until no more than `maxQueued`
    /// frames are still being drawn, so the driver never piles frames up.
    void LimitQueuedFrames(int maxQueued = 2);
    /// Frames submitted through LimitQueuedFrames that may still be in the GPU's queue.
    int queuedFrames() const;

    /// The default frame buffer's pixels, RGBA, top row first.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

    /// Parts of the frame that can be left out, to measure what each costs.
    enum Pass { kMeshes = 1, kTerrain = 2, kSky = 4, kEffects = 8 };
    /// Passes (bits of Pass) not drawn; 0 draws everything.
    int skippedPasses = 0;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

/// Writes RGBA pixels (top row first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace platform::gl
