/*
 * Works out the ground of each level from noise and turns it into height maps, colour maps and
 * JPEG bytes. TerrainHeightAt is the single source of shape: BuildTerrainTiles samples it into
 * terrain data, and ColorPixels samples it again to find the height and slope that GroundColor
 * paints from. Both work in world coordinates, so neighbouring tiles agree along their seams. The
 * results depend only on the arguments, with no state kept between calls. TerrainColorMap paints
 * lazily, while TerrainJpeg paints at once and encodes the same pixels.
 */
#include "content/models/TerrainGen.h"

#include "content/models/MeshKit.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace content {

using engine::Color;
using engine::Color32;

namespace {

// Eased step from 0 at a to 1 at b, flat at both ends: Smooth(0, 10, 2.5) has t = 0.25 and returns
// about 0.156. The two edges must differ, since their distance is the divisor.
float Smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Sharp-crested mountain noise, 0..1.
float Ridged(float x, float z, int seed, int octaves) {
    // Folding the noise about its middle puts a crest where it crosses 0.5 and zero at both
    // extremes; squaring then narrows the crest. Dividing by the summed amplitudes keeps the
    // result in 0..1 for any octave count of at least one.
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        float n = 1.0f - std::fabs(ValueNoise(x, z, seed + o * 31) * 2.0f - 1.0f);
        sum += n * n * amp;
        norm += amp;
        // A factor slightly off 2 keeps the noise cells of successive octaves from lining up.
        x *= 2.03f;
        z *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

Color Lerp3(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// Colours by role for GroundColor: low and mid form the base mix, and the others are blended over
// it according to noise, slope or height. The initialisers in PaletteFor rely on this field order.
struct Palette {
    Color low, mid, high, rock, peak, water, accent;
};

Palette PaletteFor(int level) {
    switch (level) {
    case 2: // desert canyons
        return {{0.80f, 0.66f, 0.45f, 1}, {0.74f, 0.52f, 0.33f, 1}, {0.66f, 0.4f, 0.26f, 1}, {0.56f, 0.33f, 0.22f, 1},
                {0.82f, 0.7f, 0.52f, 1}, {0.2f, 0.35f, 0.4f, 1}, {0.58f, 0.55f, 0.34f, 1}};
    case 3: // snowy mountains
        return {{0.34f, 0.42f, 0.3f, 1}, {0.22f, 0.3f, 0.22f, 1}, {0.46f, 0.46f, 0.46f, 1}, {0.4f, 0.39f, 0.38f, 1},
                {0.93f, 0.95f, 0.98f, 1}, {0.55f, 0.68f, 0.76f, 1}, {0.18f, 0.25f, 0.2f, 1}};
    case 4: // tropical coast
        return {{0.36f, 0.54f, 0.22f, 1}, {0.28f, 0.5f, 0.2f, 1}, {0.18f, 0.38f, 0.16f, 1}, {0.42f, 0.4f, 0.34f, 1},
                {0.36f, 0.46f, 0.28f, 1}, {0.1f, 0.38f, 0.48f, 1}, {0.12f, 0.3f, 0.12f, 1}};
    case 5: // autumn highlands
        return {{0.52f, 0.5f, 0.28f, 1}, {0.62f, 0.38f, 0.16f, 1}, {0.5f, 0.26f, 0.12f, 1}, {0.36f, 0.33f, 0.31f, 1},
                {0.6f, 0.58f, 0.56f, 1}, {0.16f, 0.28f, 0.34f, 1}, {0.7f, 0.5f, 0.12f, 1}};
    case 15: // open sea and islands
        return {{0.38f, 0.52f, 0.26f, 1}, {0.32f, 0.5f, 0.24f, 1}, {0.24f, 0.4f, 0.2f, 1}, {0.42f, 0.4f, 0.36f, 1},
                {0.5f, 0.5f, 0.46f, 1}, {0.1f, 0.3f, 0.42f, 1}, {0.2f, 0.36f, 0.16f, 1}};
    default: // green hills and a river valley
        return {{0.42f, 0.56f, 0.26f, 1}, {0.3f, 0.46f, 0.2f, 1}, {0.22f, 0.36f, 0.16f, 1}, {0.44f, 0.42f, 0.38f, 1},
                {0.56f, 0.55f, 0.5f, 1}, {0.16f, 0.32f, 0.4f, 1}, {0.66f, 0.6f, 0.32f, 1}};
    }
}

} // namespace

// TileCorner lays the tiles out two by two around the origin, so the count of 4 and that layout
// must change together. With 1600 units a side, the world runs from -1600 to 1600 on both axes.
int TerrainTileCount(int) { return 4; }
float TerrainTileSize(int) { return 1600.0f; }
bool HasWater(int level) { return level == 1 || level == 3 || level == 4 || level == 15; }
// The levels with a real value here must match those in HasWater. GroundColor takes anything at or
// below -100 to mean a dry level, which is what -1000 relies on.
float WaterLevel(int level) {
    switch (level) {
    case 1: return 6.0f;
    case 3: return 18.0f;
    case 4: return 4.0f;
    case 15: return 0.0f;
    default: return -1000.0f;
    }
}

std::string LevelTitle(int level) {
    switch (level) {
    case 1: return "Green valley";
    case 2: return "Desert canyons";
    case 3: return "Snow peaks";
    case 4: return "Tropical coast";
    case 5: return "Autumn highlands";
    case 15: return "Open sea";
    default: return "Level " + std::to_string(level);
    }
}

// Builds the height from shared noise layers, then lets each level shape them. The order of the
// min, max and add steps matters, because a later step overrides the earlier ones.
float TerrainHeightAt(int level, float x, float z) {
    const int seed = level * 97 + 11;
    // The larger of the two distances gives a square ring that follows the world's border: no rise
    // up to 1050, full rise from 1550, just inside the edge at 1600.
    const float edge = std::max(std::fabs(x), std::fabs(z));
    // A ring of high ground beyond the playing area hides the edge of the world.
    const float ring = Smooth(1050.0f, 1550.0f, edge);
    const float ridge = Ridged(x / 520.0f, z / 520.0f, seed + 5, 5);
    const float hills = Fbm(x / 430.0f, z / 430.0f, seed, 5);
    float h = 0;
    switch (level) {
    case 2: {
        // Mesas: plateaus with cliff steps, cut by a dry river bed.
        float base = hills * 90.0f;
        // Each 22-unit step is flat for its first 55 %, climbs until 80 %, then stays flat at the
        // next level, so there is no jump between steps. A base of 60 gives steps = 44, frac =
        // 0.73 and a height of about 61.5.
        float steps = std::floor(base / 22.0f) * 22.0f;
        float frac = (base - steps) / 22.0f;
        h = steps + Smooth(0.55f, 0.8f, frac) * 22.0f;
        float bed = std::fabs(z - 240.0f * std::sin(x / 380.0f));
        // Flattens the ground to zero within 30 units of the winding bed and leaves it alone
        // beyond 160. The ring is added afterwards, so the bed does not cut a gap in it.
        h *= Smooth(30.0f, 160.0f, bed);
        h += ridge * 260.0f * ring;
        break;
    }
    case 3: {
        h = 30.0f + hills * 60.0f + ridge * (90.0f + 330.0f * ring);
        float lake = std::hypot(x + 250.0f, z - 180.0f);
        // A shallow cone caps the ground around (-250, 180). With water at 18 the lake reaches 24
        // units out, as 12 + 24 * 0.25 = 18. Elsewhere the ground starts at 30, so the lake is the
        // only place below the water.
        h = std::min(h, 12.0f + lake * 0.25f);
        break;
    }
    case 4: {
        // Land to the east, sea to the west; islands off shore.
        float coast = x / 700.0f + (hills - 0.5f) * 1.4f;
        h = Smooth(-0.35f, 0.6f, coast) * (20.0f + hills * 70.0f + ridge * 90.0f);
        float island = Fbm(x / 160.0f + 50.0f, z / 160.0f, seed + 9, 4);
        // Taking the higher of the two lets islands rise from the sea without lowering the
        // mainland. After the 6 units taken off below, an island shows above the water at 4 once
        // its noise passes about 0.66.
        h = std::max(h, (island - 0.62f) * 260.0f);
        // The last factor fades the ring out towards the west, so the sea stays open on that side.
        h = std::max(h - 6.0f, -12.0f) + ring * ridge * 200.0f * Smooth(-400.0f, 600.0f, x);
        break;
    }
    case 5: {
        h = 20.0f + hills * 110.0f + ridge * (60.0f + 300.0f * ring);
        break;
    }
    case 15: {
        // Sea floor with a few islands.
        float island = Fbm(x / 200.0f, z / 200.0f, seed + 3, 4);
        // Noise above 0.6 rises over the water at 0. The ring is left out here, so the sea runs to
        // the edge of the world.
        h = (island - 0.6f) * 300.0f;
        // Deep water round both fleets' anchorages (the two team bases at x = +-200, ships up to
        // 75 out and their hulls beyond), so no island ever rises under a ship.
        const float anchorage = std::min(std::hypot(x - 200.0f, z), std::hypot(x + 200.0f, z));
        // Within 150 units of either base the cap is -25, and by 260 it is 375, too high to
        // matter. It passes sea level at about 166 units, so land cannot start closer than that.
        // The floor must come after the cap and stay above kBaseHeight.
        h = std::min(h, -25.0f + Smooth(150.0f, 260.0f, anchorage) * 400.0f);
        h = std::max(h, -25.0f);
        break;
    }
    default: {
        h = 14.0f + hills * 70.0f + ridge * (30.0f + 260.0f * ring);
        // A river meanders through the valley.
        float river = std::fabs(x - 200.0f * std::sin(z / 300.0f) - 80.0f);
        // Caps the ground by its distance from the river, rising 12 units for every 100. With
        // hills at 0.5 the bed lies at 5, just under level 1's water at 6. Because the cap comes
        // after the ring, the valley also cuts through the high ground at the border.
        h = std::min(h, 2.0f + river * 0.12f + hills * 6.0f);
        break;
    }
    }
    return h;
}

namespace {
// Together with kBaseHeight this maps heights from -30 to 490 onto 0..1 in the height map: a
// height of 100 is stored as 130 / 520 = 0.25.
constexpr float kHeightRange = 520.0f;
constexpr float kBaseHeight = -30.0f; // tiles start below sea level so sea beds show under the water

// Blends layers in order, each covering those before it: base colours, fields, forest, rock,
// peaks, then shore and water. The slope is rise over run, so 1 means 45 degrees.
Color GroundColor(int level, float x, float z, float h, float slope, const Palette& p, int seed) {
    float n1 = Fbm(x / 60.0f, z / 60.0f, seed, 3);
    float n2 = Fbm(x / 15.0f, z / 15.0f, seed + 5, 2);
    // Hashes the cell rather than the point, so a whole 90 by 70 field shares one value.
    float fields = Hash01(static_cast<int>(std::floor((x + 3000.0f) / 90.0f)), static_cast<int>(std::floor((z + 3000.0f) / 70.0f)), seed);
    Color c;
    const float water = WaterLevel(level);
    if (level == 2) {
        // Rock strata that repeat about every 11.4 units of height, bent a little by the noise.
        // The next blend shows them only as the slope passes 0.25, leaving the plateaus plain.
        float band = 0.5f + 0.5f * std::sin(h * 0.55f + n1 * 2.0f);
        c = Lerp3(p.low, p.mid, Smooth(10.0f, 80.0f, h) * 0.8f + n1 * 0.3f);
        c = Lerp3(c, p.high, band * Smooth(0.25f, 0.6f, slope));
        c = Lerp3(c, p.accent, Smooth(0.55f, 0.75f, n2) * (1.0f - Smooth(0.2f, 0.4f, slope)) * 0.6f);
    } else if (level == 3) {
        c = Lerp3(p.low, p.mid, Smooth(0.45f, 0.6f, n1));
        c = Lerp3(c, p.rock, Smooth(0.35f, 0.55f, slope));
        // The noise moves the snow line: at n1 = 0.5 snow starts at 100 and is full at 140. Slopes
        // steeper than 0.8 hold none.
        float snow = Smooth(70.0f + n1 * 60.0f, 110.0f + n1 * 60.0f, h) * (1.0f - Smooth(0.55f, 0.8f, slope));
        // Taking the larger value keeps high ground at least 80 % peak colour above 220, even on
        // cliffs that shed their snow.
        c = Lerp3(c, p.peak, std::max(snow, Smooth(170.0f, 220.0f, h) * 0.8f));
    } else {
        c = Lerp3(p.low, p.mid, Smooth(0.4f, 0.62f, n1));
        // Fields and forests in the lowlands.
        if (level == 1 || level == 5) {
            float lowland = 1.0f - Smooth(40.0f, 90.0f, h);
            // Fields above 0.72 take the accent colour and those below 0.2 turn brown; the rest
            // keep the base mix. Both fade out between heights 40 and 90.
            if (fields > 0.72f) c = Lerp3(c, p.accent, lowland * 0.8f);
            else if (fields < 0.2f) c = Lerp3(c, Color(0.5f, 0.42f, 0.24f, 1), lowland * 0.5f);
        }
        c = Lerp3(c, p.high, Smooth(0.52f, 0.7f, n2) * 0.8f); // forest patches
        c = Lerp3(c, p.rock, Smooth(0.4f, 0.65f, slope));
        c = Lerp3(c, p.peak, Smooth(150.0f, 240.0f, h) * (1.0f - Smooth(0.6f, 0.9f, slope)));
    }
    if (water > -100.0f) {
        // Beaches and sea bed near the water line.
        const Color sand(0.86f, 0.8f, 0.6f, 1);
        // Full strength up to 1 unit above the water and gone at 6 above, so on level 4 sand ends
        // at a height of 10. Levels 1 and 3 get only a half-strength blend towards their low
        // colour.
        c = Lerp3(c, level == 4 || level == 15 ? sand : p.low, (1.0f - Smooth(water + 1.0f, water + 6.0f, h)) * (level == 4 || level == 15 ? 1.0f : 0.5f));
        // Goes over the sand so that the sea bed darkens with depth, from no tint at the surface
        // to full tint 8 units down.
        c = Lerp3(c, p.water * 1.2f, 1.0f - Smooth(water - 8.0f, water, h));
    }
    float v = 0.88f + 0.24f * n2;
    // The brightness factor runs up to 1.12 and the water colour was scaled by 1.2, so channels
    // can pass 1 and are clamped here. Alpha is set afresh because the blends above may have
    // altered it.
    return Color(std::clamp(c.r * v, 0.0f, 1.0f), std::clamp(c.g * v, 0.0f, 1.0f), std::clamp(c.b * v, 0.0f, 1.0f), 1.0f);
}

// Tiles run along x first: 0 starts at (-s, -s), 1 at (0, -s), 2 at (-s, 0) and 3 at (0, 0). The y
// is the base height that BuildTerrainTiles subtracts before storing.
engine::Vector3 TileCorner(int level, int tile) {
    const float s = TerrainTileSize(level);
    return engine::Vector3((tile % 2 == 0) ? -s : 0.0f, kBaseHeight, (tile / 2 == 0) ? -s : 0.0f);
}

// Paints one tile row by row, starting at its lowest z. The size must be at least 1.
std::vector<Color32> ColorPixels(int level, int tile, int size) {
    const Palette p = PaletteFor(level);
    const float s = TerrainTileSize(level);
    const engine::Vector3 o = TileCorner(level, tile);
    // Heights on a coarser grid, sampled bilinearly per pixel.
    const int g = std::min(size, 512) + 1;
    std::vector<float> hs(static_cast<size_t>(g) * g);
    for (int j = 0; j < g; ++j)
        for (int i = 0; i < g; ++i)
            hs[static_cast<size_t>(j) * g + i] = TerrainHeightAt(level, o.x + s * i / (g - 1), o.z + s * j / (g - 1));
    auto hAt = [&](float u, float v) {
        float fx = std::clamp(u, 0.0f, 1.0f) * (g - 1), fz = std::clamp(v, 0.0f, 1.0f) * (g - 1);
        // Stopping at g - 2 keeps the x0 + 1 and z0 + 1 reads inside the grid; at u = 1 the weight
        // tx becomes 1 and picks the last sample.
        int x0 = std::min(static_cast<int>(fx), g - 2), z0 = std::min(static_cast<int>(fz), g - 2);
        float tx = fx - x0, tz = fz - z0;
        auto at = [&](int a, int b) { return hs[static_cast<size_t>(b) * g + a]; };
        return (at(x0, z0) * (1 - tx) + at(x0 + 1, z0) * tx) * (1 - tz) + (at(x0, z0 + 1) * (1 - tx) + at(x0 + 1, z0 + 1) * tx) * tz;
    };
    std::vector<Color32> px(static_cast<size_t>(size) * size);
    const float du = 1.0f / (g - 1);
    // The same for every tile of a level, so GroundColor's patterns carry on across the seams.
    const int seed = level * 53 + 7;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float h = hAt(u, v);
            // The difference between samples one grid cell to either side, divided by their
            // distance in world units: 6.25 when g is 513.
            float dx = (hAt(u + du, v) - hAt(u - du, v)) / (2 * du * s);
            float dz = (hAt(u, v + du) - hAt(u, v - du)) / (2 * du * s);
            float slope = std::sqrt(dx * dx + dz * dz);
            Color c = GroundColor(level, o.x + u * s, o.z + v * s, h, slope, p, seed);
            // Fine speckle so the close-up texture has grain.
            float speck = 0.94f + 0.12f * Hash01(x, y, seed + tile);
            px[static_cast<size_t>(y) * size + x] = Color32(Color(c.r * speck, c.g * speck, c.b * speck, 1.0f));
        }
    return px;
}

} // namespace

engine::TexturePtr TerrainColorMap(int level, int tile, int size) {
    // Painted when first drawn or read: a headless run never spends the time.
    auto tex = std::make_shared<engine::Texture2D>(size, size, [=] { return ColorPixels(level, tile, size); });
    tex->name = "Lv" + std::to_string(level) + "-" + std::to_string(tile) + " built-in";
    // Without clamping, filtering at the border would mix in the tile's opposite edge and draw a
    // visible seam.
    tex->wrapMode = engine::TextureWrapMode::Clamp;
    tex->filterMode = engine::FilterMode::Bilinear;
    return tex;
}

// Builds each tile's heights at once but leaves its colour map unpainted. The resolution must be
// at least 2, because the sample spacing divides by resolution - 1.
std::vector<GeneratedTile> BuildTerrainTiles(int level, int resolution, int colorMapSize) {
    std::vector<GeneratedTile> tiles;
    const float s = TerrainTileSize(level);
    for (int t = 0; t < TerrainTileCount(level); ++t) {
        GeneratedTile tile;
        tile.index = t;
        tile.position = TileCorner(level, t);
        tile.data = std::make_shared<engine::TerrainData>(resolution, engine::Vector3(s, kHeightRange, s));
        for (int j = 0; j < resolution; ++j)
            for (int i = 0; i < resolution; ++i) {
                // The first and last samples fall exactly on the tile's edges: tile 0 ends at x =
                // 0, where tile 1 begins, so both store the same heights there. At a resolution of
                // 57 the spacing is about 28.6 units.
                float x = tile.position.x + s * i / (resolution - 1), z = tile.position.z + s * j / (resolution - 1);
                tile.data->SetHeight01(i, j, (TerrainHeightAt(level, x, z) - kBaseHeight) / kHeightRange);
            }
        auto layer = std::make_shared<engine::TerrainLayer>();
        layer->diffuseTexture = TerrainColorMap(level, t, colorMapSize);
        // As wide as the tile itself, so the colour map covers it once without repeating.
        layer->tileSize = engine::Vector2(s, s);
        tile.data->terrainLayers.push_back(layer);
        tiles.push_back(tile);
    }
    return tiles;
}

std::vector<uint8_t> TerrainJpeg(int level, int tile, int size, int quality) {
    std::vector<Color32> px = ColorPixels(level, tile, size);
    // JPEG rows run top-down; our pixels bottom-up.
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Output row 0 takes the last painted row, the one at the tile's highest z.
            const Color32& c = px[static_cast<size_t>(size - 1 - y) * size + x];
            uint8_t* o = &rgb[(static_cast<size_t>(y) * size + x) * 3];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
        }
    std::vector<uint8_t> out;
    // The encoder delivers the file in pieces through the callback, so each piece is appended to
    // the vector passed as ctx. The 3 is the number of bytes per pixel and must match the packing
    // above.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int n) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
        },
        &out, size, size, 3, rgb.data(), quality);
    return out;
}

} // namespace content
