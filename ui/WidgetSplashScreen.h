#pragma once
// The first section: the studio logo fades away, then the black backdrop,
// over a tip of the day and the start-up bar that the game manager fills.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetSplashScreen : public MenuWidget {
public:
    engine::Handle<engine::ui::ProgressBar> progress;
    engine::Handle<engine::ui::Label> lblTipOfTheDay;
    engine::Handle<engine::ui::Panel> BlackBack;
    engine::Handle<engine::ui::Panel> Logo;
    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    /// Seconds after the start at which the backdrop begins to fade.
    float FadeStart = 2.0f;
    /// Alpha lost per second by the logo, and by the backdrop once it fades.
    float FadeSpeed = 0.5f;
    /// The unscaled time the screen started; far in the future until then.
    double StartTime = 1000;

    void Start() override;
    void Update() override;

    /// The start-up bar: clamped to 0.01..100 (values above 1 show full).
    void SetPercent(float percent);
    void SetProgress(float percent) { SetPercent(percent); }
};
