// The shop popup: its title and close button, two tabs, and the list of two
// pages: gold (left, where "Gold" opens it) and the three exchange offers.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/WidgetShop.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {
// One page is exactly as large as the list's window, so scrolling by 980 swaps one page for the
// other.
constexpr float kPageWidth = 980;
constexpr float kPageHeight = 400;
} // namespace

// Builds the popup under its parent, stores the parts in the widget's fields, registers the widget
// with the manager as BuyGold and returns it hidden. A new part that the widget must reach needs
// its field set here as well.
WidgetShop* BuildShop(GameObject* popups, GUIManager* nav) {
    GameObject* go = GameObject::Create("Shop", popups);
    auto* w = go->AddComponent<WidgetShop>();
    eui::Panel* box = nullptr;
    // PopupFrame gives two results: the return value becomes contMain, and the inner box comes
    // back through the pointer. box is null before this call, so nothing can be parented to it
    // earlier.
    w->contMain = PopupFrame(go, &box, {1040, 600});
    MakeLabel(Obj(box), "Title", "%shop_title%", 34, {0.5f, 1}, {0, -18}, {600, 48}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    eui::Button* close = MakeButton(Obj(box), "Close", "button red", "", {1, 1}, {-16, -16}, {60, 60},
                                    Call(w, &WidgetShop::btnClose_Clicked));
    Icon(close, "icon close", {36, 36});

    // The tabs are 220 wide and centred at -120 and 120, which leaves 20 between them.
    eui::Button* goldTab = MakeButton(Obj(box), "GoldTab", "tab", "%lbl_gold%", {0.5f, 1}, {-120, -78}, {220, 56},
                                      Call(w, &WidgetShop::btnGoldPage_Clicked));
    MakeSprite(Obj(goldTab), "Icon", "icon gold", {0, 0.5f}, {10, 0}, {36, 36});
    eui::Button* moneyTab = MakeButton(Obj(box), "MoneyTab", "tab", "%lbl_money%", {0.5f, 1}, {120, -78},
                                       {220, 56}, Call(w, &WidgetShop::btnMoneyPage_Clicked));
    MakeSprite(Obj(moneyTab), "Icon", "icon silver", {0, 0.5f}, {10, 0}, {36, 36});
    w->btnGoldTab = goldTab;
    w->btnMoneyTab = moneyTab;

    auto* list = Make<eui::ScrollView>(Obj(box), "List");
    list->PinTo({0.5f, 0}, {0, 28});
    list->sizeDelta = {kPageWidth, kPageHeight};
    list->vertical = false;
    list->horizontal = true;
    // Automatic sizing is off because the content gets its size by hand below: 2 * 980 = 1960
    // wide, one window for each page.
    list->autoContentSize = false;
    auto* content = Make<eui::Panel>(Obj(list), "Content");
    content->sizeDelta = {2 * kPageWidth, kPageHeight};
    list->content = content;
    w->scrList = list;

    // The gold page: no store takes a payment here, so it points to the free ways to gold.
    eui::Panel* gold = MakePanel(Obj(content), "GoldPage", {0, 0.5f}, {0, 0}, {kPageWidth, kPageHeight});
    Back(Obj(gold), "panel", 0.8f);
    MakeSprite(Obj(gold), "Icon", "icon gold", {0.5f, 1}, {0, -24}, {110, 110});
    MakeLabel(Obj(gold), "Title", "%shop_gold_title%", 28, {0.5f, 1}, {0, -142}, {900, 40}, eui::TextAlign::Center,
              true, true)
        ->color = kGold;
    w->lblGoldInfo = MakeLabel(Obj(gold), "Info", "%shop_gold_desktop%", 22, {0.5f, 1}, {0, -190}, {860, 80},
                               eui::TextAlign::Center, false, true);
    w->lblGoldInfo->color = kPale;
    eui::Button* gift = MakeButton(Obj(gold), "GiftCode", "button orange", "%gift_title%", {0.5f, 0}, {-160, 28},
                                   {280, 76}, Call(w, &WidgetShop::btnGiftCode_Clicked));
    (void)gift;
    MakeButton(Obj(gold), "InviteCode", "button blue", "%home_invite%", {0.5f, 0}, {160, 28}, {280, 76},
               Call(w, &WidgetShop::btnInviteCode_Clicked));

    // The money page: the exchange offers side by side.
    eui::Panel* money = MakePanel(Obj(content), "MoneyPage", {0, 0.5f}, {kPageWidth, 0}, {kPageWidth, kPageHeight});
    // Cards are centred at 320 * (i - 1), so -320, 0 and 320. At 300 wide they leave gaps of 20
    // and span 940 of the 980 page. The formula centres the row for three offers; another count
    // needs a new one.
    for (int i = 0; i < WidgetShop::kOffers; ++i) {
        // A reference into the widget's own array, so the assignments below fill the widget's
        // record and not a copy. The title, money and price texts start empty.
        WidgetShop::Offer& o = w->Offers[static_cast<size_t>(i)];
        eui::Panel* card = MakePanel(Obj(money), "Offer" + std::to_string(i), {0.5f, 0.5f},
                                     {320.0f * static_cast<float>(i - 1), 0}, {300, 390});
        Back(Obj(card), "panel light");
        o.root = Obj(card);
        o.lblTitle = MakeLabel(Obj(card), "Title", "", 22, {0.5f, 1}, {0, -14}, {276, 56}, eui::TextAlign::Center,
                               true, true);
        o.lblTitle->color = kGold;
        MakeSprite(Obj(card), "Icon", "icon silver", {0.5f, 1}, {0, -78}, {96, 96});
        o.lblMoney = MakeLabel(Obj(card), "Money", "", 34, {0.5f, 1}, {0, -182}, {276, 48}, eui::TextAlign::Center,
                               true);
        o.lblMoney->color = Color(0.55f, 0.95f, 0.45f, 1);
        o.lblOldGold = MakeLabel(Obj(card), "OldGold", "", 20, {0.5f, 0}, {0, 112}, {200, 28},
                                 eui::TextAlign::Center);
        o.lblOldGold->color = Color(0.7f, 0.7f, 0.7f, 1);
        // The first price, struck through.
        MakeSprite(o.lblOldGold->gameObject(), "Strike", "white", {0.5f, 0.5f}, {}, {70, 3})->color =
            Color(0.95f, 0.3f, 0.25f, 1);
        // The old price starts hidden. Its strike is a child of the label, so this one object
        // switches both.
        o.lblOldGold->gameObject()->SetActive(false);
        // The index is captured by value because the loop variable is gone by the time of a click.
        // The handle turns a click on a destroyed shop into nothing.
        eui::Button* buy = MakeButton(Obj(card), "Buy", "button green", "", {0.5f, 0}, {0, 22}, {240, 80},
                                      [h = engine::Handle<WidgetShop>(w), i] {
                                          if (WidgetShop* s = h.Get()) s->Buy(i);
                                      });
        MakeSprite(Obj(buy), "Icon", "icon gold", {0, 0.5f}, {18, 0}, {44, 44});
        // Centred 24 right of the button's middle to leave room for the gold icon at the left
        // edge.
        o.lblGold = MakeLabel(Obj(buy), "Price", "", 32, {0.5f, 0.5f}, {24, 0}, {150, 48}, eui::TextAlign::Center,
                              true);
    }
    nav->BuyGold = w;
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
