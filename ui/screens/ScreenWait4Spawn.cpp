// The respawn wait: the countdown over a shrinking bar, the early respawn with its price, the free respawn.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetWaiting4Spawn.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Stores in the widget the parts that change while waiting: timer, bar, price and both buttons.
// The timer and price start empty, so the screen shows no numbers until they are written.
WidgetWaiting4Spawn* BuildWait4Spawn(GameObject* sections) {
    GameObject* go = GameObject::Create("Wait4Spawn", sections);
    auto* w = go->AddComponent<WidgetWaiting4Spawn>();
    eui::Panel* main = FullPanel(go, "Main");
    w->contMain = main;
    eui::Panel* box = MakePanel(Obj(main), "Box", {0.5f, 0}, {0, 150}, {760, 250});
    Back(Obj(box), "panel", 0.9f);
    MakeLabel(Obj(box), "Caption", "%respawn_in%", 30, {0.5f, 1}, {0, -36}, {700, 48}, eui::TextAlign::Center, true,
              true)
        ->color = kPale;
    eui::Label* timer = MakeLabel(Obj(box), "Timer", "", 56, {0.5f, 1}, {0, -96}, {200, 70},
                                  eui::TextAlign::Center, true, true);
    timer->color = kGold;
    w->lblRespawnTimer = timer;
    // Built at its full width of 720, which leaves 20 on each side of the 760 box.
    w->sprSlider = MakeSprite(Obj(box), "Slider", "bar fill gold", {0.5f, 1}, {0, -146}, {720, 14},
                              eui::SpriteType::Sliced);
    // The button's own text is empty because caption, coin and price are separate children. They
    // hang from btnRespawnPaid, so it must be assigned before they are made.
    w->btnRespawnPaid = MakeButton(Obj(box), "Paid", "button green", "", {0.5f, 0}, {0, 44}, {340, 72},
                                   Call(w, &WidgetWaiting4Spawn::btnSpawnedPaid_Clicked));
    // The caption is placed from the button's left edge, the coin and price from its right edge,
    // so a change of button width moves the two groups apart or together.
    MakeLabel(Obj(w->btnRespawnPaid.Get()), "Caption", "%respawn_now%", 24, {0, 0.5f}, {110, 2}, {200, 60},
              eui::TextAlign::Center, true, true);
    MakeSprite(Obj(w->btnRespawnPaid.Get()), "Money", "icon silver", {1, 0.5f}, {-110, 2}, {34, 34});
    w->lblRespawnPrice = MakeLabel(Obj(w->btnRespawnPaid.Get()), "Price", "", 24, {1, 0.5f}, {-50, 2}, {80, 60},
                                   eui::TextAlign::Left, true, true);
    // Same place and size as the paid button: the two are alternatives, and showing both would
    // stack them.
    w->btnRespawnFree = MakeButton(Obj(box), "Free", "button orange", "%respawn_now%", {0.5f, 0}, {0, 44},
                                   {340, 72}, Call(w, &WidgetWaiting4Spawn::btnSpawnedFree_Clicked));
    return w;
}

} // namespace ui::screens
