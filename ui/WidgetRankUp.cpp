/*
 * Fills two small popups from the downloaded database each time they are shown: the league that
 * matches the player's trophies, and the first story operation. Both do their work in SetData,
 * fade their panel with ShowPercent in Update and go back on OK.
 */
#include "ui/WidgetRankUp.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/screens/ScreenKit.h"

using engine::Arg;
using engine::Format;

void WidgetRankUp::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    if (GameDic::Store.Region == MarketRegion::Iran && ShowInterstitial) ShowInterstitial();
    GameClient* c = MenuLinks::Profile();
    // Without a profile the league is the one for 0 trophies. An index outside the table ends the
    // method before the effect, labels and sound, though the interstitial has already been asked
    // for.
    const int league = CommonDB::TrophyToLeague(c ? c->trophy.Val() : 0);
    if (league < 0 || league >= static_cast<int>(CommonDB::Leagues.size())) return;
    const CommonDB::LeagueData& data = CommonDB::Leagues[static_cast<size_t>(league)];
    if (effect) {
        // Switched off first so that switching on is a real change even when the effect was left
        // active by an earlier showing.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    if (engine::ui::Sprite* s = sprIcon.Get())
        s->spriteName = Format(GameDic::tr(Dic::rank_icon), {Arg(data.Category.Val())});
    if (engine::ui::Label* l = lblPrize.Get()) l->text = Format("{0:N0}", {Arg(data.PrizeMoney.Val())});
    if (engine::ui::Label* l = lblName.Get()) l->text = data.Name;
    if (PlaySound) PlaySound();
}

void WidgetRankUp::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
}

void WidgetRankUp::btnOK_Clicked() {
    GUIManager::GoBacK();
}

void WidgetStoyInfo::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // With no operations loaded the labels keep the text they had.
    if (CommonDB::Operations.empty()) return;
    const CommonDB::OperationData& op = CommonDB::Operations[0];
    if (engine::ui::Label* l = lblName.Get()) l->text = op.Name;
    if (engine::ui::Label* l = lblDescription.Get()) ui::kit::Wrapping(l)->text = op.Description;
}

void WidgetStoyInfo::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
}

void WidgetStoyInfo::btnOK_Clicked() {
    GUIManager::GoBacK();
}
