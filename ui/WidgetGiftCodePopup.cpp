/*
 * Leads from the gift code announcement to the configured channel or to the code entry.
 */
#include "ui/WidgetGiftCodePopup.h"

#include "core/CommonDB.h"
#include "engine/Log.h"
#include "engine/ui/Panel.h"
#include "services/AndroidPlugin.h"
#include "ui/GUIManager.h"

void WidgetGiftCodePopup::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
}

void WidgetGiftCodePopup::btnChannel_Clicked() {
    const std::string& channel = CommonDB::GiftChannel;
    // The match is exact, capitals included, and past this test a name other than Telegram can
    // only be Instagram.
    if (channel != "Telegram" && channel != "Instagram") return;
    if (engine::Trace::On("shop")) engine::Trace::Print("shop", "channel " + channel);
    if (!AndroidPlugin::Me) return;
    if (channel == "Telegram") AndroidPlugin::Me->ShowTelegramChannel();
    else AndroidPlugin::Me->ShowInstagramChannel();
}

void WidgetGiftCodePopup::btnRedeem_Clicked() {
    // Closing comes first, so that GoBacK does not act on the code entry opened next.
    GUIManager::GoBacK();
    GUIManager::ShowPopupMessage(POPUP::GiftCode, "");
}

void WidgetGiftCodePopup::btnClose_Clicked() { GUIManager::GoBacK(); }
