/*
 * Generates meshes from simple shapes, along with the noise used to paint textures. A shape method
 * appends vertices through Vertex, which stamps the current colour and UV setting, then appends
 * triangles and closes the block with EndBlock. EndBlock turns the new triangles outwards and
 * computes their normals, so shapes need not care about winding. The block markers it advances are
 * shared state: each shape must end its own block before the next begins. Finish comes last and
 * hands over the mesh.
 */
#include "content/models/MeshKit.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The arithmetic is unsigned so that overflow wraps in a defined way, also for negative
// coordinates. The low 24 bits are kept because a float holds them exactly, giving 0 to 1 with
// both ends possible.
float Hash01(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u + 0x9E3779B9u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

float ValueNoise(float x, float y, int seed, int period) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
    // Smoothstep flattens the blend at the lattice points, which hides the creases that a linear
    // mix would show there.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int xi, int yi) {
        if (period > 0) {
            // The second modulo handles negative cells, as C++ keeps the sign of the remainder:
            // with period 5, cell -1 gives -1, then 4. Cell 5 wraps to 0, so the noise tiles.
            xi = ((xi % period) + period) % period;
            yi = ((yi % period) + period) % period;
        }
        return Hash01(xi, yi, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// Sums octaves of doubling frequency and halving strength, then divides by the total weight to
// stay within 0 to 1; four octaves weigh 0.9375. The octave count must be at least 1, or that
// weight is zero.
float Fbm(float x, float y, int seed, int octaves, int period) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(x, y, seed + o * 17, period) * amp;
        norm += amp;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles along with the coordinates, so each octave repeats over the same
        // stretch of input and the sum still tiles.
        if (period > 0) period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

MeshKit::MeshKit(std::string name) : m_mesh(std::make_shared<engine::Mesh>(std::move(name))) {}

// Adds position, colour and UV in step and returns the index for use in triangles. Normals are
// left to EndBlock.
uint32_t MeshKit::Vertex(const Vector3& p) {
    engine::Mesh& m = *m_mesh;
    m.vertices.push_back(p);
    m.colors.push_back(color);
    if (planarUv) {
        // Planar mapping looks down on x and z. The lower limit on the divisor covers a range of
        // zero size, and the result is clamped and squeezed into 0.01 to 0.97.
        float u = (p.x - uvMin.x) / std::max(uvMax.x - uvMin.x, 1e-4f);
        float v = (p.z - uvMin.y) / std::max(uvMax.y - uvMin.y, 1e-4f);
        m.uv.push_back(Vector2(std::clamp(u, 0.0f, 1.0f) * 0.96f + 0.01f, std::clamp(v, 0.0f, 1.0f) * 0.96f + 0.01f));
    } else {
        m.uv.push_back(fixedUv);
    }
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Handles only what was added since the previous call. insideOf returns, for a triangle's
// centroid, a point the triangle should face away from. Triangles must index vertices of their own
// block, or they would add to normals that are already finished.
void MeshKit::EndBlock(const std::function<Vector3(const Vector3&)>& insideOf, bool smooth) {
    engine::Mesh& m = *m_mesh;
    auto& tri = m.triangles;
    for (size_t i = m_blockIndex; i + 2 < tri.size(); i += 3) {
        const Vector3& a = m.vertices[tri[i]];
        const Vector3& b = m.vertices[tri[i + 1]];
        const Vector3& c = m.vertices[tri[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        Vector3 centroid = (a + b + c) / 3.0f;
        // A negative dot product means the normal points towards the inside, and swapping two
        // corners reverses it. This has to come before the normals are summed, since they depend
        // on the winding.
        if (Vector3::Dot(n, centroid - insideOf(centroid)) < 0) std::swap(tri[i + 1], tri[i + 2]);
    }
    m.normals.resize(m.vertices.size(), Vector3::zero);
    for (size_t v = m_blockVertex; v < m.vertices.size(); ++v) m.normals[v] = Vector3::zero;
    for (size_t i = m_blockIndex; i + 2 < tri.size(); i += 3) {
        const Vector3& a = m.vertices[tri[i]];
        Vector3 n = Vector3::Cross(m.vertices[tri[i + 1]] - a, m.vertices[tri[i + 2]] - a);
        // The raw cross product grows with the triangle's area, so smooth shading lets large
        // triangles weigh more. Flat blocks use unit normals instead.
        if (!smooth) n = n.normalized();
        for (int k = 0; k < 3; ++k) m.normals[tri[i + k]] = m.normals[tri[i + k]] + n;
    }
    for (size_t v = m_blockVertex; v < m.vertices.size(); ++v) {
        Vector3 n = m.normals[v].normalized();
        // A vertex whose triangles have no area ends with a zero sum and gets up as its normal.
        m.normals[v] = n.sqrMagnitude() > 0 ? n : Vector3::up;
    }
    m_blockVertex = m.vertices.size();
    m_blockIndex = tri.size();
}

void MeshKit::Box(const Vector3& c, const Vector3& size, const Quaternion& q) {
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {q * Vector3(h.x, 0, 0), q * Vector3(0, h.y, 0), q * Vector3(0, 0, h.z)};
    auto& tri = m_mesh->triangles;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n = axes[axis] * static_cast<float>(sign);
            Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            // Each face has four vertices of its own, 24 for the box, so normals are not averaged
            // across the edges and these stay sharp.
            uint32_t a = Vertex(c + n - u - v), b = Vertex(c + n + u - v), d = Vertex(c + n + u + v), e = Vertex(c + n - u + v);
            tri.insert(tri.end(), {a, b, d, a, d, e});
        }
    EndBlock([c](const Vector3&) { return c; }, false);
}

void MeshKit::Cylinder(const Vector3& a, const Vector3& b, float ra, float rb, int seg, bool caps) {
    Vector3 axis = (b - a).normalized();
    if (axis.sqrMagnitude() == 0) return;
    // The helper direction must not be parallel to the axis, or the cross product vanishes;
    // near-vertical axes therefore use right instead.
    Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::up).normalized() : Vector3::right;
    Vector3 up = Vector3::Cross(side, axis).normalized();
    auto& tri = m_mesh->triangles;
    uint32_t base = static_cast<uint32_t>(m_mesh->vertices.size());
    for (int i = 0; i <= seg; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        Vector3 d = side * std::cos(t) + up * std::sin(t);
        Vertex(a + d * ra);
        Vertex(b + d * rb);
    }
    for (int i = 0; i < seg; ++i) {
        uint32_t p = base + static_cast<uint32_t>(i) * 2;
        tri.insert(tri.end(), {p, p + 1, p + 3, p, p + 3, p + 2});
    }
    // The inside point is the centroid projected onto the axis, so the side normals point away
    // from it at any height.
    EndBlock([a, axis](const Vector3& p) { return a + axis * Vector3::Dot(p - a, axis); }, true);
    if (!caps) return;
    for (int end = 0; end < 2; ++end) {
        Vector3 c = end ? b : a;
        float r = end ? rb : ra;
        // An end that narrows to a point needs no cap. The others get new vertices and a block of
        // their own, which keeps the rim sharp against the smooth side.
        if (r <= 1e-4f) continue;
        uint32_t center = Vertex(c);
        uint32_t first = static_cast<uint32_t>(m_mesh->vertices.size());
        for (int i = 0; i < seg; ++i) {
            float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            Vertex(c + (side * std::cos(t) + up * std::sin(t)) * r);
        }
        for (int i = 0; i < seg; ++i)
            tri.insert(tri.end(), {center, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % seg)});
        Vector3 inside = c - axis * (end ? 1.0f : -1.0f);
        EndBlock([inside](const Vector3&) { return inside; }, false);
    }
}

void MeshKit::Sphere(const Vector3& c, const Vector3& r, int seg, int rings) {
    auto& tri = m_mesh->triangles;
    uint32_t base = static_cast<uint32_t>(m_mesh->vertices.size());
    for (int j = 0; j <= rings; ++j) {
        float phi = kPi * static_cast<float>(j) / static_cast<float>(rings) - kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            Vertex(c + Vector3(std::cos(phi) * std::cos(t) * r.x, std::sin(phi) * r.y, std::cos(phi) * std::sin(t) * r.z));
        }
    }
    const uint32_t row = static_cast<uint32_t>(seg + 1);
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            uint32_t p = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            // The first and last rows collapse to the poles, where one triangle of each cell would
            // have no area; these two tests leave it out. With 10 segments and 6 rings that gives
            // 100 triangles.
            if (j > 0) tri.insert(tri.end(), {p, p + 1, p + row + 1});
            if (j < rings - 1) tri.insert(tri.end(), {p, p + row + 1, p + row});
        }
    EndBlock([c](const Vector3&) { return c; }, true);
}

