#pragma once
// Who flies a unit and on which side, shared by the unit, the mission tables and the HUD.
#include <cstdint>
#include <memory>
#include <string>

/// Air or ground unit (stored as a 32-bit integer).
enum class FORCE_KIND : int32_t { Air = 0, Ground = 1 };

/// Who controls a unit: this device's player, this device's AI, or another player of an online match.
enum class PILOT : int32_t { Player = 0, AI = 1, Human = 2 };

/// The state of an AI aircraft.
enum class AI_MODE : int32_t { None = 0, Engauging = 1, Patroling = 2 };

/// One pilot of a mission; units with equal `Team` are friends.
class Pilot {
public:
    Pilot() = default;
    /// The order of the arguments is the game's: name, id, team, pilot mode, AI mode.
    Pilot(std::string name, std::string pilotId, int team, PILOT pilotMode, AI_MODE aiMode)
        : id(std::move(pilotId)), Name(std::move(name)), Team(team), PilotMode(pilotMode), AIMode(aiMode) {}

    std::string id;
    std::string Name;
    int Team = 0;
    PILOT PilotMode = PILOT::AI;
    AI_MODE AIMode = AI_MODE::None;
    /// Set by the briefing when the player is ready to fly; the mission starts the fight on it.
    bool IsReady = false;
};

/// Pilots are shared by reference: the unit, the mission's tables and the HUD see the same one.
using PilotRef = std::shared_ptr<Pilot>;

/// A new shared pilot (name, id, team, pilot mode, AI mode).
inline PilotRef MakePilot(std::string name, std::string pilotId, int team, PILOT pilotMode,
                          AI_MODE aiMode = AI_MODE::None) {
    return std::make_shared<Pilot>(std::move(name), std::move(pilotId), team, pilotMode, aiMode);
}
