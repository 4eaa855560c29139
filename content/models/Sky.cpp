/*
 * Paints a see-through layer of clouds or stars, one 1024 by 256 texture for each kind. SkyTexture
 * hands out a cached texture whose pixels come later from SkyPixels, which works out each pixel on
 * its own from noise and puts the coverage in alpha. Columns run around the sky and rows climb
 * from the horizon to straight up.
 */
#include "content/models/Sky.h"

#include "content/models/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {

namespace {
std::vector<engine::Color32> SkyPixels(SkyKind kind, int w, int h);
}

// The static cache keeps a reference, so callers asking for the same kind share one texture, and a
// change made through one pointer shows for the others.
engine::TexturePtr SkyTexture(SkyKind kind) {
    static std::map<int, engine::TexturePtr> cache;
    auto it = cache.find(static_cast<int>(kind));
    if (it != cache.end()) return it->second;
    const int w = 1024, h = 256;
    // Painted when first drawn or read: a headless run never spends the time.
    auto tex = std::make_shared<engine::Texture2D>(w, h, [kind] { return SkyPixels(kind, w, h); });
    tex->name = "Sky";
    tex->wrapMode = engine::TextureWrapMode::Repeat;
    cache.emplace(static_cast<int>(kind), tex);
    return tex;
}

namespace {
std::vector<engine::Color32> SkyPixels(SkyKind kind, int w, int h) {
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w, v = (y + 0.5f) / h; // v: height of the direction above the horizon (0 level, 1 straight up)
            // Clouds are flat layers: seen near the horizon they crowd together.
            float persp = 1.0f / std::max(0.06f, v * 1.6f + 0.06f);
            // Spans 16 noise cells across the width, matching the period of 16 below so the left
            // and right edges meet. Upwards, cy runs from about 20 at the horizon to 0.72
            // overhead.
            float cx = u * 16.0f, cy = persp * 1.2f;
            engine::Color32 c(255, 255, 255, 0);
            switch (kind) {
            case SkyKind::Clear: {
                float n = Fbm(cx, cy, 71, 5, 16);
                float d = Fbm(cx * 2.0f + 3.0f, cy * 2.0f, 17, 3, 32);
                // Noise below 0.53 leaves open sky and 0.73 gives full cover, which the finer
                // noise then thins by up to a quarter.
                float cover = std::clamp((n - 0.53f) * 5.0f, 0.0f, 1.0f) * (0.75f + 0.25f * d);
                float fade = std::clamp(v * 5.0f, 0.0f, 1.0f) * std::clamp((1.0f - v) * 1.6f, 0.0f, 1.0f);
                float shade = 0.78f + 0.22f * std::clamp((n - 0.53f) * 3.0f, 0.0f, 1.0f);
                uint8_t s = static_cast<uint8_t>(255 * shade);
                // The cap matters for bright clouds: 250 * 1.03 is 257.5, too large for a byte.
                c = engine::Color32(s, s, static_cast<uint8_t>(std::min(255.0f, s * 1.03f)),
                                    static_cast<uint8_t>(255 * cover * fade * 0.95f));
                break;
            }
            case SkyKind::Overcast: {
                float n = Fbm(cx * 0.6f, cy * 0.8f, 33, 5, 16);
                float cover = std::clamp(0.72f + (n - 0.5f) * 1.4f, 0.0f, 1.0f);
                float shade = 0.42f + 0.35f * n;
                uint8_t s = static_cast<uint8_t>(255 * shade);
                c = engine::Color32(s, s, static_cast<uint8_t>(std::min(255.0f, s * 1.05f)), static_cast<uint8_t>(255 * cover));
                break;
            }
            case SkyKind::Stars: {
                float star = Hash01(x, y, 5);
                // Only hashes above 0.9965 make a star, rescaled so that 0.99825 gives half
                // brightness.
                float b = star > 0.9965f ? (star - 0.9965f) / 0.0035f : 0.0f;
                // A soft band whose centre swings between v = 0.3 and 0.8 around the sky, adding
                // at most a quarter.
                float milky = std::exp(-std::pow((v - 0.55f - 0.25f * std::sin(u * 6.283f)) * 5.0f, 2.0f)) * Fbm(u * 30, v * 8, 9, 4) * 0.25f;
                float a = std::clamp(b + milky, 0.0f, 1.0f) * std::clamp(v * 8.0f, 0.0f, 1.0f);
                uint8_t tint = static_cast<uint8_t>(200 + 55 * Hash01(x, y, 6));
                c = engine::Color32(tint, tint, 255, static_cast<uint8_t>(255 * a));
                break;
            }
            case SkyKind::Studio: {
                float n = Fbm(cx * 0.5f, cy * 0.5f, 3, 3, 8);
                c = engine::Color32(255, 255, 255, static_cast<uint8_t>(60 * n));
                break;
            }
            }
            px[static_cast<size_t>(y) * w + x] = c;
        }
    return px;
}
} // namespace

} // namespace content