void MeshKit::Loft(const std::vector<Section>& s, int seg, const Vector3& offset) {
    if (s.size() < 2) return;
    auto& tri = m_mesh->triangles;
    uint32_t base = static_cast<uint32_t>(m_mesh->vertices.size());
    const uint32_t row = static_cast<uint32_t>(seg + 1);
    for (const Section& sec : s)
        for (int i = 0; i <= seg; ++i) {
            float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            float c = std::cos(t), sn = std::sin(t);
            // The exponent shapes a superellipse: squareness 2 gives 1, a plain ellipse, while 4
            // gives 0.5 and pushes the corners out, so at 45 degrees 0.707 becomes 0.841. copysign
            // then restores the sign that fabs removed.
            float e = 2.0f / std::max(sec.squareness, 0.5f);
            float x = std::copysign(std::pow(std::fabs(c), e), c) * sec.halfWidth;
            float y = std::copysign(std::pow(std::fabs(sn), e), sn) * sec.halfHeight;
            Vertex(offset + Vector3(x, sec.y + y, sec.z));
        }
    for (size_t j = 0; j + 1 < s.size(); ++j)
        for (int i = 0; i < seg; ++i) {
            uint32_t p = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            tri.insert(tri.end(), {p, p + 1, p + row + 1, p, p + row + 1, p + row});
        }
    // Closing fans at both ends.
    for (int end = 0; end < 2; ++end) {
        const Section& sec = end ? s.back() : s.front();
        // A section shrunk to a point, such as a nose tip, is already closed. Other ends get a fan
        // that reuses the ring's vertices, so shading blends over the rim.
        if (sec.halfWidth < 1e-4f && sec.halfHeight < 1e-4f) continue;
        uint32_t ring = base + static_cast<uint32_t>(end ? (s.size() - 1) : 0) * row;
        uint32_t center = Vertex(offset + Vector3(0, sec.y, sec.z));
        for (int i = 0; i < seg; ++i) tri.insert(tri.end(), {center, ring + static_cast<uint32_t>(i), ring + static_cast<uint32_t>(i + 1)});
    }
    // Inside of a triangle: the body's axis at the same z (ends: a point further in).
    std::vector<Section> secs = s;
    const float zFront = std::max(s.front().z, s.back().z), zBack = std::min(s.front().z, s.back().z);
    EndBlock(
        [secs, zFront, zBack, offset](const Vector3& world) {
            const Vector3 p = world - offset;
            float z = std::clamp(p.z, zBack + 1e-3f, zFront - 1e-3f);
            float y = secs.front().y;
            for (size_t k = 0; k + 1 < secs.size(); ++k) {
                float z0 = secs[k].z, z1 = secs[k + 1].z;
                // The product is zero or negative when z lies between the two sections, whichever
                // comes first, so the list may run in either direction along z. Pairs at equal z
                // are skipped to avoid dividing by zero.
                if ((z - z0) * (z - z1) <= 0 && z0 != z1) {
                    y = secs[k].y + (secs[k + 1].y - secs[k].y) * (z - z0) / (z1 - z0);
                    break;
                }
            }
            float inward = (zFront - zBack) * 0.02f;
            // An end triangle lies in the plane of its section, so a point at the same z could not
            // tell its two sides apart. Moving 2 % of the length inwards makes the cap face out.
            if (p.z >= zFront - 1e-3f) z = zFront - inward;
            if (p.z <= zBack + 1e-3f) z = zBack + inward;
            return offset + Vector3(0, y, z);
        },
        true);
}

