#pragma once
// The global game mode, which gates almost every per-step component.

enum class GameMODE { Hangar = 0, StrikeBegining = 1, Strike = 2, StrikeEnding = 3 };

/// "Hangar", "StrikeBegining", ... for traces.
const char* GameModeName(GameMODE mode);
