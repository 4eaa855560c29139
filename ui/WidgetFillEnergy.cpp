/*
 * Offers an energy refill for gold or for a rewarded video. SetData takes the price from the
 * popup's data, and UpdateGUIInfo draws it beside the current energy, again whenever
 * UpdateOnSecond is set. Both buttons close the popup before they open anything else, so that
 * GoBacK acts on this popup and not on what follows it.
 */
#include "ui/WidgetFillEnergy.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "engine/InvariantText.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "net/PacketManager.h"
#include "services/VideoADManager.h"
#include "ui/GUIManager.h"
#include "ui/GameColors.h"

#include <algorithm>

using engine::Arg;
using engine::Format;

void WidgetFillEnergy::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    const auto price = engine::InvariantText::ParseInt(DataField(0));
    // Data without a readable number falls back to the standard cost from CommonDB.
    Price = price ? *price : CommonDB::FillEnergyCost;
    UpdateGUIInfo();
}

void WidgetFillEnergy::UpdateGUIInfo() {
    GameClient* client = MenuLinks::Profile();
    const int gold = client ? client->gold.Val() : 0;
    if (lblPrice) {
        lblPrice->text = Format("{0:N0}", {Arg(Price)});
        // These colours serve only while no GameColors object exists.
        engine::Color enough{1.0f, 0.85f, 0.2f, 1.0f}, notEnough{0.9f, 0.2f, 0.15f, 1.0f};
        if (GameColors::Me) {
            enough = GameColors::Me->EnoughGold;
            notEnough = GameColors::Me->NotEnoughGold;
        }
        // Gold equal to the price counts as enough; without a profile gold is taken as 0.
        lblPrice->color = gold < Price ? notEnough : enough;
    }
    if (!client) return;
    const int capacity = CommonDB::EnergyCapacity(client->xp.Val());
    // Capped at the capacity: a computed 14 with room for 10 shows "10 / 10" and a full bar.
    const int amount = std::min(capacity, CommonDB::EnergyCurrentAmount(client->energy_time.Val(), MenuLinks::Now()));
    if (lblEnergy) lblEnergy->text = Format("{0} / {1}", {Arg(amount), Arg(capacity)});
    // The cast keeps the fraction, so 3 of 10 gives 0.3 and not 0; a capacity of 0 gives an empty
    // bar instead of a division by zero.
    if (barEnergy) barEnergy->value = capacity > 0 ? static_cast<float>(amount) / capacity : 0.0f;
}

void WidgetFillEnergy::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    if (UpdateOnSecond) UpdateGUIInfo();
}

void WidgetFillEnergy::btnChargeAll_Clicked() {
    GameClient* client = MenuLinks::Profile();
    if (!client) return;
    if (Price > client->gold.Val()) {
        GUIManager::GoBacK();
        GUIManager::ShowToast(GameDic::tr(Dic::not_enough_gold));
        GUIManager::ShowPopupMessage(POPUP::Shop, "Gold");
    } else {
        client->gold = client->gold.Val() - CommonDB::FillEnergyCost;
        PacketManager::ShopFillenergy();
        GUIManager::GoBacK();
        GUIManager::UpdateGUIGold();
        VeltraAnalytics::AddTag("FillEnergy", Price);
    }
    // Either way the section underneath redraws.
    if (SectionStruct* s = GUIManager::CurrentSectionStruct(); s && s->SectionWidget)
        s->SectionWidget->UpdateGUIInfo();
}

void WidgetFillEnergy::btnAd_Clicked() {
    GUIManager::GoBacK();
    if (VideoADManager::Me) VideoADManager::Me->ShowRewardVideo(ADReason::Energy);
}
