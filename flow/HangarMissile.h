#pragma once
// One mounted store: a bomb or missile pylon that shows the model of the
// ammunition assigned to it. The hangar's fighters carry them, and so does the
// player's fighter in a mission, which hides one while its weapon reloads.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace flow {

class HangarMissile : public engine::Component {
public:
    /// The ammunition index shown; -1: none.
    int UID = -1;
    /// One model per ammunition index; rows without a model stay empty.
    std::vector<engine::Handle<engine::GameObject>> Missiles;

    /// Remembers `uid` and shows only its model (none for a negative uid).
    void ShowMissile(int uid);
    /// Hides every model and shows the remembered one again after `reloadDur` seconds.
    void Hide(float reloadDur);

    /// The ammunition index whose model is on show: -1 none, -2 more than one.
    int ShownModel() const;

private:
    void HideAll();
    engine::Routine ShowAgainAfter(float seconds);
    engine::RoutineId m_showAgain = 0;
};

} // namespace flow
