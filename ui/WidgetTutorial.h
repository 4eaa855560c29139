#pragma once
// The tutorial's pictures on the fighting HUD: the hand that shows how to steer
// (it moves the stick knob sideways, then up and down, over and over) and the
// pulsing hints at the lock and the missile button. They run on real time, so
// they keep moving while a message has stopped the game.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"

#include <vector>

class GUITutorialHand : public engine::Component {
public:
    /// The knob the hand pushes, moved within `Reach` of its rest point.
    engine::Handle<engine::ui::Widget> wdgKnob;
    float Reach = 48;
    /// Seconds of one sweep on one axis (there and back).
    float SweepSeconds = 1.6f;
    /// A run without a person at the stick follows the hand (the autopilot's answer): the stick
    /// goes where the knob is, for the frame; the autopilot takes it back at its next physics step.
    static inline bool AutoAnswer = false;

    void Update() override;
    /// The knob's offset at `seconds` of real time: two sweeps on the roll axis, then two on the pitch axis.
    engine::Vector2 KnobOffset(double seconds) const;
};

class GUITutorialPulse : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Widget>> Widgets;
    float MinAlpha = 0.35f;
    float PulsesPerSecond = 1.2f;
    /// While this object is shown, the pulse's widgets are hidden (a hint that stands in for another).
    engine::Handle<engine::GameObject> HiddenWhileShown;

    void Update() override;
};
