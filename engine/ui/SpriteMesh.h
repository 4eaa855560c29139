#pragma once
// Geometry of sprites: simple, nine-sliced, and filled (horizontal, vertical, radial).
#include "engine/ui/Atlas.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class SpriteType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct SpriteLook {
    SpriteType type = SpriteType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    /// Horizontal: fills from the right; vertical: from the top; radial: counter-clockwise.
    bool invertFill = false;
};

/// Adds a sprite covering `rect` (the widget's local space) with a premultiplied colour.
void DrawSprite(DrawContext& dc, const SpriteDef* sprite, const Rect& rect, uint32_t color, const SpriteLook& look);
/// A solid rectangle from the atlas's white block.
void DrawSolid(DrawContext& dc, const Rect& rect, uint32_t color);

} // namespace engine::ui