void MeshKit::Panel(const Vector3& root, const Vector3& spanDir, float span, float rootChord, float tipChord, float sweep,
                    float thickness, const Vector3& chordDir) {
    Vector3 sd = spanDir.normalized(), cd = chordDir.normalized();
    Vector3 nd = Vector3::Cross(cd, sd).normalized(); // thickness direction
    const Vector3 tip = root + sd * span + cd * sweep;
    // Airfoil-ish: thickest at 30 % chord, sharp trailing edge.
    const float stations[4] = {0.0f, 0.3f, 0.75f, 1.0f};
    const float thick[4] = {0.35f, 1.0f, 0.45f, 0.05f};
    auto& tri = m_mesh->triangles;
    for (int side = -1; side <= 1; side += 2) {
        uint32_t base = static_cast<uint32_t>(m_mesh->vertices.size());
        for (int k = 0; k < 4; ++k) {
            float t = thickness * 0.5f * thick[k] * static_cast<float>(side);
            Vertex(root + cd * (rootChord * stations[k]) + nd * t);
            // The tip's thickness shrinks with its chord, so the profile keeps its proportions:
            // half the chord gives half the thickness.
            Vertex(tip + cd * (tipChord * stations[k]) + nd * (t * tipChord / std::max(rootChord, 1e-3f)));
        }
        for (int k = 0; k < 3; ++k) {
            uint32_t p = base + static_cast<uint32_t>(k) * 2;
            tri.insert(tri.end(), {p, p + 1, p + 3, p, p + 3, p + 2});
        }
        // The point halfway between root and tip lies on the leading edge; a quarter of the summed
        // chords moves it to mid-chord. For chords 4 and 2 that is 1.5, half their average of 3.
        Vector3 mid = (root + tip) * 0.5f + cd * (rootChord + tipChord) * 0.25f;
        EndBlock([mid, nd, side](const Vector3&) { return mid - nd * (static_cast<float>(side) * 10.0f); }, true);
    }
    // Tip cap and leading edge strip (flat).
    Vector3 mid = (root + tip) * 0.5f + cd * (rootChord + tipChord) * 0.25f;
    // 0.175 is half the thickness times the 0.35 of the first station, so the strip meets both
    // skins at the leading edge.
    uint32_t a = Vertex(root + nd * (thickness * 0.175f)), b = Vertex(tip + nd * (thickness * 0.175f * tipChord / std::max(rootChord, 1e-3f)));
    uint32_t c = Vertex(tip - nd * (thickness * 0.175f * tipChord / std::max(rootChord, 1e-3f))), d = Vertex(root - nd * (thickness * 0.175f));
    tri.insert(tri.end(), {a, b, c, a, c, d});
    float tt = thickness * 0.5f * tipChord / std::max(rootChord, 1e-3f);
    uint32_t e = Vertex(tip + nd * (tt * 0.35f)), f = Vertex(tip + cd * (tipChord * 0.3f) + nd * tt),
             g = Vertex(tip + cd * tipChord), h = Vertex(tip + cd * (tipChord * 0.3f) - nd * tt), i = Vertex(tip - nd * (tt * 0.35f));
    tri.insert(tri.end(), {e, f, g, e, g, h, e, h, i});
    EndBlock([mid](const Vector3&) { return mid; }, false);
}

