#pragma once
// The hangar behind the menus: the player's fighters, one shown at a time with
// its stores mounted, the ground crew beside it, and the camera that follows the
// navigator's section.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

#include <vector>

namespace engine {
class Animator;
}

namespace flow {

class HangarCamera;
class HangarFighter;
class HangarMissile;

class HangarManager : public engine::Component {
public:
    static inline HangarManager* Me = nullptr;

    /// The point over which the home screen places its special-prize icon.
    engine::Handle<engine::Transform> TransSpecialPrize;
    engine::Handle<HangarCamera> HangCamera;
    /// The purchase animation, shown while the new-fighter celebration is up.
    engine::Handle<engine::GameObject> objHangarAnimation;
    /// One model per fighter id; entries may be empty.
    std::vector<engine::Handle<HangarFighter>> Fighters;
    /// The mount every pylon gets a copy of.
    engine::Handle<HangarMissile> SampleMissile;
    /// The ground-crew figure.
    engine::Handle<engine::GameObject> Worker;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows fighter `currentFighterID` (the others hide) and points the orbit at its distance.
    void UpdateFighterModels(int currentFighterID);
    /// Waits `delay` seconds, then gives `animator` the trigger "Start".
    void StartPilotAnim(engine::Animator* animator, float delay);

    /// The fighter id on show; -1 before the first UpdateFighterModels.
    int ShownFighter() const { return m_shown; }

private:
    engine::Routine PilotAnim(engine::Handle<engine::Animator> animator, float delay);
    int m_shown = -1;
};

} // namespace flow
