// The load screen: a card for the destination, the tip of the day and the load's progress.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetLoadScene.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds in layers: a backdrop, the title, six destination cards, then the tip and progress bar.
// The cards stay in the centre while the tip and bar are pinned to the bottom edge, so a taller
// screen widens the space between the groups.
WidgetLoadScene* BuildLoadScene(GameObject* sections) {
    GameObject* go = GameObject::Create("LoadScene", sections);
    auto* w = go->AddComponent<WidgetLoadScene>();
    eui::Panel* main = FullPanel(go, "Main", kNight);
    main->raycastTarget = true; // nothing below takes a press while a scene loads
    w->contMain = main;

    // Every card has the same place and size, so two shown together would cover each other. Only
    // the object name and the icon differ; the text over them is the one shared title.
    auto destination = [&](const char* name, const char* icon) {
        eui::Panel* p = MakePanel(Obj(main), name, {0.5f, 0.5f}, {0, 60}, {720, 260});
        Back(Obj(p), "panel", 0.9f);
        MakeSprite(Obj(p), "Icon", icon, {0.5f, 1}, {0, -30}, {96, 96});
        return engine::Handle<GameObject>(Obj(p));
    };
    eui::Label* title = MakeLabel(Obj(main), "Destination", "", 40, {0.5f, 0.5f}, {0, 0}, {680, 70},
                                  eui::TextAlign::Center, true, true);
    title->color = kGold;
    // The title lies inside the cards' area: they cover -70 to 190 vertically around the centre,
    // the title -35 to 35. It is made before them, so the raised depth is what keeps it on top.
    title->depth = 1;
    w->lblDestination = title;
    w->objHangar = destination("Hangar", "icon settings");
    w->objCareer = destination("Career", "icon star");
    w->objEndless = destination("Endless", "icon trophy");
    w->objTeamOnline = destination("TeamOnline", "icon vs");
    w->objDeathMatch = destination("DeathMatch", "icon Bot Enemy");
    w->objNavyOnline = destination("NavyOnline", "icon radar player");

    MakeLabel(Obj(main), "TipTitle", "%load_tip%", 22, {0.5f, 0}, {0, 190}, {900, 34}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    eui::Label* tip = MakeLabel(Obj(main), "TipOfTheDay", "", 24, {0.5f, 0}, {0, 120}, {900, 90},
                               eui::TextAlign::Center, false, true);
    tip->color = kPale;
    w->lblTipOfTheDay = tip;
    auto* bar = Make<eui::ProgressBar>(Obj(main), "Progress");
    bar->PinTo({0.5f, 0}, {0, 56});
    bar->sizeDelta = {760, 26};
    bar->fillSprite = "bar fill blue";
    bar->value = 0.01f;
    w->progress = bar;
    return w;
}

} // namespace ui::screens
