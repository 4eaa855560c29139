#include "app/game/Scenes.h"

#include "app/game/Sandbox.h"

#include "engine/SceneManager.h"
#include "engine/ui/Gallery.h"
#include "flow/GameScenes.h"
#include "net/NetBootScene.h"

namespace app {

void RegisterScenes() {
    // An empty world: the loop runs with nothing in it.
    engine::SceneManager::Register("Empty", [] {});
    RegisterSandboxScene();
    // Every widget kind and the ten languages, for looking at and for the interface's tests.
    engine::ui::RegisterGalleryScene();
    // The server link's start-up on its own (its tests and the network trace).
    net::RegisterNetBootScene();
    // The game: first scene, long-lived objects, hangar, levels, content viewer.
    flow::RegisterGameScenes();
}

std::string FirstScene() {
    return engine::SceneManager::IsRegistered("Loading") ? "Loading" : "Empty";
}

} // namespace app
