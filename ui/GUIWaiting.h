#pragma once
// The busy spinner: while it is active it turns by RotAmount about the view
// axis every IntervalTime, starting again each time it is switched on.
#include "engine/Component.h"
#include "engine/Routine.h"

class GUIWaiting : public engine::Component {
public:
    float RotAmount = 45.0f;
    float IntervalTime = 0.5f;

    void OnEnable() override;

private:
    engine::Routine Turn();
};
