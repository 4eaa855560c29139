// The briefing: the mission's name over its typed description, the endless
// wave, the two teams of an online match, and the tutorial's opening titles.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUITypeWrite.h"
#include "ui/Screens.h"
#include "ui/WidgetStrikeBegin.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

WidgetStrikeBegin* BuildStrikeBegin(GameObject* sections) {
    GameObject* go = GameObject::Create("StrikeBegin", sections);
    auto* w = go->AddComponent<WidgetStrikeBegin>();
    eui::Panel* main = FullPanel(go, "Main");
    w->contMain = main;

    eui::Panel* brief = MakePanel(Obj(main), "Brief", {0.5f, 1}, {0, -150}, {900, 200});
    w->startEffects = Effect(Obj(brief), "StartEffects", {0.5f, 1}, {0, -40}, {620, 120});
    eui::Label* title =
        MakeLabel(Obj(brief), "Title", "", 56, {0.5f, 1}, {0, -40}, {880, 76}, eui::TextAlign::Center, true, true);
    title->color = kGold;
    w->lblMainText = title;
    eui::Label* text =
        MakeLabel(Obj(brief), "Description", "", 26, {0.5f, 1}, {0, -120}, {820, 80}, eui::TextAlign::Center, false,
                  true);
    text->color = kPale;
    auto* writer = Obj(text)->AddComponent<GUITypeWrite>();
    writer->label = text;
    writer->Delay = 0.03f;
    w->lblDescription = writer;

    eui::Panel* endless = MakePanel(Obj(main), "Endless", {0.5f, 0.5f}, {0, -40}, {400, 140});
    w->objEndless = endless;
    w->waveEffects = Effect(Obj(endless), "WaveEffects", {0.5f, 0.5f}, {0, 0}, {300, 140});
    eui::Label* waves =
        MakeLabel(Obj(endless), "Waves", "", 96, {0.5f, 0.5f}, {0, 0}, {380, 130}, eui::TextAlign::Center, true);
    waves->color = kGold;
    w->lblWaves = waves;

    eui::Panel* online = MakePanel(Obj(main), "TeamOnline", {0.5f, 0.5f}, {0, -40}, {900, 380});
    w->objTeamOnline = online;
    w->iconVS = MakeLabel(Obj(online), "VS", "VS", 72, {0.5f, 0.5f}, {0, 0}, {160, 100}, eui::TextAlign::Center, true);

    eui::Panel* tutorial = FullPanel(Obj(main), "Tutorial", engine::Color(0, 0, 0, 0));
    w->objTutorial = tutorial;
    eui::Panel* back = FullPanel(Obj(tutorial), "Back", engine::Color(0, 0, 0, 1));
    w->backTutorial = back;
    eui::Panel* studio = MakePanel(Obj(back), "Studio", {0.5f, 0.5f}, {0, 30}, {600, 120});
    MakeLabel(Obj(studio), "Name", "VELTRA", 72, {0.5f, 0.5f}, {0, 0}, {600, 100}, eui::TextAlign::Center, true)
        ->color = kPale;
    w->studioLogo = studio;
    w->lblPresents =
        MakeLabel(Obj(back), "Presents", "PRESENTS", 28, {0.5f, 0.5f}, {0, -50}, {600, 40}, eui::TextAlign::Center);
    w->texLogo = BuildGameLogo(Obj(back));
    return w;
}

} // namespace ui::screens
