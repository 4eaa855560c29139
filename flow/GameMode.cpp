/*
 * Stores the current game mode, then publishes its name to watch and trace.
 */
#include "flow/GameMode.h"

#include "engine/Log.h"
#include "engine/Watch.h"

namespace flow {

void SetGameMode(GameMODE mode) {
    GameModeState::Current = mode;
    engine::Watch::Set("mode", GameModeName(mode));
    engine::Trace::Print("mode", GameModeName(mode));
}

} // namespace flow
