/*
 * Lays out a text and draws it as glyph quads from atlas pages. ResolveSize runs first: it gathers
 * every layout input into a key, calls Relayout only when that key changed, and reports the size
 * the overflow mode asks for. Populate, CaretPosition and textSize then read the stored block. The
 * block is in pixels with y running down from its top, while the widget's local space is in
 * interface units with y up, so these convert with the scale of the last ResolveSize.
 */
#include "engine/ui/Label.h"

#include "engine/ui/DrawList.h"
#include "engine/ui/Settings.h"
#include "engine/ui/text/GlyphCache.h"
#include "engine/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Holds whatever can move a glyph or a line break. Colours, outline and visibleCharacters are left
// out, so fading or revealing text costs no new layout. A new field that affects layout must be
// compared here, or the old block stays in use.
bool Label::Key::operator==(const Key& o) const {
    return text == o.text && font == o.font && fontGeneration == o.fontGeneration && basePixels == o.basePixels &&
           boxW == o.boxW && boxH == o.boxH && overflow == o.overflow && align == o.align && wrap == o.wrap &&
           rtl == o.rtl && maxLines == o.maxLines && spacingX == o.spacingX && lineSpacing == o.lineSpacing;
}

const Font* Label::ResolveFont() const {
    if (const Font* f = Fonts::Find(font)) return f;
    return Fonts::Default();
}

std::string Label::InspectText() const {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

const std::string& Label::shownText() {
    if (!fixText || !Settings::textFixer()) return text;
    // The fixer runs again only when the source text or the fixer's generation changes, since this
    // is called on each layout.
    if (m_fixedGeneration != Settings::fixerGeneration() || m_fixedSource != text) {
        m_fixedSource = text;
        m_fixed = Settings::textFixer()(text);
        m_fixedGeneration = Settings::fixerGeneration();
        // A text the fixer turned into display order reads from the right: its first words are at
        // the right end, so it must wrap from there or its lines come out in reverse.
        m_fixedRtl = false;
        // A text the fixer returned unchanged does not count as right-to-left, whatever letters it
        // holds. Otherwise one code point from the Hebrew or Arabic ranges, presentation forms
        // included, is enough.
        if (m_fixed != text)
            for (char32_t cp : utf8::Decode(m_fixed))
                if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF)) {
                    m_fixedRtl = true;
                    break;
                }
    }
    return m_fixed;
}

bool Label::readsRightToLeft() {
    if (rightToLeft) return true;
    const std::string& shown = shownText();
    // The address tells which string was returned: m_fixedRtl describes m_fixed only, and may be
    // stale while the plain text is shown.
    return &shown == &m_fixed && m_fixedRtl;
}

Vector2 Label::ResolveSize(Vector2 anchoredSize, float scale) {
    m_scale = scale;
    Key key;
    key.text = shownText();
    key.font = ResolveFont();
    key.fontGeneration = Fonts::Generation();
    // Whole pixels within 4..256: a font size of 24 with a text scale of 1 and a scale of 1.5
    // gives 36.
    key.basePixels = std::clamp(static_cast<int>(std::lround(fontSize * Settings::textScale * scale)), 4, 256);
    key.overflow = overflow;
    // A box side the mode does not limit is stored as 0, so a change of that side alone causes no
    // new layout.
    key.boxW = overflow == Overflow::ResizeFreely ? 0 : static_cast<int>(std::lround(anchoredSize.x * scale));
    key.boxH = (overflow == Overflow::ResizeFreely || overflow == Overflow::ResizeHeight)
                   ? 0
                   : static_cast<int>(std::lround(anchoredSize.y * scale));
    key.align = alignment;
    key.wrap = wrap && overflow != Overflow::ResizeFreely;
    key.rtl = readsRightToLeft();
    key.maxLines = maxLines;
    key.spacingX = spacingX;
    key.lineSpacing = lineSpacing;
    if (!m_hasLayout || !(key == m_key)) Relayout(key, scale);

    Vector2 size = anchoredSize;
    const float minHeight = m_block.lineHeight / scale;
    if (overflow == Overflow::ResizeFreely) size = {std::ceil(m_block.width) / scale, std::max(m_block.height / scale, minHeight)};
    else if (overflow == Overflow::ResizeHeight) size.y = std::max(m_block.height / scale, minHeight);
    // For example, a box 100 wide whose text needs 130 adds 30 to sizeDelta.x; once the two agree,
    // nothing is added.
    if (size.x != anchoredSize.x || size.y != anchoredSize.y) {
        // Keep the widget's own numbers in step, so the next layout starts from the text's size.
        sizeDelta.x += size.x - anchoredSize.x;
        sizeDelta.y += size.y - anchoredSize.y;
    }
    return size;
}

