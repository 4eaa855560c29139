#pragma once
// The camera that follows another aircraft while the player waits to respawn.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>

class Instrument;

class FreeInspectorCamera : public engine::Component {
public:
    /// Offset from the followed aircraft: x right, y up, z forward.
    engine::Vector3 pos{0, 6, -22};
    engine::Color colAlly{0.4f, 0.8f, 1, 1};
    engine::Color colEnemy{1, 0.35f, 0.3f, 1};
    /// The respawn screen's aircraft label (name, colour); the screen sets it.
    static inline std::function<void(const std::string&, const engine::Color&)> ShowAirForceLabel;

    /// Follows `aircraft` and names its pilot on the respawn screen.
    void SetAirForce(Instrument* aircraft);
    /// The aircraft followed now (empty when none was chosen or it is gone).
    Instrument* Followed() const { return m_followed.Get(); }

    void LateUpdate() override;

private:
    engine::Handle<Instrument> m_followed;
};
