#pragma once
// A picture from the atlases, found by its name ("icon gold", "Ammo 3").
#include "engine/ui/SpriteMesh.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Sprite : public Widget {
public:
    std::string spriteName;
    SpriteType type = SpriteType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0..1 of the picture shown for filled sprites (reload gauges).
    float fillAmount = 1.0f;
    bool invertFill = false;

    const char* Kind() const override { return "Sprite"; }
    std::string InspectText() const override;
    void Populate(DrawContext& dc) override;

    /// The sprite for the current name, or nullptr when no atlas has it.
    const SpriteDef* sprite() const;
    /// Sizes the widget to the sprite's natural size.
    void MakePixelPerfect();

protected:
    /// Draws a named sprite over the widget's rectangle with this widget's look.
    void DrawNamed(DrawContext& dc, const std::string& name, const Color& tint) const;

private:
    mutable std::string m_cachedName;
    mutable const SpriteDef* m_cached = nullptr;
    mutable uint64_t m_cachedGeneration = 0;
};

} // namespace engine::ui
