/*
 * Keeps a square grid of 0..1 heights and answers height and normal queries over it, and lists the
 * enabled tiles in the shared registry. A world position enters through SampleHeight, which makes
 * it relative to the tile's corner, divides by the tile's size and hands the fractions to the
 * bilinear lookup. The normal is built from four such lookups.
 */
#include "engine/render/Terrain.h"

#include "engine/GameObject.h"
#include "engine/render/Registry.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTerrainId{1};
}

// At least two samples a side: the lookups divide by m_resolution - 1 and read both ends of a
// cell.
TerrainData::TerrainData(int resolution, Vector3 areaSize)
    : size(areaSize), m_resolution(std::max(2, resolution)),
      m_heights(static_cast<size_t>(m_resolution) * m_resolution, 0.0f), m_id(g_nextTerrainId++) {}

float TerrainData::GetHeight01(int x, int z) const {
    x = std::clamp(x, 0, m_resolution - 1);
    z = std::clamp(z, 0, m_resolution - 1);
    return m_heights[static_cast<size_t>(z) * m_resolution + x];
}

void TerrainData::SetHeight01(int x, int z, float h) {
    // Reads clamp to the border, but writes outside the map are dropped, so they can't alter an
    // edge sample.
    if (x < 0 || z < 0 || x >= m_resolution || z >= m_resolution) return;
    m_heights[static_cast<size_t>(z) * m_resolution + x] = std::clamp(h, 0.0f, 1.0f);
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    const float fx = u * static_cast<float>(m_resolution - 1);
    const float fz = v * static_cast<float>(m_resolution - 1);
    // Stopping at the last cell keeps x0 + 1 on the map. With 5 samples, u = 1 gives fx = 4, x0 =
    // 3 and tx = 1, which is exactly sample 4.
    const int x0 = std::min(static_cast<int>(fx), m_resolution - 2);
    const int z0 = std::min(static_cast<int>(fz), m_resolution - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    const float h00 = GetHeight01(x0, z0), h10 = GetHeight01(x0 + 1, z0);
    const float h01 = GetHeight01(x0, z0 + 1), h11 = GetHeight01(x0 + 1, z0 + 1);
    const float h = (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz;
    return h * size.y;
}

Vector3 TerrainData::GetInterpolatedNormal(float u, float v) const {
    const float du = 1.0f / static_cast<float>(m_resolution - 1);
    const float hl = GetInterpolatedHeight(u - du, v), hr = GetInterpolatedHeight(u + du, v);
    const float hd = GetInterpolatedHeight(u, v - du), hu = GetInterpolatedHeight(u, v + du);
    const float sx = 2.0f * du * size.x, sz = 2.0f * du * size.z;
    // The surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz). A rise of 2 over an sx of 4
    // gives x = -0.5 before normalising.
    return Vector3(-(hr - hl) / sx, 1.0f, -(hu - hd) / sz).normalized();
}

Terrain::~Terrain() { Registry<Terrain>::Remove(this); }

Vector3 Terrain::GetPosition() const { return transform() ? transform()->position() : Vector3::zero; }

bool Terrain::Contains(const Vector3& p) const {
    if (!terrainData) return false;
    Vector3 o = GetPosition();
    return p.x >= o.x && p.x <= o.x + terrainData->size.x && p.z >= o.z && p.z <= o.z + terrainData->size.z;
}

float Terrain::SampleHeight(const Vector3& p) const {
    if (!terrainData) return 0.0f;
    Vector3 o = GetPosition();
    float u = terrainData->size.x > 0 ? (p.x - o.x) / terrainData->size.x : 0.0f;
    float v = terrainData->size.z > 0 ? (p.z - o.z) / terrainData->size.z : 0.0f;
    return terrainData->GetInterpolatedHeight(u, v);
}

// Links one way only: each neighbour needs its own call to point back here.
void Terrain::SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

const std::vector<Terrain*>& Terrain::activeTerrains() { return Registry<Terrain>::All(); }

void Terrain::OnEnable() { Registry<Terrain>::Add(this); }
void Terrain::OnDisable() { Registry<Terrain>::Remove(this); }

} // namespace engine
