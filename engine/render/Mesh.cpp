/*
 * Builds and edits triangle meshes on the CPU and keeps their bounds. Every mesh, copies included,
 * takes its own id from an atomic counter, and operations that rewrite the arrays end in
 * MarkChanged. RecalculateBounds leaves the version alone, and direct edits to vertices need it
 * called before bounds() is right again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

void Bounds::Encapsulate(const Vector3& p) {
    Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values add up the reach of each axis; signed terms could cancel and shrink the
        // box. A quarter turn about y takes extents (1, 2, 3) to (3, 2, 1).
        float sum = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y + std::fabs(m(row, 2)) * extents.z;
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = sum;
    }
    return {c, e};
}

Mesh::Mesh() : m_id(g_nextMeshId++) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), m_id(g_nextMeshId++) {}
// The version is not copied: the new id starts again at version 1.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), colors(o.colors), triangles(o.triangles),
      m_id(g_nextMeshId++), m_bounds(o.m_bounds) {}

Mesh::~Mesh() {
    if (onDestroyed) onDestroyed(m_id);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    m_bounds = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle with an index past the vertices adds no normal but stays in the list.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces in a left-handed frame: (b-a) x (c-a) points out of the front.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalised because its length is twice the triangle's area.
        // Right triangles with legs of 1 and 2 weigh 1 and 4.
        normals[a] = normals[a] + n;
        normals[b] = normals[b] + n;
        normals[c] = normals[c] + n;
    }
    for (auto& n : normals) {
        Vector3 u = n.normalized();
        // Vertices without a usable sum, such as those in no triangle, point up.
        n = u.sqrMagnitude() > 0 ? u : Vector3::up;
    }
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        m_bounds = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Append(const Mesh& o, const Matrix4x4& m, Color32 tint) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const bool hadColors = !colors.empty() || base == 0;
    // Existing vertices become white first, so the appended colours line up with their own
    // vertices.
    if (!hadColors) colors.assign(base, Color32(255, 255, 255, 255));
    if (normals.size() < base) normals.resize(base, Vector3::up);
    if (uv.size() < base) uv.resize(base, Vector2());
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        vertices.push_back(m.MultiplyPoint3x4(o.vertices[i]));
        Vector3 n = i < o.normals.size() ? m.MultiplyVector(o.normals[i]).normalized() : Vector3::up;
        normals.push_back(n);
        uv.push_back(i < o.uv.size() ? o.uv[i] : Vector2());
        Color32 c = i < o.colors.size() ? o.colors[i] : Color32(255, 255, 255, 255);
        colors.push_back(Color32(static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                                 static_cast<uint8_t>(c.b * tint.b / 255), static_cast<uint8_t>(c.a * tint.a / 255)));
    }
    // Indices shift past the old vertices: with 4 present, index 2 becomes 6.
    for (uint32_t t : o.triangles) triangles.push_back(base + t);
    RecalculateBounds();
    MarkChanged();
}

} // namespace engine
