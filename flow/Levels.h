#pragma once
// Scene builders of the mission levels ("Level 1".."Level 5", "Level 15"), the
// hangar room, and the content viewer.
#include "flow/LevelManager.h"

#include "content/models/Fighters.h"
#include "content/models/Units.h"

namespace engine {
class Camera;
}

namespace flow {

struct LevelOptions {
    WeatherCondition weather = WeatherCondition::Sunny;
    /// A camera flying over the level behind a few fighters (for a level seen on its own).
    bool preview = true;
};

struct LevelScene {
    LevelManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* sun = nullptr;
};

/// Builds level `level` into the scene being built: tiles, water, sun, the level manager and a main camera.
LevelScene BuildLevel(int level, const LevelOptions& options = {});
/// Registers "Level 1".."Level 5" and "Level 15", in the weather the mission loader stored
/// (`MissionManager::Context.Weather`; `--set LevelManager.Weather=...` wins), with the preview flight
/// while `ShowLevelPreview` is on.
void RegisterLevelScenes();
/// The registered level scenes add the preview flight (camera behind a few fighters) while
/// this is on; the mission set-up turns it off once it spawns the player.
inline bool ShowLevelPreview = true;

struct HangarScene {
    content::HangarRoom room;
    content::FighterRig fighter;
    engine::GameObject* worker = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* sun = nullptr;
};

/// The hangar room with a fighter on its wheels, the ground crew beside it and the camera.
HangarScene BuildHangarRoom(int fighterUid = 8);
/// Registers "Hangar" (the room, a fighter and the camera) and "ContentViewer".
void RegisterHangarAndViewerScenes();

/// Spins `_Movement` of a water material (lakes and sea).
class WaterScroll : public engine::Component {
public:
    float WaterSpeed = 0.02f;
    void Update() override;
};

} // namespace flow
