#pragma once
// The cockpit overlay of the cockpit view: the canopy frame and the top of the
// instrument panel as flat geometry just in front of the camera, so it is drawn
// sharp at whatever resolution the window has, with live dials for the airspeed,
// the altitude and the heading. The middle of the windscreen stays clear.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CockpitOverlay : public engine::Component {
public:
    /// Distance of the overlay in front of the camera (the player's cockpit sway keeps it there).
    static constexpr float kDistance = 0.76f;
    /// Airspeed at the end of the dial's 300-degree sweep, world units per second.
    static constexpr float kFullScaleSpeed = 100;

    engine::Handle<engine::Transform> SpeedNeedle;
    /// One turn per 100 units of altitude and per 1000 units.
    engine::Handle<engine::Transform> AltitudeNeedle;
    engine::Handle<engine::Transform> AltitudeNeedleShort;
    /// The compass card, turned against the heading under a fixed mark.
    engine::Handle<engine::Transform> HeadingCard;

    /// Clockwise needle angle in degrees from the dial's zero at the bottom left.
    static float SpeedAngle(float speed);
    static float AltitudeAngle(float altitude, float unitsPerTurn);
    /// The card's turn for a heading (degrees from north, clockwise).
    static float HeadingCardAngle(float heading);

    /// Sets the dials from the player's fighter.
    void LateUpdate() override;
};

/// The overlay under `cameraObject` ("CockpitPlane", hidden), for a view of vertical field of view
/// `fovDegrees` and the window's aspect.
engine::GameObject* BuildCockpitOverlay(engine::GameObject* cameraObject, float fovDegrees, float aspect);
