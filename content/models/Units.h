#pragma once
// Missiles and bombs (a detailed model for the pylon and a light one for flight),
// the ground units (anti-aircraft gun, missile truck, tank, patrol boat and
// destroyer), the hangar room and the ground-crew figure.
#include "engine/GameObject.h"
#include "engine/render/Animator.h"

#include <string>
#include <vector>

namespace content {

/// Rows of the ammunition table that have models: 5..9 bombs, 10..14 missiles.
bool AmmoHasModel(int row);
bool AmmoIsBomb(int row);
/// The model of ammunition row `row`: `near` is the detailed one shown on pylons.
engine::GameObject* BuildAmmoModel(int row, bool near, engine::GameObject* parent = nullptr);

struct GroundUnitRig {
    engine::GameObject* root = nullptr;
    engine::GameObject* skin = nullptr;        ///< the model
    engine::Transform* turret = nullptr;       ///< turns to aim (about y)
    engine::Transform* barrel = nullptr;       ///< elevates (about x)
    std::vector<engine::Transform*> muzzles;
    engine::GameObject* effHalfLife = nullptr; ///< smoke below 65 % health (hidden)
    engine::GameObject* effMoreLife = nullptr; ///< fire below 35 % (hidden)
    engine::GameObject* effDeadLife = nullptr; ///< burning wreck (hidden)
    engine::GameObject* waterLine = nullptr;   ///< ships' bow wave
    engine::Animator* animator = nullptr;      ///< trigger "Death"
    std::vector<engine::GameObject*> muzzleFlashes; ///< one per gun barrel (hidden)
    float radius = 3.0f;                       ///< rough size of the unit
    engine::Vector3 volumeCenter{0, 1, 0};     ///< the trigger volume: a box in the root's space
    engine::Vector3 volumeSize{4, 2, 4};
    engine::Vector3 gunPoint{0, 1.5f, 0};      ///< the turret's pivot, where the aim is taken from
    bool isShip = false;
};

int GroundUnitModelCount();
std::string GroundUnitName(int kind);
GroundUnitRig BuildGroundUnit(int kind, engine::GameObject* parent = nullptr);

struct HangarRoom {
    engine::GameObject* root = nullptr;
    engine::Transform* fighterSpot = nullptr; ///< where the shown fighter stands (wheels on the floor)
    engine::Transform* cameraHome = nullptr;  ///< fixed viewpoint of the fleet screens
    engine::Transform* promoTarget = nullptr; ///< the point the orbit looks at
    engine::Transform* buyCamera = nullptr;   ///< purchase viewpoint
    engine::Transform* specialPrize = nullptr;
};

/// The hangar: floor, walls, arched roof, lamps, the open door and the clutter of a working hangar.
HangarRoom BuildHangar(engine::GameObject* parent = nullptr);
/// A ground-crew figure with an animator: "Idle", and "Signal" on the trigger "Start".
engine::GameObject* BuildGroundCrew(engine::GameObject* parent = nullptr);

} // namespace content
