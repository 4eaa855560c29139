#pragma once
// Rectangles and 2D affine maps for interface layout. Interface space has its
// origin at the bottom left with y up, like touches and the screen.
#include "engine/math/Vector2.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

/// An axis-aligned rectangle: the corner with the smallest x and y, and a size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}
    static constexpr Rect MinMax(float x0, float y0, float x1, float y1) { return Rect(x0, y0, x1 - x0, y1 - y0); }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool empty() const { return width <= 0.0f || height <= 0.0f; }

    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// The overlap of two rectangles (empty, with zero size, when they do not overlap).
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        return MinMax(x0, y0, x1, y1);
    }
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

/// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise by `degrees` (a positive z rotation in interface space).
    static Affine2 Rotate(float degrees) {
        float r = degrees * 0.017453292519943295f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// True when the map only scales and moves (no rotation or skew).
    bool AxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
    /// The axis-aligned bounds of a rectangle after the map.
    Rect Bounds(const Rect& r) const {
        Vector2 p[4] = {Apply(r.min()), Apply({r.xMax(), r.y}), Apply(r.max()), Apply({r.x, r.yMax()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vector2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
};

} // namespace engine::ui
