/*
 * Remembers rasterised glyphs and their advances, so each is asked of the face once while its
 * entry lasts. All access goes through C(), which first compares the atlas epoch and drops glyph
 * places that belong to an older one.
 */
#include "engine/ui/text/GlyphCache.h"

#include <unordered_map>

namespace engine::ui {

namespace {
// The face is compared by address, so two face objects for the same typeface have separate
// entries.
struct Key {
    const FontFace* face;
    uint32_t glyph;
    int size;
    int outline;
    bool operator==(const Key& o) const {
        return face == o.face && glyph == o.glyph && size == o.size && outline == o.outline;
    }
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = reinterpret_cast<uintptr_t>(k.face);
        h ^= (static_cast<uint64_t>(k.glyph) << 20) ^ (static_cast<uint64_t>(k.size) << 8) ^
             static_cast<uint64_t>(k.outline);
        h *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
struct CacheState {
    std::unordered_map<Key, GlyphSlot, KeyHash> slots;
    std::unordered_map<Key, float, KeyHash> advances;
    uint64_t epoch = 0;
};
CacheState& C() {
    static CacheState c;
    if (c.epoch != AtlasPages::Epoch()) {
        // Slots point into atlas pages and end with their epoch; advances are plain numbers that
        // do not depend on the atlas, so they are kept.
        c.slots.clear();
        c.epoch = AtlasPages::Epoch();
    }
    return c;
}
} // namespace

const GlyphSlot* GlyphCache::Get(FontFace* face, uint32_t glyph, int pixelSize, int outline) {
    if (!face) return nullptr;
    CacheState& c = C();
    Key key{face, glyph, pixelSize, outline};
    auto it = c.slots.find(key);
    if (it != c.slots.end()) return &it->second;
    GlyphBitmap bmp;
    GlyphSlot slot;
    // A blank or failed render leaves the slot empty but is still stored below, so a space is not
    // rasterised again on every request.
    if (face->Render(glyph, pixelSize, static_cast<float>(outline), bmp) && bmp.width > 0 && bmp.height > 0) {
        slot.slot = AtlasPages::Allocate(bmp.width, bmp.height);
        if (slot.slot)
            slot.slot.page->SetCoverageBlock(slot.slot.x, slot.slot.y, bmp.width, bmp.height, bmp.coverage.data(),
                                             bmp.width);
        slot.left = bmp.left;
        slot.top = bmp.top;
    }
    // Elements of an unordered_map do not move on a rehash, so the pointer holds until the slots
    // are cleared, by Clear() or by a change of epoch.
    return &c.slots.emplace(key, slot).first->second;
}

float GlyphCache::Advance(FontFace* face, uint32_t glyph, int pixelSize) {
    if (!face) return 0;
    CacheState& c = C();
    // The outline does not affect the advance, so it is 0 here and all outline widths share one
    // entry.
    Key key{face, glyph, pixelSize, 0};
    auto it = c.advances.find(key);
    if (it != c.advances.end()) return it->second;
    float a = face->Advance(glyph, pixelSize);
    c.advances.emplace(key, a);
    return a;
}

size_t GlyphCache::Count() { return C().slots.size(); }

void GlyphCache::Clear() {
    C().slots.clear();
    C().advances.clear();
}

} // namespace engine::ui
