#pragma once
// Scenes are C++ builder functions registered by name. Loading one (single
// mode) destroys every object that is not kept across loads, then builds the
// new scene in one batch, so its components wake with all fields set.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Progress of an asynchronous load: `progress` rises to 1 and `isDone` turns true.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    std::string sceneName;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();

    /// Starts loading; the switch happens over the next frames (see Step).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Loads at once (tests and tools).
    static bool LoadScene(std::string_view name);
    /// The scene last loaded ("" before any).
    static const std::string& activeSceneName();
    static int activeSceneId();

    /// Called by the loop once per frame: advances a load in progress.
    static void Step();
    /// Hooks run by UnloadUnusedAssets (caches drop what no scene uses).
    static int AddUnloadUnusedAssetsHook(std::function<void()> hook);
    static void UnloadUnusedAssets();
    /// Called after a scene finished loading, with its name.
    static int AddSceneLoadedHook(std::function<void(const std::string&)> hook);
    static void RemoveSceneLoadedHook(int id);

    /// Forgets the active scene and any load in progress (tests).
    static void Reset();
};

} // namespace engine
