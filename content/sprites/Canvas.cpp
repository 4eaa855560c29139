/*
 * Draws vector shapes with smooth edges into a floating-point RGBA image held in memory. Path
 * methods append contours of points, and Fill turns these into edges, measures how much of each
 * pixel they cover and passes that coverage with the paint's colour to Blend. Shadow reuses the
 * same route on a temporary canvas, then blurs it and draws it back. Between calls the pixels hold
 * straight, not premultiplied, colour, which Blend, Fade and ToRgba8 rely on. Calls composite in
 * order, so later shapes lie over earlier ones.
 */
#include "content/sprites/Canvas.h"

#include <algorithm>
#include <cmath>

namespace spritegen {

namespace {
constexpr float kPi = 3.14159265358979f;
// Horizontal coverage is computed exactly on each sub-scanline, but vertical coverage comes in
// steps of one fifth. A higher value smooths nearly horizontal edges and raises the cost of Fill
// in proportion.
constexpr int kSub = 5; // sub-scanlines per pixel row
}

// Expects 0xRRGGBB; the top byte is ignored, as alpha comes separately. 0xFF8000 gives r 1, g
// 128/255 (about 0.502) and b 0.
Rgba Hex(uint32_t rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, a};
}

// Does not clamp t, so values outside 0..1 extrapolate; Paint::At clamps before calling.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Below 1, k scales towards black; from 1 to 2 it moves towards white, and larger values stay
// white. A channel of 0.4 becomes 0.2 at k 0.5 and 0.7 at k 1.5. Alpha is kept.
Rgba Shade(Rgba c, float k) {
    if (k >= 1) {
        float t = std::min(1.0f, k - 1);
        return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
    }
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba Paint::At(float x, float y) const {
    if (kind == Solid) return c0;
    float t;
    if (kind == Linear) {
        float dx = p1.x - p0.x, dy = p1.y - p0.y;
        float len2 = dx * dx + dy * dy;
        // Projects the point onto the line from p0 to p1 and takes the fraction travelled. From
        // (0,0) to (10,0), x 2.5 gives 0.25 whatever y is. Coinciding end points would divide by
        // zero, so they give c0 everywhere.
        t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0;
    } else {
        float dx = x - p0.x, dy = y - p0.y;
        // The lower bound on the radius avoids division by zero.
        t = std::sqrt(dx * dx + dy * dy) / std::max(0.001f, radius);
    }
    // Clamping extends the end colours beyond the gradient instead of extrapolating them.
    return Mix(c0, c1, std::clamp(t, 0.0f, 1.0f));
}

Paint Solid(Rgba c) {
    Paint p;
    p.c0 = p.c1 = c;
    return p;
}
Paint Linear(Pt from, Rgba c0, Pt to, Rgba c1) {
    Paint p;
    p.kind = Paint::Linear;
    p.p0 = from;
    p.p1 = to;
    p.c0 = c0;
    p.c1 = c1;
    return p;
}
Paint Radial(Pt centre, float radius, Rgba inner, Rgba outer) {
    Paint p;
    p.kind = Paint::Radial;
    p.p0 = centre;
    p.radius = radius;
    p.c0 = inner;
    p.c1 = outer;
    return p;
}

// Columns are stored in the order a, b then c, d, so Turn(90) takes the x axis (1,0) to (0,1), a
// turn towards growing y.
Xf Xf::Turn(float degrees) {
    float r = degrees * kPi / 180.0f;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// The right-hand transform is applied first. Turn(90) * Move(10, 0) moves and then turns, so its
// translation is (0,10); the reverse order would leave it at (10,0).
Xf Xf::operator*(const Xf& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.e + c * o.f + e,
            b * o.e + d * o.f + f};
}

// ---------------------------------------------------------------- Path

Path& Path::Poly(std::initializer_list<Pt> points) { return Poly(std::vector<Pt>(points)); }

// Fewer than three points enclose no area and are dropped silently. Fill joins the last point to
// the first, so the first need not be repeated.
Path& Path::Poly(const std::vector<Pt>& points) {
    if (points.size() >= 3) contours.push_back(points);
    return *this;
}

Path& Path::Rect(float x, float y, float w, float h) { return Poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }

Path& Path::RoundRect(float x, float y, float w, float h, float r) {
    // Limits the radius to half the shorter side so neighbouring corners cannot overlap: a 20 by 8
    // box asked for radius 10 gets 4.
    r = std::min({r, w * 0.5f, h * 0.5f});
    if (r <= 0.01f) return Rect(x, y, w, h);
    std::vector<Pt> pts;
    // Larger corners get more segments so their facets stay small; the minimum of 4 keeps tiny
    // corners round.
    const int seg = std::max(4, static_cast<int>(r * 0.7f));
    auto corner = [&](float cx, float cy, float start) {
        for (int i = 0; i <= seg; ++i) {
            float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * kPi / 180.0f;
            pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
        }
    };
    // The start angles advance by 90 degrees around the box, so each arc ends where the next
    // straight side begins. Another order would make the outline cross itself.
    corner(x + w - r, y + r, -90);
    corner(x + w - r, y + h - r, 0);
    corner(x + r, y + h - r, 90);
    corner(x + r, y + r, 180);
    contours.push_back(std::move(pts));
    return *this;
}

Path& Path::Ellipse(float cx, float cy, float rx, float ry) {
    // The point count grows with the larger radius: 50 gives 80 points, while small ellipses keep
    // the minimum of 24.
    const int n = std::max(24, static_cast<int>(std::max(rx, ry) * 1.6f));
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    contours.push_back(std::move(pts));
    return *this;
}

Path& Path::Ring(float cx, float cy, float outer, float inner) {
    Ellipse(cx, cy, outer, outer);
    Path in;
    in.Ellipse(cx, cy, inner, inner);
    // Reversing the inner circle makes its winding cancel the outer one, leaving 0 in the middle.
    // That keeps the hole open under the default non-zero rule as well as under even-odd.
    std::reverse(in.contours[0].begin(), in.contours[0].end());
    contours.push_back(in.contours[0]);
    return *this;
}

// Alternates tips and notches at steps of 180/points degrees, so five points give ten vertices 36
// degrees apart. The first tip lies at turnDegrees, measured from the positive x axis.
Path& Path::Star(float cx, float cy, int points, float outer, float inner, float turnDegrees) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = (turnDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kPi / 180.0f;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    contours.push_back(std::move(pts));
    return *this;
}

Path& Path::Line(Pt a, Pt b, float width) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // A line with almost no length has no usable direction, and the normal below divides by len,
    // so a dot is drawn instead.
    if (len < 1e-4f) return Circle(a.x, a.y, width * 0.5f);
    float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    Poly({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    Circle(a.x, a.y, width * 0.5f);
    Circle(b.x, b.y, width * 0.5f);
    return *this;
}

// Traces the outer edge forwards and the inner edge backwards as one contour, which gives a band
// with flat ends. There is about one segment per 4 degrees, with a minimum of 8; a 90 degree sweep
// uses 22. The sweep may run in either direction.
Path& Path::Arc(float cx, float cy, float radius, float width, float fromDeg, float toDeg) {
    std::vector<Pt> pts;
    const int n = std::max(8, static_cast<int>(std::fabs(toDeg - fromDeg) / 4.0f));
    for (int i = 0; i <= n; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
        pts.push_back({cx + std::cos(a) * (radius + width * 0.5f), cy + std::sin(a) * (radius + width * 0.5f)});
    }
    for (int i = n; i >= 0; --i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180.0f;
        pts.push_back({cx + std::cos(a) * (radius - width * 0.5f), cy + std::sin(a) * (radius - width * 0.5f)});
    }
    contours.push_back(std::move(pts));
    return *this;
}

// Leaves the source path unchanged. Curves are already flattened to points here, so enlarging a
// path also enlarges its facets; build it at the final size when smoothness matters.
Path Path::Transformed(const Xf& xf) const {
    Path out;
    for (const auto& c : contours) {
        std::vector<Pt> pts;
        pts.reserve(c.size());
        for (Pt p : c) pts.push_back(xf(p));
        out.contours.push_back(std::move(pts));
    }
    return out;
}

Path& Path::Add(const Path& other) {
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
    return *this;
}

// ---------------------------------------------------------------- Canvas

Canvas::Canvas(int width, int height) : m_w(width), m_h(height), m_px(static_cast<size_t>(width * height)) {}

// Source-over compositing with straight alpha. There is no bounds check, so x and y must lie on
// the canvas; Fill and Draw clip beforehand.
void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
    float a = c.a * std::clamp(coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = m_px[static_cast<size_t>(y * m_w + x)];
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    // Colours are weighted by alpha and divided by the combined alpha to become straight again.
    // Half-transparent white over opaque black gives 0.5 with alpha 1; over an empty pixel the
    // source colour is kept unchanged.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

// Scanline fill: for each sub-scanline it finds where the edges cross, sorts the crossings and
// adds the inside spans to a row of coverage values. The row is then blended once per pixel, so
// overlapping contours of one path do not darken a translucent paint twice.
void Canvas::Fill(const Path& path, const Paint& paint, bool evenOdd) {
    struct Edge {
        float x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& c : path.contours)
        for (size_t i = 0; i < c.size(); ++i) {
            Pt a = c[i], b = c[(i + 1) % c.size()];
            // Horizontal edges add no crossing, and their zero height would divide by zero in the
            // crossing formula.
            if (a.y == b.y) continue;
            // Edges are stored with y0 above y1, which the range test below relies on; dir
            // remembers the original direction for the winding count.
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
            minY = std::min({minY, a.y, b.y});
            maxY = std::max({maxY, a.y, b.y});
        }
    if (edges.empty()) return;
    int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(m_h - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<float> cover(static_cast<size_t>(m_w) + 2);
    std::vector<std::pair<float, int>> xs;
    for (int y = y0; y <= y1; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        int minX = m_w, maxX = -1;
        for (int s = 0; s < kSub; ++s) {
            // Samples the middle of each fifth: y + 0.1, 0.3, 0.5, 0.7 and 0.9.
            float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSub;
            xs.clear();
            // The range includes the upper end and excludes the lower one, so a vertex shared by
            // edges spanning 0..4 and 4..8 is counted once at sy 4. Counting it twice would upset
            // the inside test for the rest of the line.
            for (const Edge& e : edges)
                if (sy >= e.y0 && sy < e.y1) xs.emplace_back(e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir);
            std::sort(xs.begin(), xs.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += evenOdd ? 1 : xs[i].second;
                bool inside = evenOdd ? (winding % 2) != 0 : winding != 0;
                if (!inside) continue;
                // Spans are clamped only after the winding count, so a shape that starts left of
                // the canvas is still known to be inside at column 0.
                float xa = std::clamp(xs[i].first, 0.0f, static_cast<float>(m_w));
                float xb = std::clamp(xs[i + 1].first, 0.0f, static_cast<float>(m_w));
                if (xb <= xa) continue;
                int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                minX = std::min(minX, ia);
                maxX = std::max(maxX, std::min(ib, m_w - 1));
                if (ia == ib) {
                    cover[static_cast<size_t>(ia)] += (xb - xa) / kSub;
                    continue;
                }
                // Partly covered end pixels get their fraction and inner pixels a full share. A
                // span from 2.25 to 5.5 adds 0.15 to pixel 2, 0.2 to pixels 3 and 4, and 0.1 to
                // pixel 5.
                cover[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - xa) / kSub;
                for (int x = ia + 1; x < ib; ++x) cover[static_cast<size_t>(x)] += 1.0f / kSub;
                // A span reaching the right border has ib equal to m_w, which is no pixel of the
                // row.
                if (ib < m_w) cover[static_cast<size_t>(ib)] += (xb - static_cast<float>(ib)) / kSub;
            }
        }
        // If no span touched the row, minX is still m_w and maxX is -1, so the loop does not run.
        for (int x = std::max(0, minX); x <= maxX; ++x) {
            float c = cover[static_cast<size_t>(x)];
            if (c > 0.001f) Blend(x, y, paint.At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), c);
        }
    }
}

void Canvas::Blur(float radius) {
    // The fraction is dropped and the minimum is 1, so even a radius of 0 softens the image.
    int r = std::max(1, static_cast<int>(radius));
    std::vector<Rgba> tmp(m_px.size());
    // Three box passes each way approximate a Gaussian; colours are premultiplied meanwhile.
    for (auto& p : m_px) {
        // Weighting by alpha keeps the colour of transparent pixels from bleeding into the edges
        // of visible ones.
        p.r *= p.a;
        p.g *= p.a;
        p.b *= p.a;
    }
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass blurs rows into tmp and then columns back into m_px, which costs far less than
        // a square window and never reads values already changed in the same step.
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                Rgba s;
                int n = 0;
                for (int k = -r; k <= r; ++k) {
                    int xx = x + k;
                    if (xx < 0 || xx >= m_w) continue;
                    const Rgba& q = m_px[static_cast<size_t>(y * m_w + xx)];
                    s.r += q.r, s.g += q.g, s.b += q.b, s.a += q.a;
                    ++n;
                }
                // Divides by the full window even at the border, so positions off the canvas count
                // as transparent. With r 2, the first pixel of an opaque row sums three samples
                // and becomes 3/5 = 0.6.
                float inv = 1.0f / static_cast<float>(2 * r + 1);
                (void)n;
                tmp[static_cast<size_t>(y * m_w + x)] = {s.r * inv, s.g * inv, s.b * inv, s.a * inv};
            }
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) {
                Rgba s;
                for (int k = -r; k <= r; ++k) {
                    int yy = y + k;
                    if (yy < 0 || yy >= m_h) continue;
                    const Rgba& q = tmp[static_cast<size_t>(yy * m_w + x)];
                    s.r += q.r, s.g += q.g, s.b += q.b, s.a += q.a;
                }
                float inv = 1.0f / static_cast<float>(2 * r + 1);
                m_px[static_cast<size_t>(y * m_w + x)] = {s.r * inv, s.g * inv, s.b * inv, s.a * inv};
            }
    }
    // Returns to straight colour; pixels with almost no alpha are skipped to avoid dividing by
    // zero.
    for (auto& p : m_px)
        if (p.a > 1e-5f) {
            p.r /= p.a;
            p.g /= p.a;
            p.b /= p.a;
        }
}

