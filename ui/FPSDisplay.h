#pragma once
// A smoothed frame rate in a corner of the screen, for testers. Off unless the
// stored setting "ShowFPS" is 1.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>

class FPSDisplay : public engine::Component {
public:
    static constexpr const char* kPrefName = "ShowFPS";

    engine::Handle<engine::ui::Label> lblFPS;
    /// Starts at 60 and follows the unscaled frame rate.
    float fps = 60.0f;

    void Update() override;

    /// Whether the stored setting turns the display on.
    static bool Enabled();
    /// "FPS : 60".
    std::string LabelText() const;
    /// "60.0", what the overlay draws.
    std::string OverlayText() const;
};
