#pragma once
// A runtime texture (a downloaded picture, a map) with a window into it.
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextureWidget : public Widget {
public:
    TexturePtr texture;
    /// The part of the texture shown: x, y from the bottom left, in 0..1; beyond 1 repeats
    /// when the texture repeats.
    Rect uvRect{0, 0, 1, 1};

    const char* Kind() const override { return "Texture"; }
    std::string InspectText() const override;
    void Populate(DrawContext& dc) override;
};

} // namespace engine::ui
