#include "ui/WidgetPause.h"

#include "engine/Time.h"
#include "engine/ui/Panel.h"
#include "ui/GUIManager.h"


void WidgetPause::OnDisable() {
    if (m_stopped) engine::Time::timeScale = 1;
    m_stopped = false;
}

void WidgetPause::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
}

void WidgetPause::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // Each showing stops the game, not the wake of the interface at start. Only an
    // offline mission can stand still: an online match runs on the other clients.
    m_stopped = MenuLinks::Offline();
    if (m_stopped) engine::Time::timeScale = 0;
    if (ResetInput) ResetInput();
}

void WidgetPause::btnResume_Clicked() { GUIManager::GoBacK(); }

void WidgetPause::btnBuyAmmo_Clicked() { GUIManager::ShowPopupMessage(POPUP::Pause_BuyAmmo, ""); }

void WidgetPause::btnSetting_Clicked() { GUIManager::ShowPopupMessage(POPUP::Pause_Setting, ""); }

void WidgetPause::btnExit_Clicked() {
    GUIManager::GoBacK();
    if (ExitToHangar) ExitToHangar();
}
