#pragma once
// Keeps a widget over a point of the 3D world (target markers, prize icons):
// each late step the point is projected to the screen and the widget anchored
// at those screen fractions; behind the camera it moves off screen.
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/math/Vector3.h"

#include <functional>

namespace engine::ui {

class WorldAnchor : public Component {
public:
    /// World point to screen pixels (x, y from the bottom left) and depth (z > 0 in front).
    using Projector = std::function<Vector3(const Vector3& world)>;
    /// The projection the renderer's camera provides when a widget sets none.
    static inline Projector defaultProjector;

    Projector projector;
    /// Followed when set; otherwise `worldPoint` is used.
    Handle<Transform> target;
    Vector3 worldPoint;
    /// Added to the world position before projecting (a marker above a unit).
    Vector3 worldOffset;

    /// The last projected point and whether it was in front of the camera.
    Vector3 lastProjected() const { return m_last; }
    bool inFront() const { return m_inFront; }

    /// Projects now and anchors the widget (also done every LateUpdate).
    void Apply();
    void LateUpdate() override { Apply(); }

private:
    Vector3 m_last;
    bool m_inFront = false;
};

} // namespace engine::ui
