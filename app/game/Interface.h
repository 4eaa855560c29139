#pragma once
// The interface toolkit's set-up for a run of the game.

namespace app {
/// Fonts and the sprite atlas (CPU work, also done headless).
void InstallInterfaceAssets();
/// Assets, the toolkit's frame hook, script commands and --dump-ui, and the overlay that
/// draws the interface over the 3D view when a renderer runs.
void InstallInterface();
} // namespace app
