/*
 * Keeps a running average of the frame rate and writes it to a label while the stored setting is
 * on. The average is updated even when the display is off or has no label, so the text is current
 * as soon as it is shown.
 */
#include "ui/FPSDisplay.h"

#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"

#include <algorithm>

bool FPSDisplay::Enabled() { return engine::Prefs::GetInt(kPrefName, 0) != 0; }

void FPSDisplay::Update() {
    // A frame of 0.02 s moves the average a tenth of the way to 50, so 60 becomes 59; from 0.2 s
    // on it jumps the whole way. A zero step is skipped to avoid dividing by it.
    const float dt = engine::Time::unscaledDeltaTime;
    // The step is capped at the whole difference, so a long frame cannot overshoot below zero.
    if (dt > 0) fps += std::min(dt * 5.0f, 1.0f) * (1.0f / dt - fps);
    if (!lblFPS) return;
    const bool on = Enabled();
    if (lblFPS->gameObject()->activeSelf() != on) lblFPS->gameObject()->SetActive(on);
    if (on) lblFPS->text = LabelText();
}

std::string FPSDisplay::LabelText() const {
    return "FPS : " + std::to_string(engine::RoundToIntHalfEven(fps));
}

std::string FPSDisplay::OverlayText() const { return engine::InvariantText::FormatF(fps, 1); }
