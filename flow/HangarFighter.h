#pragma once
// One fighter model standing in the hangar, with the markers its stores hang
// from and the place where the ground crew stands beside it.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <vector>

namespace flow {

class HangarMissile;

class HangarFighter : public engine::Component {
public:
    /// How far the hangar camera orbits from this model.
    float Dist = 18;
    /// Propeller at rest and spinning; jets have neither.
    engine::Handle<engine::GameObject> objStaticBalde;
    engine::Handle<engine::GameObject> objRotatingBalde;
    /// Where the ground crew stands for this model.
    engine::Handle<engine::Transform> transWorker;
    /// Marker positions: gun muzzles, bomb and missile pylons.
    std::vector<engine::Handle<engine::Transform>> TurretPoses;
    std::vector<engine::Handle<engine::Transform>> BombPoses;
    std::vector<engine::Handle<engine::Transform>> MissilePoses;
    /// The mounts created at hangar start, one per pylon.
    std::vector<engine::Handle<HangarMissile>> Bombs;
    std::vector<engine::Handle<HangarMissile>> Missiles;

    /// Hides the marker meshes and hangs one copy of `sample` at every bomb and missile pylon.
    void CreateMounts(const HangarMissile& sample);
    /// Shows or hides the model; either way its stores take the profile's bomb
    /// and missile and the ground crew moves to this model's place.
    void MakeActive(bool active);
};

} // namespace flow
