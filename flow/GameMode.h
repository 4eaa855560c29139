#pragma once
// Setting the game mode: the value itself lives in core (core/GameMode.h) so
// every game folder can read it; only the game flow changes it.
#include "core/GameMode.h"

namespace flow {
/// Sets the game mode and publishes it (watch and trace "mode").
void SetGameMode(GameMODE mode);
} // namespace flow
