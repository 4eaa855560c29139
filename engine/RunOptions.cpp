/*
 * Keeps exit hooks in a map under rising ids, so RunExitHooks calls them in the order they were
 * added.
 */
#include "engine/RunOptions.h"

#include <map>

namespace engine {

namespace {
std::map<int, std::function<void()>>& Hooks() {
    static std::map<int, std::function<void()>> hooks;
    return hooks;
}
int g_next = 1;
} // namespace

int RunOptions::AddExitHook(std::function<void()> hook) {
    Hooks().emplace(g_next, std::move(hook));
    return g_next++;
}

void RunOptions::RunExitHooks() {
    for (auto& [id, hook] : Hooks()) hook();
}

} // namespace engine
