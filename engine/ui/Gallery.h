#pragma once
// The UIGallery scene: every widget kind of the toolkit on one screen, and a
// sentence in each of the game's ten languages. A look-and-feel check for
// people, and the scene the toolkit's screenshot and script tests run.
#include <string>
#include <vector>

namespace engine::ui {

struct GallerySentence {
    const char* language; ///< the language's name, as the game's language list spells it
    std::string text;     ///< in logical order, as a dictionary holds it
    /// Persian and Arabic: the text as the text fixer gives it (presentation forms in visual
    /// order), used when no shaper is installed.
    std::string shaped;
    bool rightToLeft;
    const char* font; ///< the face its language uses
};

/// The ten sentences the gallery shows.
const std::vector<GallerySentence>& GallerySentences();
/// Shapes a right-to-left sentence for display (the localisation's text fixer for that language).
using GalleryShaper = std::string (*)(const std::string& text, const char* language);
void SetGalleryShaper(GalleryShaper shaper);
/// The sentence as its label shows it.
std::string GalleryDisplayText(const GallerySentence& s);
/// Builds the gallery's objects into the scene being built.
void BuildGallery();
/// Registers the scene "UIGallery".
void RegisterGalleryScene();

} // namespace engine::ui
