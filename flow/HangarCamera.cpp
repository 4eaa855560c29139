/*
 * Moves the hangar camera once per frame to suit the current menu section. Drags add to the angle
 * and height; LateUpdate then limits the height, brings the radius towards the wanted one and
 * either orbits, eases to the fixed fleet view or jumps to the purchase view. Sections the switch
 * does not name leave the camera where it stands.
 */
#include "flow/HangarCamera.h"

#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "ui/GUIManager.h"

namespace flow {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// The height is not limited here; the next LateUpdate with a section other than None clamps it
// before the orbit uses it.
void HangarCamera::Move(float promoAngle, float promoHeight) {
    PromoAngle += promoAngle;
    PromoHeight += promoHeight;
}

void HangarCamera::ChangeState() { StateTime = engine::Time::time; }

Vector3 HangarCamera::OrbitPoint() const {
    const Vector3 target = PromoTarget ? PromoTarget->position() : Vector3::zero;
    return target + Vector3(PromoCamDist * Mathf::Sin(PromoAngle), PromoHeight, PromoCamDist * Mathf::Cos(PromoAngle));
}

// After the frame's Update, so a fighter shown or a drag made this frame is seen at once.
void HangarCamera::LateUpdate() {
    const SECTION section = GUIManager::CurrentSection;
    if (section == SECTION::None) return;
    const float dt = engine::Time::deltaTime;
    PromoHeight = Mathf::Clamp(PromoHeight, PromoMinHeight, PromoMaxHeight);
    // The step is at most 3 * dt and shrinks over the last unit: going from 18 to 24 with dt 0.02
    // it starts at 0.06, while a gap of 0.5 gives 0.03.
    PromoCamDist += Mathf::Clamp(PromoCamInitDist - PromoCamDist, -1.0f, 1.0f) * dt * 3.0f;
    engine::Camera* cam = Cam.Get();
    if (!cam) return;
    switch (section) {
    case SECTION::Home:
    case SECTION::FreeHangarCam: Orbit(dt); break;
    case SECTION::BuyFighter:
        if (BuyAnimationCamera)
            cam->transform()->SetPositionAndRotation(BuyAnimationCamera->position(), BuyAnimationCamera->rotation());
        break;
    case SECTION::Ammo:
    case SECTION::Equipments:
    case SECTION::AirPlanes:
    case SECTION::Upgrade:
        if (TranAirPlaneCam) EaseTowards(TranAirPlaneCam->position(), TranAirPlaneCam->rotation(), dt);
        break;
    default: break;
    }
}

// Needs a live Cam, which LateUpdate checks first. The marker takes the exact orbit pose at once,
// while the camera only eases after it.
void HangarCamera::Orbit(float dt) {
    engine::Camera* cam = Cam.Get();
    cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, PromoFOV, dt * 1.5f);
    PromoAngle += StaticSpeed * dt;
    const Vector3 orbit = OrbitPoint();
    const Vector3 target = PromoTarget ? PromoTarget->position() : Vector3::zero;
    const Quaternion look = Quaternion::LookRotation(target - orbit);
    if (PromoTransform) PromoTransform->SetPositionAndRotation(orbit, look);
    EaseTowards(orbit, look, dt);
}

void HangarCamera::EaseTowards(const Vector3& position, const Quaternion& rotation, float dt) {
    engine::Transform* t = Cam->transform();
    t->SetPosition(Vector3::Lerp(t->position(), position, Mathf::Clamp01(dt * 4.0f)));
    t->SetRotation(Quaternion::Slerp(t->rotation(), rotation, dt * 4.0f));
}

} // namespace flow
