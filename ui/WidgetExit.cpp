#include "ui/WidgetExit.h"

#include "engine/Loop.h"
#include "engine/Routine.h"
#include "engine/ui/Panel.h"
#include "ui/GUIManager.h"

namespace {
engine::Routine QuitAfter(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    engine::Loop::Quit();
}
} // namespace

void WidgetExit::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
}

void WidgetExit::btnExit_Clicked() {
    // The navigator runs the wait: it lives on while this popup closes.
    engine::Component* owner = GUIManager::Me ? static_cast<engine::Component*>(GUIManager::Me) : this;
    owner->StartCoroutine(QuitAfter(QuitDelay));
}

void WidgetExit::btnStay_Clicked() { GUIManager::GoBacK(); }
