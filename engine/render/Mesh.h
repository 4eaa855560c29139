#pragma once
// Triangle meshes: positions, normals, colours and texture coordinates, shared
// between renderers through a pointer. Generators build them at start-up; the
// renderer copies a mesh to the GPU the first time it draws it and again after
// each change (tracked by `version`).
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    /// Grows the box to hold `point`.
    void Encapsulate(const Vector3& point);
    /// The box around this one after `m` moved it.
    Bounds Transformed(const Matrix4x4& m) const;
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string meshName);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    /// Per-vertex colour, multiplied with the material's colour (white when empty).
    std::vector<Color32> colors;
    /// Three indices per triangle, clockwise seen from the front (our left-handed convention).
    std::vector<uint32_t> triangles;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void Clear();
    /// Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return m_bounds; }

    /// Appends another mesh moved by `m` (normals turned with it), tinted by `tint`.
    void Append(const Mesh& other, const Matrix4x4& m = Matrix4x4::identity, Color32 tint = Color32(255, 255, 255, 255));

    /// Unique for the life of the process; GPU caches are keyed by it.
    uint64_t id() const { return m_id; }
    /// Bumped by MarkChanged; the renderer uploads again when it differs.
    uint64_t version() const { return m_version; }
    /// Call after editing the arrays of a mesh that has been drawn.
    void MarkChanged() { ++m_version; }

    /// Called with the id of every mesh that goes away (the renderer frees its copy).
    static inline void (*onDestroyed)(uint64_t id) = nullptr;

private:
    uint64_t m_id;
    uint64_t m_version = 1;
    Bounds m_bounds;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
