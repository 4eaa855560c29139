/*
 * Packs padded blocks into rows on shared pages and keeps a table of named sprites that point into
 * them. Sprites::Add asks Allocate for a slot, copies the pixels in and stores a definition with
 * ready texture coordinates. Allocate tries the existing pages in order and opens another only
 * when none has room. Space is never given back singly: AtlasPages::Clear drops the pages and the
 * sprite table together, and raises the epoch.
 */
#include "engine/ui/Atlas.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace engine::ui {

namespace {
// A row of blocks placed left to right; x is the next free column and only grows.
struct Shelf {
    int y, height, x;
};
struct Page {
    TexturePtr texture;
    std::vector<Shelf> shelves;
    // First row below the last shelf; a new shelf starts here.
    int top = 0;
    // Pixels handed out, padding included.
    long long used = 0;
};
struct AtlasState {
    std::vector<Page> pages;
    // The same textures as in pages and in the same order, kept so Pages can return a reference.
    std::vector<TexturePtr> textures;
    AtlasSlot white;
    uint64_t epoch = 1;
};
AtlasState& A() {
    static AtlasState s;
    return s;
}

// With the transparent equality, this lets Find look up a string_view without building a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct SpriteTable {
    // Definitions are held by pointer so their addresses survive a rehash. A pointer from Add or
    // Find lasts until its name is added again or the table is cleared.
    std::unordered_map<std::string, std::unique_ptr<SpriteDef>, NameHash, std::equal_to<>> byName;
    uint64_t generation = 1;
};
SpriteTable& T() {
    static SpriteTable t;
    return t;
}

Page& NewPage() {
    AtlasState& a = A();
    Page p;
    p.texture = std::make_shared<Texture>("ui atlas " + std::to_string(a.pages.size()), AtlasPages::kPageSize,
                                          AtlasPages::kPageSize);
    a.textures.push_back(p.texture);
    a.pages.push_back(std::move(p));
    // This reference holds only until the next NewPage, which may move the vector's elements.
    // Slots point at the texture instead, which stays put.
    return a.pages.back();
}

bool TryPage(Page& p, int w, int h, AtlasSlot& out) {
    const int size = AtlasPages::kPageSize;
    // Best shelf: the lowest one that fits, not much taller than the block.
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves) {
        if (s.height < h || s.x + w > size) continue;
        // Skips shelves that would waste too much height: a block 20 high accepts shelves up to 20
        // + 10 + 4 = 34.
        if (s.height > h + h / 2 + 4) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        // A refusal leaves the page unchanged, so the caller can go on to the next one.
        if (p.top + h > size || w > size) return false;
        p.shelves.push_back(Shelf{p.top, h, 0});
        p.top += h;
        best = &p.shelves.back();
    }
    out.page = p.texture.get();
    out.x = best->x;
    out.y = best->y;
    best->x += w;
    p.used += static_cast<long long>(w) * h;
    return true;
}
} // namespace

AtlasSlot AtlasPages::Allocate(int width, int height) {
    AtlasState& a = A();
    if (width <= 0 || height <= 0) return {};
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > kPageSize || h > kPageSize) return {};
    // Places the white block before anything else, so it is sure of room on the first page.
    if (a.pages.empty()) White();
    AtlasSlot slot;
    for (Page& p : a.pages)
        if (TryPage(p, w, h, slot)) {
            // The slot covers the inner block only; the padding around it stays outside.
            slot.x += kPadding;
            slot.y += kPadding;
            slot.width = width;
            slot.height = height;
            return slot;
        }
    Page& p = NewPage();
    if (!TryPage(p, w, h, slot)) return {};
    slot.x += kPadding;
    slot.y += kPadding;
    slot.width = width;
    slot.height = height;
    return slot;
}

AtlasSlot AtlasPages::White() {
    AtlasState& a = A();
    if (a.white) return a.white;
    if (a.pages.empty()) NewPage();
    AtlasSlot slot;
    // Takes 12 x 12 pixels with the padding. On the fresh page that is the top left corner, so the
    // slot starts at (2, 2).
    TryPage(a.pages.front(), 8 + 2 * kPadding, 8 + 2 * kPadding, slot);
    slot.x += kPadding;
    slot.y += kPadding;
    slot.width = 8;
    slot.height = 8;
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    slot.page->SetBlock(slot.x, slot.y, 8, 8, white.data(), true);
    a.white = slot;
    return slot;
}

const std::vector<TexturePtr>& AtlasPages::Pages() { return A().textures; }

float AtlasPages::Usage() {
    float total = 0;
    for (const Page& p : A().pages) total += static_cast<float>(p.used) / (static_cast<float>(kPageSize) * kPageSize);
    return total;
}

void AtlasPages::Clear() {
    // Carried over the reset: a fresh state would start at 1 again, and a cache filled under epoch
    // 1 would take its old slots as current.
    uint64_t epoch = A().epoch + 1;
    A() = AtlasState();
    A().epoch = epoch;
    // The definitions hold raw pointers to the dropped pages, so they must go as well.
    Sprites::Clear();
}

uint64_t AtlasPages::Epoch() { return A().epoch;
}

const SpriteDef* Sprites::Add(std::string name, int width, int height, const uint8_t* rgba, float pixelsPerUnit,
                              float borderLeft, float borderBottom, float borderRight, float borderTop) {
    AtlasSlot slot = AtlasPages::Allocate(width, height);
    if (!slot) return nullptr;
    slot.page->SetBlock(slot.x, slot.y, width, height, rgba, false);
    auto def = std::make_unique<SpriteDef>();
    def->name = name;
    def->slot = slot;
    def->border[0] = borderLeft;
    def->border[1] = borderBottom;
    def->border[2] = borderRight;
    def->border[3] = borderTop;
    // The natural size divides by this, so zero or less becomes 1.
    def->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    const float inv = 1.0f / static_cast<float>(AtlasPages::kPageSize);
    // A sprite 64 wide at x = 14 runs from 14/2048 to 78/2048.
    def->u0 = static_cast<float>(slot.x) * inv;
    def->v0 = static_cast<float>(slot.y) * inv;
    def->u1 = static_cast<float>(slot.x + width) * inv;
    def->v1 = static_cast<float>(slot.y + height) * inv;
    SpriteDef* raw = def.get();
    // Replacing a name frees the old definition, while its pixels stay allocated on the page.
    T().byName[std::move(name)] = std::move(def);
    ++T().generation;
    return raw;
}

const SpriteDef* Sprites::Find(std::string_view name) {
    auto& m = T().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

std::vector<std::string> Sprites::Names() {
    std::vector<std::string> names;
    for (const auto& [n, d] : T().byName) names.push_back(n);
    // The hash table has no useful order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

size_t Sprites::Count() { return T().byName.size(); }

uint64_t Sprites::Generation() { return T().generation; }

void Sprites::Clear() {
    T().byName.clear();
    // Counted up rather than reset, so lookups cached before the clear don't match.
    ++T().generation;
}

} // namespace engine::ui
