#pragma once
// The interface toolkit's set-up for a run of the game.

namespace app {
/// The faces of data/fonts/fonts.json, from the font files the localisation resolves.
/// False when the default face could not be loaded.
bool InstallInterfaceFonts();
/// Fonts and the sprite atlas (CPU work, also done headless).
void InstallInterfaceAssets();
/// Assets; the toolkit's frame hook, script commands and --dump-ui; the localisation's
/// hooks (widgets, text fixer); and the overlay that draws the interface over the 3D view
/// when a renderer runs.
void InstallInterface();
} // namespace app
