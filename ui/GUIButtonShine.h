#pragma once
// The shine that sweeps across a button: it moves along its x axis to
// Amount x Curve(time x Speed) and keeps its initial height.
#include "engine/Component.h"
#include "engine/math/AnimationCurve.h"

class GUIButtonShine : public engine::Component {
public:
    float Amount = 200.0f;
    float Speed = 0.5f;
    /// A sweep, then a rest before the next.
    engine::AnimationCurve Curve{{0.0f, -1.0f}, {0.6f, 1.0f}, {2.0f, 1.0f}};

    void Start() override;
    void Update() override;

private:
    float m_height = 0;
    float m_depth = 0;
};
