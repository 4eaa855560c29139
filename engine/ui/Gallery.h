#pragma once
// The UIGallery scene: every widget kind of the toolkit on one screen, and a
// sentence in each of the game's ten languages. A look-and-feel check for
// people, and the scene the toolkit's screenshot and script tests run.
#include <string>
#include <vector>

namespace engine::ui {

struct GallerySentence {
    const char* language; ///< the language's name, as the game's language list spells it
    std::string text;     ///< as the label receives it (Persian and Arabic shaped, in visual order)
    bool rightToLeft;
};

/// The ten sentences the gallery shows.
const std::vector<GallerySentence>& GallerySentences();
/// Builds the gallery's objects into the scene being built.
void BuildGallery();
/// Registers the scene "UIGallery".
void RegisterGalleryScene();

} // namespace engine::ui
