/*
 * Shows the exchange offers and trades gold for money. UpdateGUIInfo copies the database's offers
 * into the fixed slots and also switches the home screen's sale badge; Update repeats it whenever
 * UpdateOnSecond is set and lights the tab of the page in view. Buy checks the gold on the client
 * before it sends the exchange. Both pages share one scroll list, so changing page means
 * scrolling.
 */
#include "ui/WidgetShop.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/GameLangTypes.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "net/PacketManager.h"
#include "ui/GUIManager.h"
#include "ui/GameColors.h"

using engine::Arg;
using engine::Format;

namespace {

// Null for an index outside the list, which callers use to hide a slot or ignore a purchase. The
// pointer leads into the list itself, so it must not be kept across a change of the list.
const CommonDB::ExMoneyData* OfferRow(int item) {
    if (item < 0 || item >= static_cast<int>(CommonDB::ExMoneyItems.size())) return nullptr;
    return &CommonDB::ExMoneyItems[static_cast<size_t>(item)];
}

void Scroll(engine::ui::ScrollView* list, float value) {
    if (list) list->SetScrollValue(value);
}

} // namespace

bool WidgetShop::OfferOnSale(int item) {
    const CommonDB::ExMoneyData* row = OfferRow(item);
    // Any difference counts, up or down: a first price of 100 and a current one of 80 or 120 are
    // both on sale. Item 0 is ruled out before its row matters.
    return item > 0 && row && row->GoldAmount.Val() != row->InitGoldAmount.Val();
}

bool WidgetShop::AnyOfferOnSale() {
    for (int i = 0; i < kOffers; ++i)
        if (OfferOnSale(i)) return true;
    return false;
}

void WidgetShop::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    // Shaped right-to-left text wraps from its right end, so its first line stays on top.
    if (lblGoldInfo) lblGoldInfo->rightToLeft = GameDic::Lang && GameDic::Lang->LangAlign == Alignment::RightToLeft;
    // Other data leaves the list where it was scrolled.
    if (serializedData == "Gold") Scroll(scrList.Get(), GoldScrollPos);
    else if (serializedData == "Money") Scroll(scrList.Get(), 1.0f);
}

void WidgetShop::UpdateGUIInfo() {
    for (int i = 0; i < kOffers; ++i) {
        Offer& o = Offers[static_cast<size_t>(i)];
        const CommonDB::ExMoneyData* row = OfferRow(i);
        // With two offers in the database, the third slot is hidden and its labels are not
        // touched.
        if (o.root) o.root->SetActive(row != nullptr);
        if (!row) continue;
        const int price = row->GoldAmount.Val();
        if (o.lblTitle) o.lblTitle->text = row->Title;
        if (o.lblMoney) o.lblMoney->text = Format("{0:N0}", {Arg(row->MoneyAmount.Val())});
        if (o.lblGold) {
            o.lblGold->text = Format("{0:N0}", {Arg(price)});
            // The colour is chosen by price, so it has to be set again at each refresh.
            if (GameColors::Me) o.lblGold->color = GameColors::Me->GoldColor(price);
        }
        const bool onSale = OfferOnSale(i);
        if (o.lblOldGold) {
            o.lblOldGold->gameObject()->SetActive(onSale);
            o.lblOldGold->text = Format("{0:N0}", {Arg(row->InitGoldAmount.Val())});
        }
    }
    if (GUIManager::Me && GUIManager::Me->SaleGUI) GUIManager::Me->SaleGUI->SetActive(AnyOfferOnSale());
}

void WidgetShop::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    if (UpdateOnSecond) UpdateGUIInfo();
    // Exactly 0.5, or no list at all, counts as the gold page.
    const bool moneyInView = scrList && scrList->scrollValue() > 0.5f;
    if (btnGoldTab) btnGoldTab->spriteName = moneyInView ? "tab" : "tab active";
    if (btnMoneyTab) btnMoneyTab->spriteName = moneyInView ? "tab active" : "tab";
}

void WidgetShop::Buy(int item) {
    const CommonDB::ExMoneyData* row = OfferRow(item);
    const GameClient* client = MenuLinks::Profile();
    if (!row || !client) return;
    // Gold equal to the price is enough. A refusal keeps the popup open and scrolls to the gold
    // page.
    if (client->gold.Val() < row->GoldAmount.Val()) {
        if (engine::Trace::On("shop")) engine::Trace::Print("shop", "exchange " + std::to_string(item) + " refused");
        GUIManager::ShowToast(GameDic::tr(Dic::not_enough_gold), 1.0f);
        Scroll(scrList.Get(), GoldScrollPos);
    } else {
        if (engine::Trace::On("shop")) engine::Trace::Print("shop", "exchange " + std::to_string(item));
        PacketManager::ShopExMoney(item);
        // The money and gold displays are redrawn after the exchange call and before the popup
        // goes back.
        GUIManager::UpdateGUIMoney();
        GUIManager::UpdateGUIGold();
        GUIManager::GoBacK();
    }
    UpdateGUIInfo();
}

void WidgetShop::btnGoldPage_Clicked() { Scroll(scrList.Get(), GoldScrollPos); }
void WidgetShop::btnMoneyPage_Clicked() { Scroll(scrList.Get(), 1.0f); }
void WidgetShop::btnGiftCode_Clicked() { GUIManager::ShowPopupMessage(POPUP::GiftCode, ""); }
void WidgetShop::btnInviteCode_Clicked() { GUIManager::ShowPopupMessage(POPUP::InviteCode, ""); }
void WidgetShop::btnClose_Clicked() { GUIManager::GoBacK(); }