// Aligns both canvases at (0,0) and covers just their common area, so sizes may differ. Opacity is
// passed as coverage and therefore scales the layer's alpha.
void Canvas::Draw(const Canvas& layer, float opacity) {
    const int w = std::min(m_w, layer.m_w), h = std::min(m_h, layer.m_h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& c = layer.m_px[static_cast<size_t>(y * layer.m_w + x)];
            if (c.a > 0) Blend(x, y, c, opacity);
        }
}

// Must be called before the shape itself is filled, or the shadow lands on top of it. The separate
// layer keeps the blur away from what is already drawn.
void Canvas::Shadow(const Path& path, Rgba color, float blur, float dx, float dy) {
    Canvas layer(m_w, m_h);
    layer.Fill(path.Transformed(Xf::Move(dx, dy)), color);
    // Small values skip the blur, since Blur would round them up to a radius of 1.
    if (blur > 0.5f) layer.Blur(blur);
    Draw(layer);
}

// Scaling alpha alone is enough because colours are straight. The result is not clamped here, so k
// should stay within 0..1.
void Canvas::Fade(float k) {
    for (auto& p : m_px) p.a *= k;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(m_px.size() * 4);
    for (size_t i = 0; i < m_px.size(); ++i) {
        const Rgba& p = m_px[i];
        out[i * 4 + 0] = static_cast<uint8_t>(std::clamp(p.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        out[i * 4 + 1] = static_cast<uint8_t>(std::clamp(p.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        out[i * 4 + 2] = static_cast<uint8_t>(std::clamp(p.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        out[i * 4 + 3] = static_cast<uint8_t>(std::clamp(p.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return out;
}

} // namespace spritegen
