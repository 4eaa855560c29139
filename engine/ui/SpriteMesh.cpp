/*
 * Turns sprites and solid rectangles into textured quads or fans in the draw list. DrawSprite
 * picks the shape: nine quads for a sliced sprite, a cropped quad for a straight fill, a fan for a
 * radial one, or a single full quad. Positions stay in the widget's local space until Quad or
 * DrawRadial applies dc.toScreen. Because local y and texture v run in opposite directions, the
 * lower edge is paired with v1 throughout.
 */
#include "engine/ui/SpriteMesh.h"

#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

namespace {
void Quad(DrawContext& dc, const Texture* tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
          float v1, uint32_t color) {
    // Empty pieces are dropped here, so callers such as DrawSliced need not test for borders of
    // zero width.
    if (x1 <= x0 || y1 <= y0) return;
    // Two corners describe an unrotated rectangle; a rotated one needs all four transformed, as
    // below.
    if (dc.toScreen.AxisAligned()) {
        Vector2 a = dc.toScreen.Apply({x0, y0}), b = dc.toScreen.Apply({x1, y1});
        // A mirrored map swaps the corners; keep the rectangle well formed.
        if (a.x > b.x) {
            std::swap(a.x, b.x);
            std::swap(u0, u1);
        }
        if (a.y > b.y) {
            std::swap(a.y, b.y);
            std::swap(v0, v1);
        }
        dc.list.AddRect(tex, Rect::MinMax(a.x, a.y, b.x, b.y), u0, v0, u1, v1, color, dc.clip);
        return;
    }
    const Vector2 pos[4] = {dc.toScreen.Apply({x0, y0}), dc.toScreen.Apply({x1, y0}), dc.toScreen.Apply({x1, y1}),
                            dc.toScreen.Apply({x0, y1})};
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    dc.list.AddQuad(tex, pos, uv, color, dc.clip);
}

// Texture v runs downwards on the page; local y runs upwards.
void DrawSliced(DrawContext& dc, const SpriteDef* s, const Rect& r, uint32_t color) {
    const Texture* tex = s->slot.page;
    // Borders are stored in the order left, bottom, right, top. Dividing by pixelsPerUnit turns
    // them from texels into local units.
    float bl = s->border[0] / s->pixelsPerUnit, bb = s->border[1] / s->pixelsPerUnit;
    float br = s->border[2] / s->pixelsPerUnit, bt = s->border[3] / s->pixelsPerUnit;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 20 and 20 in a width of 30 give k = 0.75, so each becomes 15 and the middle
        // column vanishes. Without this the columns would overlap.
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float inv = 1.0f / static_cast<float>(AtlasPages::kPageSize);
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // The texture cuts use the full borders even when the drawn ones were shrunk, so corners are
    // squeezed rather than cropped.
    const float us[4] = {s->u0, s->u0 + s->border[0] * inv, s->u1 - s->border[2] * inv, s->u1};
    const float vs[4] = {s->v1, s->v1 - s->border[1] * inv, s->v0 + s->border[3] * inv, s->v0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad(dc, tex, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], color);
}

// The point where a ray from the centre of the unit square at `deg` leaves it.
Vector2 SquareEdge(float deg) {
    float r = deg * 0.017453292519943295f;
    float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component pushes the point out to the edge: 45 degrees gives (1, 1).
    // Sine and cosine are not both zero, so the division holds.
    float t = 1.0f / std::max(std::fabs(c), std::fabs(s));
    return {c * t, s * t};
}

// Builds a fan from the centre, the top point, the corners passed and the end point. A clockwise
// fill of 0.25 sweeps from 90 to 0 degrees and yields (0, 0), (0, 1), (1, 1), (1, 0). DrawSprite
// sends only fills between 0 and 1 here.
void DrawRadial(DrawContext& dc, const SpriteDef* s, const Rect& r, uint32_t color, float fill, bool ccw) {
    const float start = 90.0f;
    const float sweep = fill * 360.0f * (ccw ? 1.0f : -1.0f);
    Vector2 n[12];
    int count = 0;
    n[count++] = {0, 0};
    n[count++] = SquareEdge(start);
    // Corners passed on the way, in the direction of the sweep.
    const float corners[4] = {45.0f, 135.0f, 225.0f, 315.0f};
    std::vector<float> passed;
    // The sweep can reach from -270 to 450 degrees, so the corners are also tried one turn lower
    // and one turn higher.
    for (int k = -1; k <= 1; ++k)
        for (float c : corners) {
            float a = c + 360.0f * static_cast<float>(k);
            if (ccw ? (a > start && a < start + sweep) : (a < start && a > start + sweep)) passed.push_back(a);
        }
    // The fan needs its points in sweep order, or its triangles would overlap; a clockwise sweep
    // meets the larger angles first.
    std::sort(passed.begin(), passed.end());
    if (!ccw) std::reverse(passed.begin(), passed.end());
    for (float a : passed)
        if (count < 11) n[count++] = SquareEdge(a);
    n[count++] = SquareEdge(start + sweep);
    Vector2 pos[12], uv[12];
    for (int i = 0; i < count; ++i) {
        float fx = (n[i].x + 1) * 0.5f, fy = (n[i].y + 1) * 0.5f;
        pos[i] = dc.toScreen.Apply({r.x + r.width * fx, r.y + r.height * fy});
        uv[i] = {s->u0 + (s->u1 - s->u0) * fx, s->v1 + (s->v0 - s->v1) * fy};
    }
    dc.list.AddFan(s->slot.page, pos, uv, count, color, dc.clip);
}
} // namespace

