/*
 * Records the rest angles of a fighter's control surfaces and its root rotation, then sets the
 * model up for flight with the spinning propeller shown and the pose markers hidden.
 */
#include "combat/PlayerFighter.h"

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

void PlayerFighter::Awake() {
    InitQuaternion = transform()->localRotation();
    auto rest = [](const std::vector<TransformRef>& parts, std::vector<engine::Vector3>& out) {
        // A missing part still adds a zero entry, so the angles keep the same index as their
        // parts.
        out.clear();
        for (const TransformRef& t : parts)
            out.push_back(t ? t->localEulerAngles() : engine::Vector3());
    };
    rest(Elevators, InitElevatorsLocalRot);
    rest(FlapsL, InitFlapsLLocalRot);
    rest(FlapsR, InitFlapsRLocalRot);
    if (StaticBlade) StaticBlade->gameObject()->SetActive(false);
    if (RotatingBlade) RotatingBlade->gameObject()->SetActive(true);
    // The poses are marker meshes for the model's maker; in flight only the stores show.
    for (const auto* poses : {&TurretPoses, &BombPoses, &MissilePoses})
        for (const TransformRef& t : *poses)
            if (t)
                if (auto* r = t->gameObject()->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
}
