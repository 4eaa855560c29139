#pragma once
// The screen the game draws to, as the backend reports it (pixels).

namespace engine {

class Screen {
public:
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static inline bool fullScreen = false;
    /// Quality level 0..2 (low, medium, high); renderers read it every frame.
    static inline int qualityLevel = 2;
    /// Largest render height for the quality level (0: no cap); the width keeps the aspect ratio.
    static inline int renderHeightCap = 0;
};

} // namespace engine