void Label::Relayout(const Key& key, float scale) {
    m_key = key;
    m_hasLayout = true;
    TextStyle st;
    st.font = key.font;
    st.spacingX = spacingX * scale;
    st.lineSpacing = lineSpacing * scale;
    st.align = alignment;
    st.rightToLeft = key.rtl;
    st.maxLines = maxLines;
    st.maxWidth = key.wrap ? static_cast<float>(key.boxW) : 0.0f;
    const float boxW = static_cast<float>(key.boxW);
    const std::u32string u32 = utf8::Decode(key.text);
    int px = key.basePixels;
    st.pixelSize = px;
    m_block = LayoutText(u32, st, boxW);
    if (overflow == Overflow::ClampContent && key.boxH > 0 && m_block.height > static_cast<float>(key.boxH) + 0.5f) {
        // Whole lines that fit, but at least one: a box of 100 pixels with lines of 30 and no
        // extra spacing keeps 3. A smaller maxLines still wins.
        int fit = std::max(1, static_cast<int>((static_cast<float>(key.boxH) + st.lineSpacing) / m_block.lineHeight));
        st.maxLines = maxLines > 0 ? std::min(maxLines, fit) : fit;
        m_block = LayoutText(u32, st, boxW);
    } else if (overflow == Overflow::ShrinkContent && key.boxH > 0) {
        // Each round takes off about 8 percent and at least one pixel: 36, 33, 30, 27. From the
        // largest size, 256, the floor of 4 is reached in 39 steps, within the guard. At 4 the
        // text is kept even if it still does not fit.
        for (int guard = 0; guard < 40; ++guard) {
            bool fits = m_block.height <= static_cast<float>(key.boxH) + 0.5f &&
                        (boxW <= 0 || m_block.width <= boxW + 0.5f);
            if (fits || px <= 4) break;
            px = std::max(4, std::min(px - 1, static_cast<int>(static_cast<float>(px) * 0.92f)));
            st.pixelSize = px;
            m_block = LayoutText(u32, st, boxW);
        }
    }
    // Populate must fetch glyphs at this size, since the block's positions were computed for it.
    m_pixelSize = px;
}

Vector2 Label::textSize() const { return {m_block.width / m_scale, m_block.height / m_scale}; }

Rect Label::TextBox() const {
    const Rect& r = localRect();
    const float h = m_block.height / m_scale;
    float top = r.yMax();
    // Text taller than the rectangle sticks out equally above and below here; Top lets it run out
    // below, Bottom above.
    if (verticalAlignment == VerticalAlign::Middle) top = r.center().y + h * 0.5f;
    else if (verticalAlignment == VerticalAlign::Bottom) top = r.y + h;
    return Rect(r.x, top - h, r.width, h);
}

