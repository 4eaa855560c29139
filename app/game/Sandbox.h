#pragma once

namespace app {
/// Registers "Sandbox": a small world of drones that wander on the game's random
/// source and a craft steered by the "Horizontal"/"Vertical" axes. It shows the
/// loop, the input and the random source working together, and its trace
/// ("sandbox", once a second, with the world's state hash) makes runs comparable.
void RegisterSandboxScene();
} // namespace app
