#pragma once
// Builds the player's fighter as a mission or the test range needs it: the Player
// object, the Fighters level with one model per fighter row, the stores shown on the
// pylons and the bomb marker. The fighter stays hidden until its first reset.
#include "combat/Player.h"

namespace engine {
class GameObject;
}

struct PlayerBuildOptions {
    /// Models to build (fighter rows 0..count-1); 0 builds one per model the content makes.
    int fighterCount = 0;
};

/// The player's object tree under `parent`; returns its Player (not yet spawned).
Player* BuildPlayer(engine::GameObject* parent = nullptr, const PlayerBuildOptions& options = {});
