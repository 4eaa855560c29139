/*
 * Draws three kinds of widget content: a panel's plain background, a named atlas sprite and a
 * runtime texture. Each Populate combines the widget's colour with the inherited alpha and covers
 * localRect. Sprites resolve their name through a cache before SpriteMesh builds the geometry,
 * while textures build their own quad.
 */
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"

#include "engine/ui/DrawList.h"

#include <cstdio>

namespace engine::ui {

void Panel::Populate(DrawContext& dc) {
    if (background.a > 0) DrawSolid(dc, localRect(), PackColor(background, dc.alpha));
}

const SpriteDef* Sprite::sprite() const {
    // Looks the name up again only when it or the atlas generation has changed. A failed lookup is
    // cached too, so a missing sprite does not cost a search per frame.
    if (m_cachedGeneration != Sprites::Generation() || m_cachedName != spriteName) {
        m_cached = spriteName.empty() ? nullptr : Sprites::Find(spriteName);
        m_cachedName = spriteName;
        m_cachedGeneration = Sprites::Generation();
    }
    return m_cached;
}

void Sprite::MakePixelPerfect() {
    if (const SpriteDef* s = sprite()) SetSize(s->width(), s->height());
}

std::string Sprite::InspectText() const {
    std::string t = "sprite=\"" + spriteName + "\"";
    if (!spriteName.empty() && !sprite()) t += " (missing)";
    if (type == SpriteType::Filled) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " fill=%.2f", static_cast<double>(fillAmount));
        t += buf;
    }
    return t;
}

void Sprite::DrawNamed(DrawContext& dc, const std::string& name, const Color& tint) const {
    // Only the widget's own name can use the cache; another name is looked up on each call.
    const SpriteDef* def = name == spriteName ? sprite() : Sprites::Find(name);
    if (!def) return;
    SpriteLook look{type, fillMethod, fillAmount, invertFill};
    DrawSprite(dc, def, localRect(), PackColor(tint, dc.alpha), look);
}

void Sprite::Populate(DrawContext& dc) { DrawNamed(dc, spriteName, color); }

std::string TextureWidget::InspectText() const {
    if (!texture) return "texture=none";
    char buf[96];
    std::snprintf(buf, sizeof buf, " uv=(%.3f,%.3f,%.3f,%.3f)", static_cast<double>(uvRect.x),
                  static_cast<double>(uvRect.y), static_cast<double>(uvRect.width), static_cast<double>(uvRect.height));
    return "texture=\"" + texture->name + "\"" + buf;
}

void TextureWidget::Populate(DrawContext& dc) {
    if (!texture) return;
    const Rect& r = localRect();
    const float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
    // Rows are stored from the top; uvRect counts from the bottom.
    const float vBottom = 1.0f - uvRect.y, vTop = 1.0f - (uvRect.y + uvRect.height);
    const Vector2 pos[4] = {dc.toScreen.Apply(r.min()), dc.toScreen.Apply({r.xMax(), r.y}), dc.toScreen.Apply(r.max()),
                            dc.toScreen.Apply({r.x, r.yMax()})};
    // Corners run from bottom left counter-clockwise and must match the order of pos. For uvRect y
    // 0.25 and height 0.5, vBottom is 0.75 and vTop is 0.25.
    const Vector2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    dc.list.AddQuad(texture.get(), pos, uv, PackColor(color, dc.alpha), dc.clip);
}

} // namespace engine::ui
