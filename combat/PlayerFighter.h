#pragma once
// One model of the player's fighters: its flight tuning, the parts the flight step
// moves (control surfaces, propeller) and the effects it shows.
#include "combat/AbstractFighter.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

#include <vector>

class PlayerFighter : public AbstractFighter {
public:
    using TransformRef = engine::Handle<engine::Transform>;
    using ObjectRef = engine::Handle<engine::GameObject>;

    /// The model body: carries the evasive roll; the displayed stores hang under it.
    TransformRef FighterModel;
    TransformRef CamDefaultpos;
    std::vector<TransformRef> CamDFCPoses;
    engine::TexturePtr texCockpit;
    std::vector<TransformRef> TurretPoses, BombPoses, MissilePoses;
    /// Displayed stores, one per pylon (made by PlayerFighters at start).
    std::vector<ObjectRef> Bombs, Missiles;
    float MaxElevatorAngle = 10;
    float MaxFlapsAngle = 10;
    std::vector<TransformRef> Elevators, FlapsL, FlapsR;
    std::vector<engine::Handle<engine::TrailRenderer>> Trails;
    float PitchExaggeration = 1;
    float RollExaggeration = 1;
    ObjectRef Smoke, Fire;
    /// Afterburner flame.
    ObjectRef EngineSpeed;
    TransformRef StaticBlade, RotatingBlade;
    /// The spinning disc's material (its alpha flickers with the spin).
    engine::MaterialPtr BladeMaterial;

    /// Rest pose of the model and of its control surfaces, taken at creation.
    engine::Quaternion InitQuaternion;
    std::vector<engine::Vector3> InitElevatorsLocalRot, InitFlapsLLocalRot, InitFlapsRLocalRot;

    void Awake() override;
};
