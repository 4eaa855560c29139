/*
 * Turns quads, rectangles and convex fans into vertices, indices and batches that keep the order
 * of the calls. Each Add method first drops shapes that can't show, then calls Use to open or
 * extend a batch, then appends its vertices and indices. That order matters, since Use takes the
 * current index count as the start of a new batch.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>

namespace engine::ui {

// Alpha is clamped, then multiplied into the channels before rounding: white at alpha 0.5 gives
// 128 in all four bytes, 0x80808080.
uint32_t PackColor(const Color& c, float alpha) {
    float a = std::clamp(c.a * alpha, 0.0f, 1.0f);
    auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ch(c.r * a) | (ch(c.g * a) << 8) | (ch(c.b * a) << 16) | (ch(a) << 24);
}

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void DrawList::Use(const Texture* texture, uint32_t addIndices) {
    // Only the last batch is compared, so textures A, B, A give three batches and the drawing
    // order holds.
    if (batches.empty() || batches.back().texture != texture)
        batches.push_back(DrawBatch{texture, static_cast<uint32_t>(indices.size()), 0});
    batches.back().indexCount += addIndices;
}

void DrawList::AddQuad(const Texture* texture, const Vector2 pos[4], const Vector2 uv[4], uint32_t color,
                       const Rect& clip) {
    if ((color >> 24) == 0 || clip.empty()) return;
    Use(texture, 6);
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back(UiVertex{pos[i].x, pos[i].y, uv[i].x, uv[i].y, color,
                                    {clip.x, clip.y, clip.xMax(), clip.yMax()}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawList::AddRect(const Texture* texture, const Rect& r, float u0, float v0, float u1, float v1, uint32_t color,
                       const Rect& clip) {
    // Returning before Use means a dropped rectangle neither leaves an empty batch nor splits a
    // running one.
    if ((color >> 24) == 0 || r.empty() || clip.empty() || !r.Overlaps(clip)) return;
    Use(texture, 6);
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const float c[4] = {clip.x, clip.y, clip.xMax(), clip.yMax()};
    vertices.push_back(UiVertex{r.x, r.y, u0, v0, color, {c[0], c[1], c[2], c[3]}});
    vertices.push_back(UiVertex{r.xMax(), r.y, u1, v0, color, {c[0], c[1], c[2], c[3]}});
    vertices.push_back(UiVertex{r.xMax(), r.yMax(), u1, v1, color, {c[0], c[1], c[2], c[3]}});
    vertices.push_back(UiVertex{r.x, r.yMax(), u0, v1, color, {c[0], c[1], c[2], c[3]}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawList::AddFan(const Texture* texture, const Vector2* pos, const Vector2* uv, int count, uint32_t color,
                      const Rect& clip) {
    if (count < 3 || (color >> 24) == 0 || clip.empty()) return;
    // A fan of n points has n - 2 triangles: five points give 9 indices, 0 1 2, 0 2 3 and 0 3 4,
    // counted from base.
    Use(texture, static_cast<uint32_t>(count - 2) * 3);
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < count; ++i)
        vertices.push_back(UiVertex{pos[i].x, pos[i].y, uv[i].x, uv[i].y, color,
                                    {clip.x, clip.y, clip.xMax(), clip.yMax()}});
    for (int i = 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1)});
}

} // namespace engine::ui
