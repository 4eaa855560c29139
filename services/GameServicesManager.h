#pragma once
// The platform's game-services sign-in. The first scene waits for AuthFinished
// (or a time-out) before it loads the main scene.
#include "engine/Component.h"

class GameServicesManager : public engine::Component {
public:
    static inline bool AuthFinished = false;
    // The desktop has no sign-in of its own: it is finished as soon as it starts.
    void Awake() override { AuthFinished = true; }
};
