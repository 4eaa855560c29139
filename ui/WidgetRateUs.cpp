/*
 * Fades the rating request with the popup; either button records its own analytics tag and then
 * goes back, whether or not a store could be opened.
 */
#include "ui/WidgetRateUs.h"

#include "core/CommonDB.h"
#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/GUIManager.h"

void WidgetRateUs::Update() {
    MenuWidget::Update();
    if (engine::ui::Panel* m = contMain.Get()) m->alpha = ShowPercent;
}

void WidgetRateUs::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (engine::ui::Label* l = lblText.Get())
        l->text = engine::Format(GameDic::tr(Dic::like_this_game), {engine::Arg(CommonDB::GameName)});
}

void WidgetRateUs::btnRate_Clicked() {
    VeltraAnalytics::SetTag("rate_us", 1);
    // Calling an empty std::function would throw, so without a connected store the press is just
    // logged and the popup still closes.
    if (OpenRating) OpenRating();
    else engine::Log::Info("No store to rate the game in");
    GUIManager::GoBacK();
}

void WidgetRateUs::btnLater_Clicked() {
    VeltraAnalytics::SetTag("rate_us_delay", 30);
    GUIManager::GoBacK();
}
