#pragma once
// Toolkit-wide settings the game changes at run time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {

class Settings {
public:
    /// Multiplies every label's font size (larger text on small screens).
    static inline float textScale = 1.0f;
    /// The language reads right to left: typewriters made from now on reveal from the right.
    static inline bool rightToLeft = false;

    using TextFixer = std::function<std::string(std::string_view)>;
    /// The text fixer (Persian and Arabic shaping) applied, once, to the texts of labels
    /// marked `fixText` just before they are laid out and drawn.
    static void SetTextFixer(TextFixer fixer) {
        s_fixer = std::move(fixer);
        ++s_fixerGeneration;
    }
    static const TextFixer& textFixer() { return s_fixer; }
    /// Changes with every new fixer (labels shape their text again).
    static uint64_t fixerGeneration() { return s_fixerGeneration; }

private:
    static inline TextFixer s_fixer;
    static inline uint64_t s_fixerGeneration = 1;
};

} // namespace engine::ui
