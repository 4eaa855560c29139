#pragma once
// Starts the scene loads a load request names and keeps the pending ones (at
// most one hangar load and one level load). A mission load first settles its
// context (scene and weather from the mission tables, or a drawn weather) and
// stores it for the mission manager and the level.
#include "engine/SceneManager.h"
#include "flow/LoadRequest.h"
#include "flow/MissionContext.h"

#include <memory>
#include <optional>

class SceneLoader {
public:
    /// The mission context a request leads to; none for the hangar, or for a mission row
    /// the tables do not have.
    static std::optional<MissionContext> ContextFor(const LoadRequest& request);

    /// Starts the load; false (and logged) when the request names no mission the tables have.
    bool Load(const LoadRequest& request);
    void LoadHangar();
    /// Stores the context and loads its "Level {SceneNo}".
    void LoadMission(const MissionContext& context);

    engine::AsyncOperation* PendingHangarLoad() const { return m_hangarLoad.get(); }
    engine::AsyncOperation* PendingLevelLoad() const { return m_levelLoad.get(); }
    void ForgetHangarLoad() { m_hangarLoad.reset(); }
    void ForgetLevelLoad() { m_levelLoad.reset(); }

private:
    std::shared_ptr<engine::AsyncOperation> m_hangarLoad;
    std::shared_ptr<engine::AsyncOperation> m_levelLoad;
};
