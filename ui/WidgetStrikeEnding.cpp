/*
 * Copies ShowPercent into the panel's alpha after the base update has run.
 */
#include "ui/WidgetStrikeEnding.h"

#include "engine/ui/Panel.h"

void WidgetStrikeEnding::Update() {
    MenuWidget::Update();
    if (auto* panel = contMain.Get()) panel->alpha = ShowPercent;
}
