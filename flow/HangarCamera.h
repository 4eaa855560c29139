#pragma once
// The hangar's camera: it orbits the shown fighter slowly on the home screen and
// in the free camera, looks at it from a fixed viewpoint on the fleet screens,
// and takes the purchase viewpoint while a new fighter is celebrated.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {
class Camera;
}

namespace flow {

class HangarCamera : public engine::Component {
public:
    /// The point the orbit looks at.
    engine::Handle<engine::Transform> PromoTarget;
    /// A marker kept on the orbit point, looking at the target.
    engine::Handle<engine::Transform> PromoTransform;
    /// The fixed viewpoint of the fleet screens.
    engine::Handle<engine::Transform> TranAirPlaneCam;
    /// The purchase viewpoint.
    engine::Handle<engine::Transform> BuyAnimationCamera;
    /// Orbit angle, radians.
    float PromoAngle = 0;
    /// Height of the orbit above the target.
    float PromoHeight = 10;
    float PromoMinHeight = 10;
    float PromoMaxHeight = 20;
    /// The wanted orbit radius (the shown fighter's distance).
    float PromoCamInitDist = 18;
    /// The current orbit radius; it follows PromoCamInitDist at up to 3 units a second.
    float PromoCamDist = 18;
    /// Automatic orbit speed, radians per second.
    float StaticSpeed = 0.002f;
    float PromoFOV = 50;
    /// The camera this moves.
    engine::Handle<engine::Camera> Cam;
    /// The game time of the last ChangeState.
    double StateTime = 0;

    void LateUpdate() override;

    /// A drag of the hangar's touch area: the orbit turns and rises by these.
    void Move(float promoAngle, float promoHeight);
    /// Records the current time (for scene animations).
    void ChangeState();
    /// The orbit point for the current angle, height and radius.
    engine::Vector3 OrbitPoint() const;

private:
    void Orbit(float dt);
    void EaseTowards(const engine::Vector3& position, const engine::Quaternion& rotation, float dt);
};

} // namespace flow
