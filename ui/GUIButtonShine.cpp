/*
 * Moves the object along x by a repeating curve. Start stores the resting y and z, which Update
 * writes back every frame, so moving the object vertically later has no effect.
 */
#include "ui/GUIButtonShine.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"

void GUIButtonShine::Start() {
    m_height = transform()->localPosition().y;
    m_depth = transform()->localPosition().z;
}

void GUIButtonShine::Update() {
    // The curve repeats: menu time keeps growing, the sweep comes round again.
    const auto& keys = Curve.keys();
    const float length = keys.empty() ? 1.0f : keys.back().time;
    // With the default values a round of 2 curve seconds lasts 4 real seconds: 1.2 to cross from
    // -200 to 200, then a rest.
    float t = static_cast<float>(engine::Time::unscaledTime) * Speed;
    if (length > 0) t = engine::Mathf::Repeat(t, length);
    transform()->SetLocalPosition(engine::Vector3(Amount * Curve.Evaluate(t), m_height, m_depth));
}
