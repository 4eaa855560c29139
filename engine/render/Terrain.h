#pragma once
// Terrain tiles: a square height map stretched over a width x length area from
// the tile's position, with splat layers that colour it. Heights are sampled
// bilinearly between the map's samples. Neighbours tell the renderer which
// edges meet another tile, so it can match their seams.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// One splat layer: a texture repeated every `tileSize` world units, shifted by `tileOffset`.
struct TerrainLayer {
    TexturePtr diffuseTexture;
    Vector2 tileSize{15.0f, 15.0f};
    Vector2 tileOffset{0.0f, 0.0f};
};

class TerrainData {
public:
    /// A flat map of `resolution` x `resolution` samples over `size` (x width, y height range, z length).
    TerrainData(int resolution, Vector3 areaSize);

    int heightmapResolution() const { return m_resolution; }
    /// Width (x), full height range (y) and length (z) in world units.
    Vector3 size;

    /// Sample (x, z) of the map, 0..1 of the height range; clamped to the map.
    float GetHeight01(int x, int z) const;
    void SetHeight01(int x, int z, float h);
    const std::vector<float>& heights01() const { return m_heights; }
    /// World height above the tile at normalised (u, v) in 0..1 across the tile, bilinear.
    float GetInterpolatedHeight(float u, float v) const;
    /// Surface normal at normalised (u, v).
    Vector3 GetInterpolatedNormal(float u, float v) const;

    std::vector<std::shared_ptr<TerrainLayer>> terrainLayers;

    uint64_t id() const { return m_id; }
    uint64_t version() const { return m_version; }
    /// Call after changing heights or layers of a tile that has been drawn.
    void MarkChanged() { ++m_version; }

private:
    int m_resolution;
    std::vector<float> m_heights;
    uint64_t m_id;
    uint64_t m_version = 1;
};

class Terrain : public Component {
public:
    Terrain() = default;
    explicit Terrain(std::shared_ptr<TerrainData> data) : terrainData(std::move(data)) {}
    Terrain(const Terrain& other) = default;
    ~Terrain() override;

    std::shared_ptr<TerrainData> terrainData;

    // Render settings (TerrainDetail sets them from the quality level).
    float heightmapPixelError = 5.0f;
    int heightmapMaximumLOD = 0;
    float basemapDistance = 1000.0f;
    bool castShadows = false;
    float treeDistance = 5000.0f;
    float detailObjectDistance = 80.0f;
    float detailObjectDensity = 1.0f;
    float treeBillboardDistance = 50.0f;
    float treeCrossFadeLength = 5.0f;
    int treeMaximumFullLODCount = 50;
    /// Drawn at all.
    bool drawHeightmap = true;

    /// The tile's corner (its transform's position).
    Vector3 GetPosition() const;
    /// Height of the ground under `worldPosition`'s x and z, relative to the tile's y
    /// (clamped to the tile's edges for points outside it).
    float SampleHeight(const Vector3& worldPosition) const;
    /// Whether x and z lie on the tile (edges included).
    bool Contains(const Vector3& worldPosition) const;

    void SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);
    Terrain* leftNeighbor() const { return m_left.Get(); }
    Terrain* topNeighbor() const { return m_top.Get(); }
    Terrain* rightNeighbor() const { return m_right.Get(); }
    Terrain* bottomNeighbor() const { return m_bottom.Get(); }

    /// Enabled tiles, in the order they were enabled.
    static const std::vector<Terrain*>& activeTerrains();

    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Terrain> m_left, m_top, m_right, m_bottom;
};

} // namespace engine
