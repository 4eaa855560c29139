#pragma once
// Connects the mission's hooks to the game around it: the navigator, the
// profile, the dictionary, the last-kill camera, the radio and the fighting HUD.
struct MissionOutcome;
struct StrikeMissionState;

namespace flow {

/// Wires `MissionManager`'s hooks; the main scene calls it once.
void WireMissionLinks();
/// The fighting HUD reads the running mission and shows its events (part of WireMissionLinks).
void WireStrikeHud();
/// The tutorial shows its messages, objectives, hand, hints and name popup on the HUD (part of WireMissionLinks).
void WireTutorialView();
/// The results, the respawn wait and the pause menu act on the running mission (part of WireMissionLinks).
void WireMissionScreens();
/// What the results book of the finished mission, read from `MissionManager`.
MissionOutcome ReadMissionOutcome();
/// What the HUD shows of the running mission, read from `MissionManager`.
StrikeMissionState ReadStrikeMissionState();

} // namespace flow
