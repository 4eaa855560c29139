#include "flow/GameMode.h"

#include "engine/Log.h"
#include "engine/Watch.h"

const char* GameModeName(GameMODE mode) {
    switch (mode) {
    case GameMODE::Hangar: return "Hangar";
    case GameMODE::StrikeBegining: return "StrikeBegining";
    case GameMODE::Strike: return "Strike";
    case GameMODE::StrikeEnding: return "StrikeEnding";
    }
    return "?";
}

namespace flow {

void SetGameMode(GameMODE mode) {
    CurrentGameMode = mode;
    engine::Watch::Set("mode", GameModeName(mode));
    engine::Trace::Print("mode", GameModeName(mode));
}

} // namespace flow
