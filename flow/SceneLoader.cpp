/*
 * Turns a load request into an asynchronous scene load. Load sends a hangar request straight to
 * LoadHangar; other requests go through ContextFor, and LoadMission puts the resulting context in
 * MissionManager::Context before it starts the level. A request that yields no context is logged
 * and leaves the stored context and the pending loads as they were. Hangar and level operations
 * are held in separate members, so starting one kind does not drop the other.
 */
#include "flow/SceneLoader.h"

#include "core/CommonDB.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "flow/MissionManager.h"

#include <string>

namespace {
/// Endless and online missions fly in any of the three weathers, one chance in three each.
WeatherCondition DrawWeather() {
    // Both bounds are included, so the draw is 0, 1 or 2 and must match the numbering of
    // WeatherCondition.
    return static_cast<WeatherCondition>(engine::Random::Sim().Range(0, 2));
}
} // namespace

std::optional<MissionContext> SceneLoader::ContextFor(const LoadRequest& r) {
    MissionContext c;
    c.OperationUID = r.operationUID;
    switch (r.destination) {
    case LoadDestination::Hangar: return std::nullopt;
    case LoadDestination::Story: {
        // Checked before the cast to size_t, where a negative number would turn into a huge index.
        if (r.missionNo < 0 || r.missionNo >= static_cast<int>(CommonDB::CareerMissions.size())) return std::nullopt;
        const auto& m = CommonDB::CareerMissions[static_cast<size_t>(r.missionNo)];
        c.MissionNo = r.missionNo;
        c.CheckPoint = r.checkPoint;
        c.SceneNo = m.SceneNo;
        c.Weather = m.Weather;
        return c;
    }
    case LoadDestination::Endless: {
        if (r.missionNo < 0 || r.missionNo >= static_cast<int>(CommonDB::EndlessMissions.size())) return std::nullopt;
        c.MissionNo = r.missionNo;
        c.SceneNo = CommonDB::EndlessMissions[static_cast<size_t>(r.missionNo)].SceneNo;
        c.Weather = DrawWeather();
        return c;
    }
    case LoadDestination::Online:
        // No mission table is read here: the scene comes from the request, and -1 cannot be
        // mistaken for a row index.
        c.MissionNo = -1;
        c.SceneNo = r.sceneNo;
        c.Weather = DrawWeather();
        return c;
    }
    return std::nullopt;
}

bool SceneLoader::Load(const LoadRequest& request) {
    if (request.destination == LoadDestination::Hangar) {
        LoadHangar();
        return true;
    }
    std::optional<MissionContext> context = ContextFor(request);
    if (!context) {
        // Of the mission kinds only Story and Endless can fail, since Online always gets a
        // context, so two wordings are enough.
        engine::Log::Error(std::string(request.destination == LoadDestination::Story ? "No career mission "
                                                                                     : "No endless mission ") +
                           std::to_string(request.missionNo));
        return false;
    }
    LoadMission(*context);
    return true;
}

void SceneLoader::LoadHangar() {
    m_hangarLoad = engine::SceneManager::LoadSceneAsync("Hangar");
    engine::SceneManager::UnloadUnusedAssets();
}

void SceneLoader::LoadMission(const MissionContext& context) {
    // Stored before the load starts, so the level finds its context however soon it is built.
    // SceneNo 3 loads "Level 3".
    MissionManager::Context = context;
    m_levelLoad = engine::SceneManager::LoadSceneAsync(
        engine::Format("Level {0}", {engine::Arg(context.SceneNo)}));
    engine::SceneManager::UnloadUnusedAssets();
}
