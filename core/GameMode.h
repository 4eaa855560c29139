#pragma once
// The global game mode, which gates almost every per-step component. It lives
// below the game folders so combat and ui can read it; the game manager sets it.

enum class GameMODE { Hangar = 0, StrikeBegining = 1, Strike = 2, StrikeEnding = 3 };

/// "Hangar", "StrikeBegining", ... for traces.
const char* GameModeName(GameMODE mode);

/// The mode of this run; `GameManager::GameMode` names the same value.
struct GameModeState {
    static inline GameMODE Current = GameMODE::Hangar;
};
