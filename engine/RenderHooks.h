#pragma once
// Seams between the renderer and what draws on top of the 3D view (the widget
// toolkit, debug overlays). The renderer owns the GL context and calls these
// after the scene, in ascending order; headless runs call nothing.
#include <functional>

namespace engine {

class RenderHooks {
public:
    /// Draws an overlay into the current frame buffer of `width` x `height` pixels.
    using Overlay = std::function<void(int width, int height)>;
    static int AddOverlay(int order, Overlay overlay);
    static void RemoveOverlay(int id);
    /// Called by the renderer once per frame after the 3D view.
    static void DrawOverlays(int width, int height);
};

} // namespace engine
