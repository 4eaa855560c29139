#pragma once
// The global game mode, which gates almost every per-step component. It lives
// here rather than in the game manager so that the mission manager and the
// level can read and set it without depending on the boot.

enum class GameMODE { Hangar = 0, StrikeBegining = 1, Strike = 2, StrikeEnding = 3 };

/// "Hangar", "StrikeBegining", ... for traces.
const char* GameModeName(GameMODE mode);

namespace flow {
/// The current game mode; read and written as `GameManager::GameMode`.
inline GameMODE CurrentGameMode = GameMODE::Hangar;
/// Sets the game mode and publishes it (watch and trace "mode").
void SetGameMode(GameMODE mode);
} // namespace flow
