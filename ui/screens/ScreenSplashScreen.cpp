// The splash screen: the game's logo (the one the loading scene showed) over a
// black card, both fading away to the tip of the day and the start-up progress.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/Screens.h"
#include "ui/WidgetSplashScreen.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

WidgetSplashScreen* BuildSplashScreen(GameObject* sections) {
    GameObject* go = GameObject::Create("SplashScreen", sections);
    auto* w = go->AddComponent<WidgetSplashScreen>();
    eui::Panel* main = FullPanel(go, "Main", kNight);
    w->contMain = main;
    eui::Label* tip = MakeLabel(Obj(main), "TipOfTheDay", "", 24, {0.5f, 0}, {0, 120}, {900, 90},
                               eui::TextAlign::Center, false, true);
    tip->color = kPale;
    w->lblTipOfTheDay = tip;
    auto* bar = Make<eui::ProgressBar>(Obj(main), "Progress");
    bar->PinTo({0.5f, 0}, {0, 56});
    bar->sizeDelta = {760, 26};
    bar->fillSprite = "bar fill gold";
    bar->value = 0.01f;
    w->progress = bar;

    // The studio's black card, and its title on top, fade away first.
    eui::Panel* black = FullPanel(Obj(main), "BlackBack", Color::black);
    black->depth = 10;
    w->BlackBack = black;
    eui::Panel* logo = BuildGameLogo(Obj(main));
    logo->depth = 20;
    w->Logo = logo;
    return w;
}

} // namespace ui::screens

namespace ui {

engine::ui::Panel* BuildGameLogo(engine::GameObject* parent) {
    using namespace ui::kit;
    namespace eui = engine::ui;
    eui::Panel* logo = FullPanel(parent, "Logo");
    eui::Label* title = MakeLabel(Obj(logo), "Title", "AIRFIGHT", 96, {0.5f, 0.5f}, {0, 20}, {900, 140},
                                  eui::TextAlign::Center, true);
    title->color = kGold;
    title->outlineWidth = 3;
    MakeSprite(Obj(logo), "Wings", "icon star", {0.5f, 0.5f}, {0, -90}, {64, 64});
    return logo;
}

} // namespace ui
