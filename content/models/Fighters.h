#pragma once
// The player's and AI's fighters, one distinct jet (or, for the first, a
// propeller trainer) per fighter number, built from a small table of design
// choices: fuselage, wing plan, tails, intakes, engines and paint. Every model
// carries the parts the flight, camera and weapon code move or look for, as
// named children and in a FighterRig.
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

#include <string>
#include <vector>

namespace content {

/// The parts of one fighter model.
struct FighterRig {
    engine::GameObject* root = nullptr;    ///< "Fighter {n}"
    engine::Transform* model = nullptr;    ///< "FighterModel": the body; control surfaces and stores hang under it
    std::vector<engine::Transform*> elevators, flapsL, flapsR, rudders;
    std::vector<engine::Transform*> turretPoses;  ///< gun muzzles
    std::vector<engine::Transform*> missilePoses; ///< missile pylons (marker meshes)
    std::vector<engine::Transform*> bombPoses;    ///< bomb pylons (marker meshes)
    std::vector<engine::Transform*> sparkPositions;
    engine::Transform* camDefaultPos = nullptr;   ///< third-person camera point
    std::vector<engine::Transform*> camDFCPoses;  ///< right and left dogfight camera points
    engine::Transform* cockpitPos = nullptr;      ///< the pilot's eye
    std::vector<engine::TrailRenderer*> trails;   ///< wing-tip vapour
    engine::GameObject* smoke = nullptr;          ///< damage smoke (hidden)
    engine::GameObject* fire = nullptr;           ///< damage fire (hidden)
    engine::GameObject* engineSpeed = nullptr;    ///< afterburner (hidden)
    std::vector<engine::GameObject*> muzzleFlashes; ///< one per gun (hidden)
    engine::Transform* staticBlade = nullptr;     ///< propeller at rest (propeller models only)
    engine::Transform* rotatingBlade = nullptr;   ///< spinning propeller disc
    engine::MaterialPtr matBlade;                 ///< the disc's material (alpha flickers)
    engine::MaterialPtr matGun;                   ///< barrel material ("_FlashDns" glow)
    engine::TexturePtr texCockpit;                ///< cockpit overlay
    engine::GameObject* landingGear = nullptr;    ///< wheels down (hidden; the hangar shows it)
    float gearHeight = 1.2f;                      ///< height of the model's origin over the ground, wheels down
    engine::Transform* workerPos = nullptr;       ///< where the ground crew stands in the hangar
    float hangarDist = 18.0f;                     ///< hangar camera distance
    float length = 7.0f;
    float span = 6.0f;
};

/// Fighter models this build makes ("Fighter 0" .. "Fighter 9").
int FighterModelCount();
std::string FighterModelName(int uid);
/// Builds fighter `uid` (numbers past the table repeat its designs with new paint) under `parent`.
FighterRig BuildFighter(int uid, engine::GameObject* parent = nullptr);
/// The paint of fighter `uid` (256 x 256, planar from above).
engine::TexturePtr FighterSkin(int uid);

} // namespace content
