#pragma once
#include <string>

namespace app {
/// Registers every scene builder of the game.
void RegisterScenes();
/// The scene a run starts in.
std::string FirstScene();
} // namespace app
