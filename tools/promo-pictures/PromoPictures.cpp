// airfight-promo-pictures DIR: paints a poster for every "Our Games" row of the
// built-in database as DIR/{ImagePath}: a sky over one of the terrains, seen
// low from the air, each game in its own light.
#include "content/models/TerrainGen.h"
#include "core/CommonDB.h"
#include "engine/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

namespace {

// Picture size in pixels and the side passed to TerrainColorMap for the ground. Poster's slopes
// and sun position are fractions of these, but the glow and ground constants were written for this
// shape, so look at a picture after changing them.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kGround = 1024;

// Colours are RGB from 0 to 1. The sun position is a fraction of the whole picture from its top
// left corner, so sunX 0.72 lies at pixel 921 of 1280; a sunY below 0.45 puts the sun above the
// horizon row.
struct Light {
    float skyTop[3];
    float skyHorizon[3];
    float sun[3];
    float sunX, sunY;
};

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Paints one pixel at a time into an RGB buffer, sky above the horizon row and ground below it,
// then encodes the buffer as a JPEG in memory.
std::vector<uint8_t> Poster(int level, const Light& light) {
    engine::TexturePtr ground = content::TerrainColorMap(level, 0, kGround);
    // Rows near the horizon sample far outside 0 to 1 (u runs from about -1.7 to 2.7), so the map
    // has to tile.
    ground->wrapMode = engine::TextureWrapMode::Repeat;
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    // Multiplied before dividing, so the integer result is exact: row 324 of 720.
    const int horizon = kHeight * 45 / 100;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            float c[3];
            if (y < horizon) {
                // Squaring t holds the top colour longer: halfway down the sky only a quarter of
                // the horizon colour is mixed in.
                const float t = static_cast<float>(y) / horizon;
                for (int i = 0; i < 3; ++i) c[i] = Mix(light.skyTop[i], light.skyHorizon[i], t * t);
                // Both offsets are divided by the height, which keeps the glow round on a wide
                // picture.
                const float dx = (x - light.sunX * kWidth) / kHeight, dy = (y - light.sunY * kHeight) / kHeight;
                // The glow falls off with squared distance. Scaled by 1.4 and capped at 1, it
                // gives a solid disc of about 66 pixels radius with a soft rim; at a fifth of the
                // height only about 28% of the sun colour is left.
                const float glow = std::exp(-(dx * dx + dy * dy) * 40.0f);
                for (int i = 0; i < 3; ++i) c[i] = Mix(c[i], light.sun[i], std::min(1.0f, glow * 1.4f));
            } else {
                // Seen low from the air: rows close to the horizon are far away and squeezed together.
                const float depth = static_cast<float>(y - horizon) / (kHeight - horizon);
                // The 0.08 keeps the horizon row finite: distance is 12.5 there and falls to about
                // 0.93 at the bottom row.
                const float distance = 1.0f / (0.08f + depth);
                const float u = 0.5f + (x - kWidth * 0.5f) / kWidth * distance * 0.35f;
                const float v = distance * 0.08f;
                const engine::Color g = ground->GetPixelBilinear(u, v);
                // Haze is full at the horizon and gone from depth 0.45, about row 504. The factor
                // 0.8 below leaves the farthest ground a fifth of its own colour.
                const float haze = std::clamp(1.0f - depth * 2.2f, 0.0f, 1.0f);
                const float ground3[3] = {g.r, g.g, g.b};
                for (int i = 0; i < 3; ++i) c[i] = Mix(ground3[i], light.skyHorizon[i], haze * 0.8f);
            }
            uint8_t* o = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            // Clamped before the cast, since a float outside the byte range has no defined
            // conversion; adding 0.5 rounds to nearest.
            for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int n) {
            // The encoder hands over its output in pieces, so each call appends to the vector
            // passed as context.
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
        },
        &out, kWidth, kHeight, 3, rgb.data(), 88);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: airfight-promo-pictures DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The data folder is looked up in the working directory, and has to be set before the built-in
    // database is read.
    engine::Files::SetDataPath(std::filesystem::absolute("data").string());
    const auto db = CommonDB::BuiltInText();
    if (!db) {
        std::fprintf(stderr, "no built-in database under data/\n");
        return 1;
    }
    CommonDB::LoadInfo(*db);
    const Light lights[] = {
        {{0.16f, 0.36f, 0.72f}, {0.78f, 0.86f, 0.95f}, {1.0f, 0.97f, 0.86f}, 0.72f, 0.22f}, // noon
        {{0.04f, 0.10f, 0.26f}, {0.36f, 0.52f, 0.70f}, {0.80f, 0.90f, 1.0f}, 0.25f, 0.30f}, // grey sea light
        {{0.30f, 0.20f, 0.36f}, {0.98f, 0.66f, 0.38f}, {1.0f, 0.85f, 0.55f}, 0.60f, 0.40f}, // dusk
    };
    int failed = 0;
    for (size_t i = 0; i < CommonDB::OurGames.size(); ++i) {
        const std::string& name = CommonDB::OurGames[i].ImagePath;
        // Only bare file names: the game takes no other.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.empty()) continue;
        // Levels cycle through 2 to 5 and lights through three, so a pairing repeats only after 12
        // rows. Row 5 gets level 3 at dusk.
        const std::vector<uint8_t> jpeg = Poster(2 + static_cast<int>(i % 4), lights[i % 3]);
        std::ofstream f(dir / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        // A failed picture does not stop the others; it only turns the exit code to 1.
        if (!f.good()) {
            std::fprintf(stderr, "%s: could not be written\n", name.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
