#pragma once
// The flight tuning of one aircraft model, placed on the model itself.
#include "engine/Component.h"

class AbstractFighter : public engine::Component {
public:
    /// Cruise speed; the tables set it at spawn.
    float NormalSpeed = 30;
    float Acceleration = 100;
    float BrakeAcc = 100;
    float PitchChangeSpeed = 10;
    float RollChangeSpeed = 10;
};