void DrawSprite(DrawContext& dc, const SpriteDef* s, const Rect& r, uint32_t color, const SpriteLook& look) {
    // The top byte of the packed colour is its alpha, so fully transparent sprites add no
    // geometry.
    if (!s || (color >> 24) == 0 || r.empty()) return;
    // A sprite without slicing data falls through and is drawn as one stretched quad.
    if (look.type == SpriteType::Sliced && s->sliced()) {
        DrawSliced(dc, s, r, color);
        return;
    }
    if (look.type != SpriteType::Filled || look.fillAmount >= 1.0f) {
        Quad(dc, s->slot.page, r.x, r.y, r.xMax(), r.yMax(), s->u0, s->v1, s->u1, s->v0, color);
        return;
    }
    const float f = std::clamp(look.fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    if (look.fillMethod == FillMethod::Horizontal) {
        // Position and texture shrink by the same fraction, so the picture is uncovered, not
        // squashed: at 0.25, a width of 100 shows 25 units and a quarter of the u range.
        float du = (s->u1 - s->u0) * f, dx = r.width * f;
        if (!look.invertFill) Quad(dc, s->slot.page, r.x, r.y, r.x + dx, r.yMax(), s->u0, s->v1, s->u0 + du, s->v0, color);
        else Quad(dc, s->slot.page, r.xMax() - dx, r.y, r.xMax(), r.yMax(), s->u1 - du, s->v1, s->u1, s->v0, color);
    } else if (look.fillMethod == FillMethod::Vertical) {
        // dv is positive because v1 is the lower edge; the fill therefore keeps v1 when rising
        // from the bottom and v0 when coming down from the top.
        float dv = (s->v1 - s->v0) * f, dy = r.height * f;
        if (!look.invertFill) Quad(dc, s->slot.page, r.x, r.y, r.xMax(), r.y + dy, s->u0, s->v1, s->u1, s->v1 - dv, color);
        else Quad(dc, s->slot.page, r.x, r.yMax() - dy, r.xMax(), r.yMax(), s->u0, s->v0 + dv, s->u1, s->v0, color);
    } else {
        DrawRadial(dc, s, r, color, f, look.invertFill);
    }
}

void DrawSolid(DrawContext& dc, const Rect& r, uint32_t color) {
    AtlasSlot w = AtlasPages::White();
    const float inv = 1.0f / static_cast<float>(AtlasPages::kPageSize);
    // All four corners share one point inside the white block, so the quad has no texture
    // variation and shows just the given colour.
    float u = (static_cast<float>(w.x) + 4.0f) * inv, v = (static_cast<float>(w.y) + 4.0f) * inv;
    Quad(dc, w.page, r.x, r.y, r.xMax(), r.yMax(), u, v, u, v, color);
}

} // namespace engine::ui
