/*
 * Maps a game mode to fixed text, and a value outside the enum to "?".
 */
#include "core/GameMode.h"

const char* GameModeName(GameMODE mode) {
    switch (mode) {
    case GameMODE::Hangar: return "Hangar";
    case GameMODE::StrikeBegining: return "StrikeBegining";
    case GameMODE::Strike: return "Strike";
    case GameMODE::StrikeEnding: return "StrikeEnding";
    }
    return "?";
}
