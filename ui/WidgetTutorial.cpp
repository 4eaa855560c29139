/*
 * Animates the steering knob and the pulsing hints straight from unscaled time. No progress is
 * stored: each frame's offset or alpha follows from the clock alone, and the knob's offset can
 * also be written to the steering input.
 */
#include "ui/WidgetTutorial.h"

#include "combat/InputControls.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Widget.h"

#include <cmath>

// With the default values, 0.4 s is a quarter of sweep 0 and gives (48, 0); 3.6 s is a quarter of
// sweep 2 and gives (0, 48).
engine::Vector2 GUITutorialHand::KnobOffset(double seconds) const {
    if (SweepSeconds <= 0) return {};
    const double sweeps = seconds / SweepSeconds;
    const double phase = sweeps - std::floor(sweeps);
    const float s = Reach * static_cast<float>(std::sin(phase * 6.283185307179586));
    // Sweeps 0 and 1 of every four roll, 2 and 3 pitch.
    const bool roll = static_cast<long long>(std::floor(sweeps)) % 4 < 2;
    return roll ? engine::Vector2(s, 0) : engine::Vector2(0, s);
}

void GUITutorialHand::Update() {
    const engine::Vector2 at = KnobOffset(engine::Time::unscaledTime);
    if (engine::ui::Widget* k = wdgKnob.Get()) k->anchoredPosition = at;
    // Dividing by `Reach` brings the offset into -1..1; knob up means negative pitch.
    if (AutoAnswer && Reach > 0) {
        InputControls::RollAmount = at.x / Reach;
        InputControls::PitchAmount = -at.y / Reach;
    }
}

void GUITutorialPulse::Update() {
    const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(engine::Time::unscaledTime * PulsesPerSecond * 6.283185307179586));
    const engine::GameObject* other = HiddenWhileShown.Get();
    const float a = other && other->activeInHierarchy() ? 0.0f : MinAlpha + (1.0f - MinAlpha) * wave;
    for (const auto& h : Widgets)
        if (engine::ui::Widget* w = h.Get()) w->alpha = a;
}
