#pragma once
// The sparkle over gold: each of its sprites takes scale and alpha from its
// own curve at the current time, and the whole turns at 90 degrees a second.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <vector>

class GUIGoldShine : public engine::Component {
public:
    struct Shine {
        engine::Handle<engine::ui::Sprite> sprite;
        /// Played over and over, from its first key to its last.
        engine::AnimationCurve curve;
    };
    std::vector<Shine> Shines;
    float TurnSpeed = 90.0f;

    void Update() override;
};
