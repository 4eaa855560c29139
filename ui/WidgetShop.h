#pragma once
// The shop popup: a list of two pages, gold and money. The money page holds
// the exchange offers (gold for money); the gold page is where gold for real
// money is sold in the store builds. The desktop build has no store to take a
// payment, so its gold page says so and points to the free ways to gold.
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <array>

class WidgetShop : public MenuWidget {
public:
    /// The exchange offers shown: the first three of the database's list.
    static constexpr int kOffers = 3;
    /// Where "Gold" scrolls the list (the gold page); "Money" scrolls to the end.
    float GoldScrollPos = 0.0f;

    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::ScrollView> scrList;
    /// The two tabs; the one of the page in view is lit.
    engine::Handle<engine::ui::Button> btnGoldTab;
    engine::Handle<engine::ui::Button> btnMoneyTab;
    /// One exchange offer: its title, the money it gives, its gold price and the old price while on sale.
    struct Offer {
        engine::Handle<engine::GameObject> root;
        engine::Handle<engine::ui::Label> lblTitle;
        engine::Handle<engine::ui::Label> lblMoney;
        engine::Handle<engine::ui::Label> lblGold;
        engine::Handle<engine::ui::Label> lblOldGold;
    };
    std::array<Offer, kOffers> Offers;
    /// The gold page's words; they wrap, so they take the language's direction.
    engine::Handle<engine::ui::Label> lblGoldInfo;

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void Update() override;

    /// Buys offer `item`: with too little gold a toast and the gold page, else the exchange and the popup closes.
    void Buy(int item);
    void btnGoldPage_Clicked();
    void btnMoneyPage_Clicked();
    void btnGiftCode_Clicked();
    void btnInviteCode_Clicked();
    void btnClose_Clicked();
    /// An offer other than the first is on sale while its price differs from its first price.
    static bool OfferOnSale(int item);
    /// Some offer the shop shows is on sale (the home screen's sale badge).
    static bool AnyOfferOnSale();
};
