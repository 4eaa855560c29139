#pragma once
// Connects the mission's hooks to the game around it: the navigator, the
// profile, the dictionary, the last-kill camera and the radio.
namespace flow {

/// Wires `MissionManager`'s hooks; the main scene calls it once.
void WireMissionLinks();

} // namespace flow
