/*
 * Assembles the menu hangar from the generated room: a model for each fighter id, the sample
 * mount, the purchase animation and the camera, all wired into a HangarManager. The fighters share
 * one spot under an unscaled stand, and only the chosen one is active. The mounts are not hung
 * here; the manager's Start does that from the sample and then shows the fighter, so its fields
 * have to be filled before Start runs.
 */
#include "flow/HangarScene.h"

#include "flow/HangarCamera.h"
#include "flow/HangarFighter.h"
#include "flow/HangarManager.h"
#include "flow/HangarMissile.h"
#include "flow/Levels.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "content/models/Effects.h"
#include "content/models/Fighters.h"
#include "content/models/Library.h"
#include "content/models/Units.h"
#include "ui/GUIManager.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace flow {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The orbit rises 10 to 20 units over the fighter and reaches 20 units out: the
// generated room is too low and too short for it, so it is built larger. The
// fighters and the crew stand outside the scaled root and keep their size.
constexpr float kRoomScale = 1.5f;
// Ammunition rows the mounts can show; the table may hold more rows than models.
constexpr int kMinAmmoRows = 15;
// A front three-quarter view of the fighter (it stands turned 150 degrees).
constexpr float kHomeAngle = 2.2f;

// Scaling the root would carry its markers along, taking one 10 units from the root to 15. Their
// world poses are therefore saved first and put back afterwards. The special-prize point is not
// among them and moves with the room.
void ScaleRoom(const content::HangarRoom& room) {
    std::vector<std::pair<Transform*, std::pair<Vector3, Quaternion>>> keep;
    for (Transform* t : {room.fighterSpot, room.cameraHome, room.promoTarget, room.buyCamera})
        if (t) keep.push_back({t, {t->position(), t->rotation()}});
    room.root->transform()->SetLocalScale(Vector3(kRoomScale, kRoomScale, kRoomScale));
    for (auto& [t, pose] : keep) t->SetPositionAndRotation(pose.first, pose.second);
}

HangarFighter* StandFighter(const content::FighterRig& rig, const content::HangarRoom& room, GameObject* stand) {
    GameObject* root = rig.root;
    // The fighter made by BuildHangarRoom still hangs under the scaled room. Passing false keeps
    // its local scale, whereas keeping the world scale would leave it 1.5 times too large.
    if (root->transform()->parent() != stand->transform()) root->transform()->SetParent(stand->transform(), false);
    rig.landingGear->SetActive(true);
    // World coordinates are used because the spot belongs to the scaled room and the fighter to
    // the stand.
    root->transform()->SetPositionAndRotation(room.fighterSpot->position() + Vector3(0, rig.gearHeight, 0),
                                              room.fighterSpot->rotation());
    // The crew stands on the floor, not at the height of the fighter's origin.
    if (rig.workerPos) rig.workerPos->SetLocalPosition(rig.workerPos->localPosition() - Vector3(0, rig.gearHeight, 0));
    auto* f = root->AddComponent<HangarFighter>();
    f->Dist = rig.hangarDist;
    if (rig.staticBlade) f->objStaticBalde = rig.staticBlade->gameObject();
    if (rig.rotatingBlade) f->objRotatingBalde = rig.rotatingBlade->gameObject();
    f->transWorker = rig.workerPos;
    for (Transform* t : rig.turretPoses) f->TurretPoses.emplace_back(t);
    for (Transform* t : rig.bombPoses) f->BombPoses.emplace_back(t);
    for (Transform* t : rig.missilePoses) f->MissilePoses.emplace_back(t);
    return f;
}

HangarMissile* BuildSampleMissile(GameObject* parent) {
    GameObject* go = GameObject::Create("SampleMissile", parent);
    auto* mount = go->AddComponent<HangarMissile>();
    // The list index is the ammunition row itself, which lets ShowMissile use the id directly. A
    // table of 20 rows gives 20 slots, a shorter or empty one still 15; rows without a model keep
    // an empty slot.
    const int rows = std::max(kMinAmmoRows, static_cast<int>(CommonDB::Ammos.size()));
    mount->Missiles.resize(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        if (!content::AmmoHasModel(row)) continue;
        GameObject* model = content::BuildAmmoModel(row, true, go);
        // Every model starts hidden, so a copied mount shows nothing until ShowMissile picks one.
        model->SetActive(false);
        mount->Missiles[static_cast<size_t>(row)] = model;
    }
    return mount;
}

