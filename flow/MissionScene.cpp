/*
 * Turns a loaded level into a flyable mission scene. It derives the altitude band from the
 * terrain, wires the terrain height lookup, and builds the controls, effects, player, cockpit, far
 * camera and AI templates. The results are handed to the mission manager, which must already exist
 * and later spawns its units from those templates. The view key component then switches cameras,
 * but only during the strike itself.
 */
#include "flow/MissionScene.h"

#include "flow/LevelManager.h"
#include "flow/MissionManager.h"
#include "flow/RangeScene.h"

#include "combat/AIBuilder.h"
#include "combat/Battlefield.h"
#include "combat/InputControls.h"
#include "combat/PlayerBuilder.h"
#include "combat/PlayerCockpit.h"
#include "combat/SupportPosition.h"
#include "content/models/TerrainGen.h"
#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace flow {

using engine::GameObject;
using engine::Vector3;

namespace {

/// The view key cycles cockpit, behind and far while the fight is on.
class MissionViewKey : public engine::Component {
public:
    void Update() override {
        Player* p = Player::Me;
        if (InputControls::CameraButtonPressed && p && p->gameObject()->activeSelf() &&
            GameModeState::Current == GameMODE::Strike)
            Player::SetCamView(Player::NextView(Player::CamView));
    }
};

} // namespace

float BaseAltitude(int level) {
    // Bases stand on a circle of 200 around the centre, up to three slots of 15 to each side.
    float high = content::HasWater(level) ? content::WaterLevel(level) : 0.0f;
    // Samples 64 directions, 5.625 degrees apart, on three rings around the base circle. The
    // highest point found, or the water level, decides; terrain below zero does not lower the
    // result. A highest point of 30 gives 75.
    for (int a = 0; a < 64; ++a) {
        const float angle = static_cast<float>(a) * 6.2831853f / 64.0f;
        for (float r : {150.0f, 200.0f, 250.0f})
            high = std::max(high, content::TerrainHeightAt(level, r * std::cos(angle), r * std::sin(angle)));
    }
    // Ten units of spread below the base and room to pull up.
    return high + 45.0f;
}

void BuildMissionRig(LevelScene& scene, int level) {
    MissionManager* mm = MissionManager::Me;
    if (!mm) return;
    // The tables must be filled before the rig is built, since the number of support slots is read
    // from them; tables already loaded are kept.
    if (CommonDB::Fighters.empty())
        if (auto text = CommonDB::BuiltInText()) CommonDB::LoadInfo(*text);
    LevelManager* lm = scene.manager;
    lm->MinAltitude = BaseAltitude(level);
    // Guarantees a band of at least 80: a minimum of 75 lifts a maximum of 120 to 155.
    lm->MaxAltitude = std::max(lm->MaxAltitude, lm->MinAltitude + 80.0f);
    scene.camera->fieldOfView = 65;
    scene.camera->nearClipPlane = 0.3f;

    BuildFlightControls()->AddComponent<MissionViewKey>();

    engine::Handle<LevelManager> lmh = lm;
    Player::MaxAltitude = lm->MaxAltitude;
    AIAirForce::TerrainSize = lm->TerrainSize;
    // Holds a handle, not a pointer, so the lookup can notice that the level manager is gone and
    // fall back to the terrain generator.
    Battlefield::TerrainY = [lmh, level](float x, float z) {
        return lmh ? lmh->TerrainY(Vector3(x, 0, z)) : content::TerrainHeightAt(level, x, z);
    };

    BuildSpecialEffects();
    Player* player = BuildPlayer();
    player->PlayerCamera = scene.camera;
    player->FastCamRollYAngle = 3;
    player->CockpitPlane =
        BuildCockpitOverlay(scene.camera->gameObject(), player->NormalCockpitFOV, scene.camera->aspect());
    GameObject* far = GameObject::Create("FarCamera");
    far->AddComponent<RangeFarCamera>();
    far->SetActive(false);
    player->FarAnimTrans = far->transform();
    for (int i = 0; i < CommonDB::MaxSupportCount; ++i) {
        auto* slot = GameObject::Create("SupportPosition", player->gameObject())->AddComponent<SupportPosition>();
        // Slot 0 sits 22 to the left and slot 1 22 to the right, both 14 behind the player; slot 2
        // is centred, higher and 30 behind.
        const float side = i == 0 ? -1.0f : i == 1 ? 1.0f : 0.0f;
        slot->transform()->SetLocalPosition(Vector3(side * 22.0f, i == 2 ? 6.0f : 2.0f, i == 2 ? -30.0f : -14.0f));
        player->SupportPositions.emplace_back(slot);
    }

    // Both AI templates are built from the same set of weapon templates, so these have to come
    // first.
    const AIWeaponTemplates weapons = BuildAIWeaponTemplates();
    mm->SampleAIAirForce = BuildAIAirForceTemplate(weapons);
    mm->SampleAIGroundForce = BuildAIGroundForceTemplate(weapons);
    mm->ThePlayer = player;
    Battlefield::LocalPlayer = player;
    ShowLevelPreview = false;
}

} // namespace flow