void MeshKit::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside) {
    uint32_t i = Vertex(a), j = Vertex(b), k = Vertex(c);
    m_mesh->triangles.insert(m_mesh->triangles.end(), {i, j, k});
    EndBlock([inside](const Vector3&) { return inside; }, false);
}

// Corners must follow the outline in order, since the quad is split along the diagonal from a to
// c. Their direction does not matter, as inside decides the facing.
void MeshKit::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& inside) {
    uint32_t i = Vertex(a), j = Vertex(b), k = Vertex(c), l = Vertex(d);
    m_mesh->triangles.insert(m_mesh->triangles.end(), {i, j, k, i, k, l});
    EndBlock([inside](const Vector3&) { return inside; }, false);
}

void MeshKit::Disc(const Vector3& center, float radius, int segments, const Vector3& normal) {
    Vector3 n = normal.normalized();
    Vector3 side = std::fabs(n.y) < 0.9f ? Vector3::Cross(n, Vector3::up).normalized() : Vector3::right;
    Vector3 up = Vector3::Cross(side, n).normalized();
    for (int face = -1; face <= 1; face += 2) {
        // Two faces are built 0.001 to either side of the centre plane with opposite normals, so
        // the disc shows from above and below without the faces coinciding.
        uint32_t c = Vertex(center + n * (0.001f * static_cast<float>(face)));
        uint32_t first = static_cast<uint32_t>(m_mesh->vertices.size());
        for (int i = 0; i < segments; ++i) {
            float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vertex(center + n * (0.001f * static_cast<float>(face)) + (side * std::cos(t) + up * std::sin(t)) * radius);
        }
        for (int i = 0; i < segments; ++i)
            m_mesh->triangles.insert(m_mesh->triangles.end(),
                                     {c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % segments)});
        Vector3 inside = center - n * static_cast<float>(face);
        EndBlock([inside](const Vector3&) { return inside; }, false);
    }
}

// Returns the kit's own mesh, not a copy, so shapes added later would alter it without updating
// its bounds.
engine::MeshPtr MeshKit::Finish() {
    m_mesh->RecalculateBounds();
    m_mesh->MarkChanged();
    return m_mesh;
}

} // namespace content
