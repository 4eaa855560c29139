/*
 * Forwards a few requests from the game flow to the screens held by GUIManager. The setters check
 * both the manager and the screen first, so a call made before the menus exist is simply dropped
 * and not remembered.
 */
#include "ui/FlowScreens.h"

#include "engine/GameObject.h"
#include "ui/GUITop.h"
#include "ui/WidgetLoadScene.h"
#include "ui/WidgetSplashScreen.h"

SECTION FlowScreens::Current() { return GUIManager::CurrentSection; }

void FlowScreens::SetSplashProgress(float value) {
    if (GUIManager::Me && GUIManager::Me->SplashScreen) GUIManager::Me->SplashScreen->SetProgress(value);
}

void FlowScreens::SetLoadProgress(float value) {
    if (GUIManager::Me && GUIManager::Me->LoadMissionScreen) GUIManager::Me->LoadMissionScreen->SetProgress(value);
}

void FlowScreens::ShowTopBar(bool show) {
    if (GUIManager::Me && GUIManager::Me->TopWidget) GUIManager::Me->TopWidget->gameObject()->SetActive(show);
}
