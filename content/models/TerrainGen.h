#pragma once
// The ground of levels 1 to 5 and the naval level 15: height functions, the
// tiles' height maps, and their colour maps. The built-in colour maps are small
// (the app ships light); the same function at 2048 x 2048 makes the
// full-detail textures that the server hands out as "Lv{level}-{tile}.dat".
#include "engine/render/Terrain.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace content {

struct GeneratedTile {
    std::shared_ptr<engine::TerrainData> data;
    engine::Vector3 position; ///< the tile's corner
    int index = 0;
};

/// Tiles per level (2 x 2 for every level).
int TerrainTileCount(int level);
/// Width and length of one tile.
float TerrainTileSize(int level);
/// Ground height at world (x, z) before sampling into a map.
float TerrainHeightAt(int level, float x, float z);
/// Height of the water surface (below every point for levels with none).
float WaterLevel(int level);
bool HasWater(int level);
/// The level's tiles with their height maps and one built-in colour layer.
std::vector<GeneratedTile> BuildTerrainTiles(int level, int heightmapResolution = 57, int colorMapSize = 512);
/// The colour map of one tile at `size` x `size` pixels.
engine::TexturePtr TerrainColorMap(int level, int tile, int size);
/// The full-detail colour map of one tile as a JPEG file's bytes (over 512,000 bytes).
std::vector<uint8_t> TerrainJpeg(int level, int tile, int size = 2048, int quality = 92);
/// A short description of the level's landscape.
std::string LevelTitle(int level);

} // namespace content
