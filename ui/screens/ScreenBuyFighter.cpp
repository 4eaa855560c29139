// The new fighter's celebration: its name over the hangar's purchase view, and the way on.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetBuyFighter.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the celebration under the given sections object and stores in the widget the parts that
// change: main panel, effects, title and button. The title starts empty, the effects start
// inactive and the button does not respond, so the screen shows little until these are filled in,
// switched on and enabled. The screen's own object is left active.
WidgetBuyFighter* BuildBuyFighter(GameObject* sections) {
    GameObject* go = GameObject::Create("BuyFighter", sections);
    auto* w = go->AddComponent<WidgetBuyFighter>();
    eui::Panel* main = FullPanel(go, "Main");
    w->contMain = main;
    eui::Panel* top = MakePanel(Obj(main), "Title", {0.5f, 1}, {0, -40}, {640, 150});
    MakeLabel(Obj(top), "Caption", "%fleet_new_fighter%", 30, {0.5f, 1}, {0, -20}, {600, 40}, eui::TextAlign::Center,
              true, true)
        ->color = kPale;
    GameObject* fx = GameObject::Create("Effects", Obj(top));
    // The sign mirrors the pair: side -1 puts a glow at x -250 and side 1 at x 250, either side of
    // the name.
    for (float side : {-1.0f, 1.0f}) {
        eui::Sprite* glow = MakeSprite(fx, side < 0 ? "Left" : "Right", "glow gold", {0.5f, 0}, {side * 250, 40},
                                       {110, 110});
        glow->depth = -1;
        MakeSprite(Obj(glow), "Star", "icon star", {0.5f, 0.5f}, {}, {54, 54});
    }
    // Both glows and their stars hang under this one object, so a single SetActive shows or hides
    // the whole group.
    fx->SetActive(false);
    w->objEffects = fx;
    w->lblTitle = MakeLabel(Obj(top), "Name", "", 60, {0.5f, 0}, {0, 40}, {420, 76}, eui::TextAlign::Center, true,
                            true);
    w->lblTitle->color = kGold;
    auto* back = MakeButton(Obj(main), "Continue", "button green", "%res_continue%", {0.5f, 0}, {0, 30}, {280, 84},
                            Call(w, &WidgetBuyFighter::btnBack_Clicked));
    back->SetInteractable(false);
    w->btnBack = back;
    return w;
}

} // namespace ui::screens
