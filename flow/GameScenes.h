#pragma once

namespace flow {
/// Registers the game's own scenes: "Loading" (the first), "GUI" (the long-lived
/// objects and the menu layer), "Hangar" and the mission levels.
void RegisterGameScenes();
} // namespace flow
