#pragma once
// A small anti-aliased vector canvas for drawing the game's sprites in code:
// filled paths (non-zero or even-odd), solid and gradient paints, shadows and
// glows by blurring a layer. Pixel space, y down, straight-alpha RGBA.
#include <cstdint>
#include <vector>

namespace spritegen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
/// 0xRRGGBB with an alpha.
Rgba Hex(uint32_t rgb, float a = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float k); ///< k > 1 lighter, < 1 darker

struct Pt {
    float x = 0, y = 0;
};

struct Paint {
    enum Kind { Solid, Linear, Radial } kind = Solid;
    Rgba c0, c1;
    Pt p0, p1;
    float radius = 1;
    Rgba At(float x, float y) const;
};
Paint Solid(Rgba c);
Paint Linear(Pt from, Rgba c0, Pt to, Rgba c1);
Paint Radial(Pt centre, float radius, Rgba inner, Rgba outer);

/// 2D affine map for placing shapes.
struct Xf {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    static Xf Move(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Xf Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Xf Turn(float degrees);
    Xf operator*(const Xf& o) const;
    Pt operator()(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

class Path {
public:
    std::vector<std::vector<Pt>> contours;

    Path& Poly(std::initializer_list<Pt> points);
    Path& Poly(const std::vector<Pt>& points);
    Path& Rect(float x, float y, float w, float h);
    Path& RoundRect(float x, float y, float w, float h, float r);
    Path& Ellipse(float cx, float cy, float rx, float ry);
    Path& Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }
    /// A ring: fill it even-odd (or it adds the hole reversed for non-zero).
    Path& Ring(float cx, float cy, float outer, float inner);
    Path& Star(float cx, float cy, int points, float outer, float inner, float turnDegrees = -90);
    /// A thick line segment with round ends.
    Path& Line(Pt a, Pt b, float width);
    /// An arc band from `fromDeg` to `toDeg` (clockwise on screen).
    Path& Arc(float cx, float cy, float radius, float width, float fromDeg, float toDeg);
    Path Transformed(const Xf& xf) const;
    Path& Add(const Path& other);
};

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return m_w; }
    int height() const { return m_h; }

    void Fill(const Path& path, const Paint& paint, bool evenOdd = false);
    void Fill(const Path& path, Rgba color, bool evenOdd = false) { Fill(path, Solid(color), evenOdd); }
    /// A soft shadow or glow of a path: filled in `color`, blurred, offset, drawn under what follows.
    void Shadow(const Path& path, Rgba color, float blur, float dx, float dy);
    /// Draws another canvas over this one.
    void Draw(const Canvas& layer, float opacity = 1.0f);
    void Blur(float radius);
    /// Multiplies every pixel's alpha.
    void Fade(float k);
    std::vector<uint8_t> ToRgba8() const;

private:
    void Blend(int x, int y, const Rgba& c, float coverage);
    int m_w, m_h;
    std::vector<Rgba> m_px;
};

} // namespace spritegen
