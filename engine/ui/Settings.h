#pragma once
// Toolkit-wide settings the game changes at run time.

namespace engine::ui {

struct Settings {
    /// Multiplies every label's font size (larger text on small screens).
    static inline float textScale = 1.0f;
    /// The language reads right to left: typewriters reveal from the right and
    /// right-aligned labels stay right-aligned.
    static inline bool rightToLeft = false;
};

} // namespace engine::ui
