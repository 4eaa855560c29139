/*
 * Drives each sprite's alpha and scale from one curve value, so a sparkle grows as it brightens,
 * and turns the whole object by frame time. Menu time is unscaled, so a changed game speed does
 * not affect it.
 */
#include "ui/GUIGoldShine.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Sprite.h"

void GUIGoldShine::Update() {
    const float now = static_cast<float>(engine::Time::unscaledTime);
    for (Shine& shine : Shines) {
        if (!shine.sprite) continue;
        const auto& keys = shine.curve.keys();
        // A curve without a positive length cannot be repeated and is evaluated at the plain time.
        const float length = keys.empty() ? 0.0f : keys.back().time;
        const float v = shine.curve.Evaluate(length > 0 ? engine::Mathf::Repeat(now, length) : now);
        shine.sprite->alpha = v;
        shine.sprite->transform()->SetLocalScale(engine::Vector3(v, v, v));
    }
    transform()->Rotate(engine::Vector3(0, 0, TurnSpeed * engine::Time::unscaledDeltaTime));
}
