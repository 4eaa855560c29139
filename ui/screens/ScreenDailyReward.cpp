// The daily reward popup: five day cards, the bar of days passed, and below
// them the collected amount (or the time left), then OK.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/WidgetDailyReward.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Lays out the popup from top to bottom and gives the widget handles to the parts that depend on
// the day and the reward. Several of these parts share one place on purpose, such as the gold and
// silver icons, so the code driving the widget has to choose which is shown. The popup is also
// registered with the GUI manager, which is used without a check and so must not be null, and it
// is left inactive at the end.
WidgetDailyReward* BuildDailyReward(GameObject* popups, GUIManager* nav) {
    GameObject* go = GameObject::Create("DailyReward", popups);
    auto* w = go->AddComponent<WidgetDailyReward>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {920, 560});
    MakeLabel(Obj(box), "Title", "%daily_title%", 34, {0.5f, 1}, {0, -18}, {700, 48}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;

    // The same index fills the mark, icon and label arrays, so entry 0 in each of them belongs to
    // the first card.
    for (int i = 0; i < WidgetDailyReward::kDays; ++i) {
        const auto at = static_cast<size_t>(i);
        // Counting from i - 2 centres five cards: x runs -328, -164, 0, 164, 328. At 150 wide they
        // leave gaps of 14. Another value of kDays would need another middle, or the row would sit
        // off centre.
        eui::Panel* day = MakePanel(Obj(box), "Day" + std::to_string(i), {0.5f, 1},
                                    {164.0f * static_cast<float>(i - 2), -84}, {150, 200});
        Back(Obj(day), "panel light");
        w->objDayMark[at] = Obj(MakeSprite(Obj(day), "Mark", "frame gold", {0.5f, 0.5f}, {}, {150, 200},
                                           eui::SpriteType::Sliced));
        MakeLabel(Obj(day), "Name", "%daily_day%", 20, {0.5f, 1}, {0, -8}, {134, 28}, eui::TextAlign::Center, false,
                  true)
            ->color = kPale;
        // Indexes start at 0 but players count from 1, so the card named Day0 shows 1.
        MakeLabel(Obj(day), "No", std::to_string(i + 1), 30, {0.5f, 1}, {0, -36}, {134, 38}, eui::TextAlign::Center,
                  true);
        w->icnDayGold[at] = Obj(MakeSprite(Obj(day), "Gold", "icon gold", {0.5f, 0}, {0, 54}, {64, 64}));
        // Same place and size as the gold icon above; with both active they would cover each
        // other.
        w->icnDayMoney[at] = Obj(MakeSprite(Obj(day), "Money", "icon silver", {0.5f, 0}, {0, 54}, {64, 64}));
        w->lblDays[at] = MakeLabel(Obj(day), "Amount", "", 24, {0.5f, 0}, {0, 12}, {134, 34}, eui::TextAlign::Center,
                                   true);
    }
    auto* bar = Make<eui::ProgressBar>(Obj(box), "Days");
    bar->PinTo({0.5f, 1}, {0, -302});
    bar->sizeDelta = {800, 22};
    bar->fillSprite = "bar fill gold";
    w->prgDays = bar;

    // Below the bar: what was collected, or the time left when nothing was due.
    eui::Panel* amount = MakePanel(Obj(box), "Amount", {0.5f, 0}, {0, 120}, {400, 80});
    w->objAmount = Obj(amount);
    w->icnAmountGold = Obj(MakeSprite(Obj(amount), "Gold", "icon gold", {0, 0.5f}, {40, 0}, {72, 72}));
    w->icnAmountMoney = Obj(MakeSprite(Obj(amount), "Money", "icon silver", {0, 0.5f}, {40, 0}, {72, 72}));
    w->lblAmount = MakeLabel(Obj(amount), "Value", "", 44, {0, 0.5f}, {130, 0}, {240, 64}, eui::TextAlign::Left, true);
    w->lblAmount->color = kGold;
    // Sits over the same area as the amount panel. This label and that panel both start active, so
    // one has to be hidden for the other to be read.
    eui::Label* gather = MakeLabel(Obj(box), "Gather", "%daily_gathering%", 26, {0.5f, 0}, {0, 140}, {700, 40},
                                   eui::TextAlign::Center, false, true);
    gather->color = kPale;
    w->objGather = Obj(gather);
    eui::Label* notYet = MakeLabel(Obj(box), "NotYet", "", 36, {0.5f, 0}, {0, 112}, {300, 48},
                                   eui::TextAlign::Center, true);
    // The caption is a child of the time label, so switching that label on or off takes its
    // caption along.
    MakeLabel(Obj(notYet), "Caption", "%daily_next%", 22, {0.5f, 1}, {0, 34}, {600, 32}, eui::TextAlign::Center,
              false, true)
        ->color = kPale;
    w->lblNotYet = notYet;
    Obj(notYet)->SetActive(false);

    eui::Button* ok = MakeButton(Obj(box), "OK", "button green", "%btn_ok%", {0.5f, 0}, {0, 24}, {240, 76},
                                 Call(w, &WidgetDailyReward::btnOK_Clicked));
    // Keeps the button's object rather than the button component, so the widget can show or hide
    // it as a whole.
    w->btnOK = Obj(ok);
    nav->DailyReward = w;
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
