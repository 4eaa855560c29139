#pragma once
// The models of all the player's fighters, of which one is shown, and the evasive
// roll that shakes off homing missiles.
#include "combat/PlayerFighter.h"

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/math/AnimationCurve.h"

#include <functional>
#include <vector>

/// A store shown on a pylon: one model per ammunition row, the slot's one active.
class PlayerStoreDisplay : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> Models;
    /// Shows the model of `ammoRow`; a negative or model-less row shows none.
    void Show(int ammoRow);
    /// Hides the store now and shows it again after `seconds` of game time (a re-arm).
    void Hide(float seconds);
    void Update() override;

private:
    int m_row = -1;
    double m_showAt = -1;
};

class PlayerFighters : public engine::Component {
public:
    static inline PlayerFighters* Me = nullptr;
    /// The mission's manoeuvre energy (1 when full); unset outside a mission, which counts as full.
    static inline std::function<float()> GetEnergy;
    static inline std::function<void(float)> SetEnergy;
    /// Runs as the evasive roll starts: the lock lets go of its target.
    static inline std::function<void()> OnEvadeStarted;

    /// Seconds of the evasive roll.
    float EvadeTime = 1.2f;
    /// Roll over the normalised time of the evasive roll, 0 to 1.
    engine::AnimationCurve curvEvade = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// Indexed by fighter UID; entries may be empty.
    std::vector<engine::Handle<PlayerFighter>> Fighters;
    engine::Handle<PlayerStoreDisplay> SampleMissile;
    int Index = 1;
    engine::Handle<PlayerFighter> MyFighter;
    /// 0, or the side (-1 left, +1 right) of the running evasive roll.
    int Evading = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Shows model `index` (hiding the rest) with the slots' stores on its pylons.
    void SetFighterIndex(int index);
    /// The evasive roll to side `lr` (-1 or +1), when the manoeuvre energy is full.
    /// Returns whether it started.
    bool ManouverRoll(int lr);

private:
    engine::Routine Evade(int lr);
    engine::RoutineId m_evade = 0;
};
