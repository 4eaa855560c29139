#pragma once
// Atlas pages shared by sprites and glyphs, and the sprite table. Sprites are
// packed first and glyphs fill the rest of the same pages, so a screen of
// icons and text draws from one texture in one call.
#include "engine/ui/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// A place on an atlas page, in pixels (rows from the top).
struct AtlasSlot {
    Texture* page = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    explicit operator bool() const { return page != nullptr; }
};

/// The pages and their shelf packer.
class AtlasPages {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kPadding = 2;

    /// Finds room for a w x h block (with padding around it), opening a new page when needed.
    static AtlasSlot Allocate(int width, int height);
    /// A small white block on the first page: solid fills draw from it in the same batch.
    static AtlasSlot White();
    static const std::vector<TexturePtr>& Pages();
    /// Share of the pages' pixels in use (0..1 per page, summed).
    static float Usage();
    /// Drops every page (tests); sprites and glyphs must be rebuilt afterwards.
    static void Clear();
    /// Changes on every Clear, so caches of slots know when to forget them.
    static uint64_t Epoch();
};

/// One sprite: where it lives and how it stretches.
struct SpriteDef {
    std::string name;
    AtlasSlot slot;
    /// Borders of the nine-slice in sprite pixels: left, bottom, right, top.
    float border[4] = {0, 0, 0, 0};
    /// Sprite pixels per interface unit (2 for icons drawn at double resolution).
    float pixelsPerUnit = 1.0f;
    /// Texture coordinates of the corners (v grows downwards on the page).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    /// Natural size in interface units.
    float width() const { return static_cast<float>(slot.width) / pixelsPerUnit; }
    float height() const { return static_cast<float>(slot.height) / pixelsPerUnit; }
};

class Sprites {
public:
    /// Packs a sprite from straight-alpha RGBA8 rows (top row first); replaces one of the same name.
    static const SpriteDef* Add(std::string name, int width, int height, const uint8_t* rgba, float pixelsPerUnit = 1.0f,
                                float borderLeft = 0, float borderBottom = 0, float borderRight = 0, float borderTop = 0);
    /// The sprite with that name, or nullptr.
    static const SpriteDef* Find(std::string_view name);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    static size_t Count();
    /// Changes whenever a sprite is added or the table cleared (widgets cache lookups by it).
    static uint64_t Generation();
    static void Clear();
};

} // namespace engine::ui
