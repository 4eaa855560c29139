#include "ui/StartMessage.h"

#include "core/GameClient.h"
#include "services/AndroidPlugin.h"

#include <string>

#if __has_include("core/GameDic.h")
#include "core/GameDic.h"
#define MENU_TR(key) GameDic::tr(Dic::key)
#else
// Without a dictionary a lookup shows its key between percent signs.
#define MENU_TR(key) std::string("%" #key "%")
#endif

void StartMessage::Show(START_MSG message) {
    AndroidPlugin* bridge = AndroidPlugin::Me;
    if (!bridge) return;
    switch (message) {
    case START_MSG::ForceUpgrade:
        bridge->ShowForceUpgradeMessage(MENU_TR(app_upgrade_title), MENU_TR(app_upgrade_content));
        break;
    case START_MSG::OptionalUpgrade:
        bridge->ShowOptionalUpgradeMessage(MENU_TR(app_upgrade_title), MENU_TR(app_upgrade_content));
        break;
    case START_MSG::Locked: bridge->ShowExitMessage(GameClient::MainId(), MENU_TR(account_locked)); break;
    }
}