Vector2 Label::CaretPosition() const {
    const Rect box = TextBox();
    const float s = m_scale;
    if (m_block.lines.empty()) {
        float x = box.x;
        if (alignment == TextAlign::Center) x = box.center().x;
        else if (alignment == TextAlign::Right) x = box.xMax();
        return {x, box.center().y};
    }
    const TextLine& line = m_block.lines.back();
    // Right-to-left text is in visual order: the last typed character is at the left end.
    float x = rightToLeft ? line.x : line.x + line.width;
    // Aims 0.4 of the ascender above the baseline, roughly the middle of the letters, as the caret
    // is drawn centred on this point.
    return {box.x + x / s, box.yMax() - (line.baseline - m_block.ascender * 0.4f) / s};
}

void Label::Populate(DrawContext& dc) {
    if (text.empty() || m_block.glyphs.empty() || m_pixelSize <= 0) return;
    const float s = m_scale;
    const Rect box = TextBox();
    const Affine2& m = dc.toScreen;
    // Snapping needs one layout pixel to equal one screen pixel, without rotation or extra scale.
    // Glyphs then land on whole pixels and stay sharp; under an animated scale they go through the
    // full transform instead.
    const bool snap = m.AxisAligned() && std::fabs(m.a - s) < 1e-3f && std::fabs(m.d - s) < 1e-3f;
    Vector2 origin = m.Apply({box.x, box.yMax()});
    if (snap) origin = {std::round(origin.x), std::round(origin.y)};
    const uint32_t fill = PackColor(color, dc.alpha);
    const uint32_t edge = PackColor(outlineColor, dc.alpha);
    const int outlinePx = outlineWidth > 0 ? std::clamp(static_cast<int>(std::lround(outlineWidth * s)), 1, 6) : 0;
    const float inv = 1.0f / static_cast<float>(AtlasPages::kPageSize);
    // Pass 0 draws all the outlines and pass 1 all the fills, so no outline covers a neighbouring
    // letter. Without an outline the loop starts at pass 1.
    for (int pass = outlinePx > 0 ? 0 : 1; pass < 2; ++pass) {
        const int outline = pass == 0 ? outlinePx : 0;
        const uint32_t col = pass == 0 ? edge : fill;
        if ((col >> 24) == 0) continue;
        for (const PlacedGlyph& g : m_block.glyphs) {
            // Hidden characters are skipped only here; the layout covers the whole text, so lines
            // do not shift while it is revealed.
            if (visibleCharacters >= 0 && g.index >= visibleCharacters) continue;
            if (g.codePoint == U' ') continue;
            const GlyphSlot* slot = GlyphCache::Get(g.face, g.glyph, m_pixelSize, outline);
            if (!slot || !slot->slot) continue;
            const AtlasSlot& a = slot->slot;
            // The offsets come from the slot of this pass, because the outlined glyph is fetched
            // as a separate image.
            const float gx = std::round(g.x) + static_cast<float>(slot->left);
            const float gyTop = g.y - static_cast<float>(slot->top); // pixels below the box top
            const float w = static_cast<float>(a.width), h = static_cast<float>(a.height);
            const float u0 = static_cast<float>(a.x) * inv, u1 = static_cast<float>(a.x + a.width) * inv;
            const float vTop = static_cast<float>(a.y) * inv, vBottom = static_cast<float>(a.y + a.height) * inv;
            if (snap) {
                Rect r(origin.x + gx, origin.y - gyTop - h, w, h);
                // The rectangle's lower edge takes the larger v, since v grows downwards in the
                // page while the screen's y grows upwards.
                dc.list.AddRect(a.page, r, u0, vBottom, u1, vTop, col, dc.clip);
            } else {
                float x0 = box.x + gx / s, x1 = box.x + (gx + w) / s;
                float yT = box.yMax() - gyTop / s, yB = box.yMax() - (gyTop + h) / s;
                const Vector2 pos[4] = {m.Apply({x0, yB}), m.Apply({x1, yB}), m.Apply({x1, yT}), m.Apply({x0, yT})};
                const Vector2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
                dc.list.AddQuad(a.page, pos, uv, col, dc.clip);
            }
        }
    }
}

} // namespace engine::ui
