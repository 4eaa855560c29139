#pragma once
// Building blocks for the generated models: boxes, tubes, lofted bodies, wing
// panels and spheres added to one mesh in the current colour. Each block gets
// its own vertices, so edges between blocks stay sharp while each block is
// smooth (or flat, for boxes and panels). Triangles are turned to face away
// from each block's inside, so callers never think about winding.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <string>
#include <vector>

namespace content {

using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

/// One ring of a lofted body: centre, half-width and half-height at a position along z.
struct Section {
    float z = 0.0f;
    float y = 0.0f;
    float halfWidth = 0.5f;
    float halfHeight = 0.5f;
    /// 2 is an ellipse; higher values square the ring off (intakes, boxy hulls).
    float squareness = 2.0f;
};

class MeshKit {
public:
    explicit MeshKit(std::string name);

    Color32 color{200, 200, 200, 255};
    /// Texture coordinates: planar from above over this rectangle of x and z (u across x, v along z).
    Vector2 uvMin{-1.0f, -1.0f};
    Vector2 uvMax{1.0f, 1.0f};
    /// When false every vertex gets `fixedUv` (a plain texel of the skin).
    bool planarUv = true;
    Vector2 fixedUv{0.99f, 0.99f};

    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { color = Color32(r, g, b, a); }
    void SetColor(Color32 c) { color = c; }

    /// A box centred at `center`, turned by `rotation`.
    void Box(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quaternion::identity);
    /// A tube from `a` to `b` with end radii, capped at both ends.
    void Cylinder(const Vector3& a, const Vector3& b, float radiusA, float radiusB, int segments = 10, bool caps = true);
    void Sphere(const Vector3& center, const Vector3& radii, int segments = 12, int rings = 8);
    /// A body through rings along z, closed at both ends (the first and last rings shrink to points
    /// when their size is zero).
    void Loft(const std::vector<Section>& sections, int segments = 14, const Vector3& offset = Vector3());
    /// A flat-ish panel with an airfoil-like thickness: root leading edge at `root`, the span running
    /// along `spanDir` for `span`, chords from `rootChord` to `tipChord`, the tip's leading edge moved
    /// back by `sweep` (negative sweeps forward). Used for wings, tails, fins and blades.
    void Panel(const Vector3& root, const Vector3& spanDir, float span, float rootChord, float tipChord, float sweep,
               float thickness, const Vector3& chordDir = Vector3(0, 0, -1));
    /// A raw triangle and quad (flat), any winding: they are turned to face away from `inside`.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside);
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& inside);
    /// A flat polygon in the x-y plane at z (a cross-section such as a propeller disc), two-sided.
    void Disc(const Vector3& center, float radius, int segments, const Vector3& normal);

    /// The mesh built so far (normals and bounds computed).
    engine::MeshPtr Finish();
    engine::Mesh& mesh() { return *m_mesh; }

private:
    uint32_t Vertex(const Vector3& p);
    void EndBlock(const std::function<Vector3(const Vector3&)>& insideOf, bool smooth);
    engine::MeshPtr m_mesh;
    size_t m_blockVertex = 0;
    size_t m_blockIndex = 0;
};

/// Deterministic hash noise helpers for patterns.
float Hash01(int x, int y, int seed);
/// Smooth value noise, tileable with `period` cells (0 for no tiling).
float ValueNoise(float x, float y, int seed, int period = 0);
/// Fractal sum of octaves of value noise, 0..1.
float Fbm(float x, float y, int seed, int octaves, int period = 0);

} // namespace content