/// Flares over the new fighter and a warm light on it.
GameObject* BuildPurchaseAnimation(GameObject* parent, const Vector3& spot) {
    GameObject* anim = GameObject::Create("HangarAnimation", parent);
    anim->transform()->SetPosition(spot);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* fx = content::BuildEffect(content::EffectKind::Flare, anim);
        fx->transform()->SetLocalPosition(Vector3(side * 5.0f, 7.0f, 0));
    }
    GameObject* lamp = engine::GameObject::Create("Celebration Light", anim);
    lamp->transform()->SetLocalPosition(Vector3(0, 8.0f, 0));
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = engine::Color(1.0f, 0.85f, 0.55f, 1);
    light->intensity = 1.5f;
    light->range = 20.0f;
    // Stays hidden until HangarManager::Update sees the BuyFighter section.
    anim->SetActive(false);
    return anim;
}

} // namespace

HangarManager* BuildHangarScene() {
    engine::World::Batch batch;
    // Without a loaded fighter table the number of available models decides.
    const int count = CommonDB::Fighters.empty() ? content::FighterModelCount() : static_cast<int>(CommonDB::Fighters.size());
    // Fighter 0 stands in when there is no profile or its id is out of range, so count has to be
    // at least 1.
    int shown = 0;
    if (const GameClient* profile = MenuLinks::Profile()) {
        const int id = profile->fighter_id.Val();
        if (id >= 0 && id < count) shown = id;
    }
    HangarScene room = BuildHangarRoom(shown);
    GameObject* stand = GameObject::Create("Hangar Fighters");
    // Moved out before ScaleRoom, with its world pose kept; left under the room, the crew would
    // grow with it.
    room.worker->transform()->SetParent(stand->transform(), true);
    ScaleRoom(room.room);

    auto* manager = GameObject::Create("HangarManager")->AddComponent<HangarManager>();
    manager->Fighters.resize(static_cast<size_t>(count));
    for (int uid = 0; uid < count; ++uid) {
        // The room already holds the shown fighter, so that rig is reused; building it again would
        // leave two on the spot.
        content::FighterRig rig = uid == shown ? room.fighter : content::BuildFighter(uid, stand);
        HangarFighter* f = StandFighter(rig, room.room, stand);
        f->gameObject()->SetActive(uid == shown);
        manager->Fighters[static_cast<size_t>(uid)] = f;
    }
    const float dist = manager->Fighters[static_cast<size_t>(shown)]->Dist;
    manager->SampleMissile = BuildSampleMissile(stand);
    manager->Worker = room.worker;
    manager->TransSpecialPrize = room.room.specialPrize;
    manager->objHangarAnimation = BuildPurchaseAnimation(stand, room.room.fighterSpot->position());

    engine::Camera* cam = room.camera;
    auto* hc = cam->gameObject()->AddComponent<HangarCamera>();
    hc->Cam = cam;
    hc->PromoTarget = room.room.promoTarget;
    hc->PromoTransform = GameObject::Create("PromoTransform", stand)->transform();
    hc->TranAirPlaneCam = room.room.cameraHome;
    hc->BuyAnimationCamera = room.room.buyCamera;
    // Angle, height and radius have to be set before OrbitPoint is read below. With a distance of
    // 18 the camera starts about (14.6, 10, -10.6) from the target. Both radii are equal, so the
    // view does not zoom on arrival.
    hc->PromoAngle = kHomeAngle;
    hc->PromoHeight = hc->PromoMinHeight;
    hc->PromoCamInitDist = hc->PromoCamDist = dist;
    cam->fieldOfView = hc->PromoFOV;
    // The first frame already shows the home screen's view.
    cam->transform()->SetPosition(hc->OrbitPoint());
    cam->transform()->LookAt(room.room.promoTarget->position());
    // The marker gets the same pose as the camera, as it would from the first orbit step.
    hc->PromoTransform->SetPositionAndRotation(cam->transform()->position(), cam->transform()->rotation());
    manager->HangCamera = hc;
    return manager;
}

void RegisterHangarScene() {
    engine::SceneManager::Register("Hangar", [] { BuildHangarScene(); });
}

} // namespace flow
