/*
 * Holds the registered scene builders and switches between them, either at once through LoadScene
 * or over several frames through LoadSceneAsync and Step. Both ways end in Build, which clears the
 * old scene, runs the builder and then calls the loaded hooks. All state sits in one
 * function-local struct, so a scene has to be registered before it is asked for, and an
 * asynchronous load moves only while Step is called.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <map>

namespace engine {

namespace {
struct SceneState {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string active;
    // 0 means no scene is active; real ids start at 1.
    int activeId = 0;
    int nextId = 1;
    std::shared_ptr<AsyncOperation> loading;
    int loadFrames = 0;
    std::map<int, std::function<void()>> unloadHooks;
    std::map<int, std::function<void(const std::string&)>> loadedHooks;
    // Shared by both hook maps, so an id is never used for two hooks.
    int nextHook = 1;
};
SceneState& S() {
    static SceneState s;
    return s;
}

// A load spreads over a few frames so progress bars have something to show.
constexpr int kLoadFrames = 3;

void Build(const std::string& name) {
    SceneState& s = S();
    auto it = s.builders.find(name);
    // Single mode: everything not kept goes.
    World::DestroyScene(-3);
    int id = s.nextId++;
    World::SetCurrentScene(id);
    // Name and id are set before the builder runs, so code called from it already sees the new
    // scene as active.
    s.active = name;
    s.activeId = id;
    if (Trace::On("scene")) Trace::Print("scene", "load " + name);
    {
        // The batch closes with this block, before the loaded hooks run.
        World::Batch batch;
        it->second();
    }
    // Iterates over a copy, so a hook may add or remove loaded hooks without breaking the loop;
    // one removed meanwhile still runs this time.
    for (auto& [hid, hook] : std::map<int, std::function<void(const std::string&)>>(s.loadedHooks)) hook(name);
}
} // namespace

void SceneManager::Register(std::string name, Builder builder) { S().builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return S().builders.count(name) > 0; }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (auto& [n, b] : S().builders) names.push_back(n);
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    SceneState& s = S();
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        // An unknown scene yields an operation that is already finished, so code waiting on isDone
        // does not wait forever.
        op->isDone = true;
        op->progress = 1.0f;
        return op;
    }
    s.loading = op;
    s.loadFrames = 0;
    return op;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    Build(std::string(name));
    return true;
}

void SceneManager::Step() {
    SceneState& s = S();
    if (!s.loading) return;
    std::shared_ptr<AsyncOperation> op = s.loading;
    ++s.loadFrames;
    if (s.loadFrames < kLoadFrames) {
        // With three load frames the progress reads 0.3, then 0.6; the third call builds the scene
        // and sets 1.
        op->progress = 0.9f * static_cast<float>(s.loadFrames) / kLoadFrames;
        return;
    }
    // Cleared before Build, so a load requested by the builder or a hook is kept for later steps.
    // The local `op` keeps the operation, and the name passed to Build, alive.
    s.loading.reset();
    Build(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
}

const std::string& SceneManager::activeSceneName() { return S().active; }
int SceneManager::activeSceneId() { return S().activeId; }

int SceneManager::AddUnloadUnusedAssetsHook(std::function<void()> hook) {
    SceneState& s = S();
    s.unloadHooks.emplace(s.nextHook, std::move(hook));
    return s.nextHook++;
}

void SceneManager::UnloadUnusedAssets() {
    for (auto& [id, hook] : S().unloadHooks) hook();
}

int SceneManager::AddSceneLoadedHook(std::function<void(const std::string&)> hook) {
    SceneState& s = S();
    s.loadedHooks.emplace(s.nextHook, std::move(hook));
    return s.nextHook++;
}

void SceneManager::RemoveSceneLoadedHook(int id) { S().loadedHooks.erase(id); }

// Builders, hooks and the id counters stay, so scene ids do not repeat after a reset.
void SceneManager::Reset() {
    SceneState& s = S();
    s.active.clear();
    s.activeId = 0;
    s.loading.reset();
    s.loadFrames = 0;
}

} // namespace engine
