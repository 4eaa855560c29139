/*
 * Equips one hangar model with its stores and switches it on or off. CreateMounts has to run
 * before a MakeActive that should show stores, because MakeActive only passes ammunition ids to
 * mounts that already exist. The ids are read from the profile at each call, slot_1 for bombs and
 * slot_2 for missiles.
 */
#include "flow/HangarFighter.h"

#include "flow/HangarManager.h"
#include "flow/HangarMissile.h"

#include "core/GameClient.h"
#include "engine/render/MeshRenderer.h"
#include "ui/GUIManager.h"

namespace flow {

namespace {

void HideMarkerMesh(engine::Transform* marker) {
    if (!marker) return;
    if (auto* r = marker->gameObject()->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
}

// Empty poses and failed copies are skipped, so the result can be shorter than `poses` and the two
// need not share indexes.
std::vector<engine::Handle<HangarMissile>> MountAt(const std::vector<engine::Handle<engine::Transform>>& poses,
                                                   const HangarMissile& sample, engine::GameObject* fighter) {
    std::vector<engine::Handle<HangarMissile>> mounts;
    for (const auto& pose : poses) {
        engine::Transform* marker = pose.Get();
        if (!marker) continue;
        HangarMissile* mount = engine::Instantiate(&sample, fighter);
        if (!mount) continue;
        mount->transform()->SetPositionAndRotation(marker->position(), marker->rotation());
        // HangarManager::Start switches the sample off before it is copied, so each copy is
        // switched on explicitly.
        mount->gameObject()->SetActive(true);
        mounts.emplace_back(mount);
    }
    return mounts;
}

} // namespace

void HangarFighter::CreateMounts(const HangarMissile& sample) {
    for (auto* poses : {&TurretPoses, &BombPoses, &MissilePoses})
        for (const auto& p : *poses) HideMarkerMesh(p.Get());
    Bombs = MountAt(BombPoses, sample, gameObject());
    Missiles = MountAt(MissilePoses, sample, gameObject());
}

void HangarFighter::MakeActive(bool active) {
    if (active) {
        if (objStaticBalde) objStaticBalde->SetActive(true);
        if (objRotatingBalde) objRotatingBalde->SetActive(false);
    }
    if (gameObject()->activeSelf() != active) gameObject()->SetActive(active);
    const GameClient* profile = MenuLinks::Profile();
    // Without a profile the mounts get -1 and show no model.
    const int bomb = profile ? profile->slot_1.Val() : -1;
    const int missile = profile ? profile->slot_2.Val() : -1;
    for (auto& m : Bombs)
        if (m) m->ShowMissile(bomb);
    for (auto& m : Missiles)
        if (m) m->ShowMissile(missile);
    // This runs for a model being hidden too, so the fighter on show has to be activated last or
    // the crew ends up at another model's place.
    engine::Transform* place = transWorker.Get();
    engine::GameObject* worker = HangarManager::Me ? HangarManager::Me->Worker.Get() : nullptr;
    if (place && worker) worker->transform()->SetPositionAndRotation(place->position(), place->rotation());
}

} // namespace flow
