#pragma once
// What the interface draws in a frame, free of any graphics API: vertices in
// screen pixels (origin bottom left), premultiplied colours, a clip rectangle
// per vertex, and batches of triangles that share a texture. Quads with
// different clip rectangles stay in one batch; only a change of texture
// starts a new one.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

class Texture;

struct UiVertex {
    float x, y;
    float u, v;
    uint32_t color; ///< premultiplied RGBA8, red in the lowest byte
    float clip[4];  ///< x0, y0, x1, y1 in screen pixels
};

struct DrawBatch {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Packs a colour with an alpha factor as premultiplied RGBA8.
uint32_t PackColor(const Color& c, float alpha = 1.0f);

class DrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawBatch> batches;

    void Clear();
    /// A quad; corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Texture* texture, const Vector2 pos[4], const Vector2 uv[4], uint32_t color, const Rect& clip);
    /// An axis-aligned quad (already in screen pixels); dropped when wholly outside the clip.
    void AddRect(const Texture* texture, const Rect& r, float u0, float v0, float u1, float v1, uint32_t color,
                 const Rect& clip);
    /// A convex polygon as a fan around its first point.
    void AddFan(const Texture* texture, const Vector2* pos, const Vector2* uv, int count, uint32_t color,
                const Rect& clip);
    size_t triangleCount() const { return indices.size() / 3; }

private:
    void Use(const Texture* texture, uint32_t addIndices);
};

} // namespace engine::ui
