/*
 * Picks a random tip at the start, then fades the logo at once and the black backing after
 * FadeStart seconds.
 */
#include "ui/WidgetSplashScreen.h"

#include "core/CommonDB.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"

#include <algorithm>

void WidgetSplashScreen::Start() {
    const auto& tips = CommonDB::TipOfTheDays;
    if (lblTipOfTheDay && !tips.empty())
        lblTipOfTheDay->text = tips[static_cast<size_t>(engine::Random::Menu().Range(0, static_cast<int>(tips.size()) - 1))];
    // Unscaled time keeps the fades running when game time is slowed or paused.
    StartTime = engine::Time::unscaledTime;
}

void WidgetSplashScreen::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    const float fade = FadeSpeed * engine::Time::unscaledDeltaTime;
    if (Logo) Logo->alpha = std::max(0.0f, Logo->alpha - fade);
    if (BlackBack && engine::Time::unscaledTime - StartTime > FadeStart)
        BlackBack->alpha = std::max(0.0f, BlackBack->alpha - fade);
}

void WidgetSplashScreen::SetPercent(float percent) {
    // Kept within 0.01 to 100: 0 becomes 0.01 and 150 becomes 100.
    if (progress) progress->value = std::min(std::max(0.01f, percent), 100.0f);
}
