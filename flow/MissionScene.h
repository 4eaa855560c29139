#pragma once
// What a mission level holds besides its terrain: the player's fighter with its
// views, the two AI templates, the effects and the input controls, handed to the
// mission manager for its set-up.
#include "flow/Levels.h"

namespace flow {

/// Builds the mission's units and views into the level being built and gives them to
/// `MissionManager::Me` (none: nothing is built).
void BuildMissionRig(LevelScene& scene, int level);

/// The safe height of every team's base on a level: above the highest ground around the
/// circle the bases stand on.
float BaseAltitude(int level);

} // namespace flow
