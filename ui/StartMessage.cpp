/*
 * Picks the Android dialog for a start message and fills in its texts from GameDic.
 */
#include "ui/StartMessage.h"

#include "core/GameClient.h"
#include "core/GameDic.h"
#include "services/AndroidPlugin.h"

#include <string>


// Without a bridge nothing is shown. The two upgrade cases use the same title and content and
// differ only in the bridge method called.
void StartMessage::Show(START_MSG message) {
    AndroidPlugin* bridge = AndroidPlugin::Me;
    if (!bridge) return;
    switch (message) {
    case START_MSG::ForceUpgrade:
        bridge->ShowForceUpgradeMessage(GameDic::tr(Dic::app_upgrade_title), GameDic::tr(Dic::app_upgrade_content));
        break;
    case START_MSG::OptionalUpgrade:
        bridge->ShowOptionalUpgradeMessage(GameDic::tr(Dic::app_upgrade_title), GameDic::tr(Dic::app_upgrade_content));
        break;
    case START_MSG::Locked: bridge->ShowExitMessage(GameClient::MainId(), GameDic::tr(Dic::account_locked)); break;
    }
}
