/*
 * Keeps the overlays in a multimap sorted by `order` and calls them in that sequence; those with
 * equal order run as they were added.
 */
#include "engine/RenderHooks.h"

#include <map>
#include <utility>

namespace engine {

namespace {
struct Entry {
    int id;
    RenderHooks::Overlay overlay;
};
std::multimap<int, Entry>& Hooks() {
    static std::multimap<int, Entry> hooks;
    return hooks;
}
int g_next = 1;
} // namespace

int RenderHooks::AddOverlay(int order, Overlay overlay) {
    Hooks().emplace(order, Entry{g_next, std::move(overlay)});
    return g_next++;
}

// The map is not keyed by id, so this searches the entries; an unknown id changes nothing.
void RenderHooks::RemoveOverlay(int id) {
    auto& h = Hooks();
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->second.id == id) {
            h.erase(it);
            return;
        }
}

void RenderHooks::DrawOverlays(int width, int height) {
    for (auto& [order, e] : Hooks()) e.overlay(width, height);
}

} // namespace engine
