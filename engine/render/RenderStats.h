#pragma once
// What the renderer did in the last frame it drew (read by the benchmark, the
// frame-rate overlay and tests).

namespace engine {

struct RenderStats {
    static inline int drawCalls = 0;
    static inline int triangles = 0;
    static inline int batches = 0;
    static inline int cameras = 0;
    static inline int particles = 0;
    static inline int frames = 0;
    /// CPU milliseconds the renderer spent building and submitting the last frame.
    static inline double cpuMs = 0.0;
};

} // namespace engine
