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

// Lays out the briefing once and returns the WidgetStrikeBegin that drives it. The component is
// added first because the building steps write handles into it and read its Players array and
// OnlineRowStep while placing the rows. Under one full-size panel sit four blocks: the title and
// typed description, the endless wave number, the online teams and the tutorial titles. The texts
// that change start empty and the player rows start hidden, so the screen shows its content only
// once the widget's handles are used to fill it.
WidgetStrikeBegin* BuildStrikeBegin(GameObject* sections) {
    GameObject* go = GameObject::Create("StrikeBegin", sections);
    auto* w = go->AddComponent<WidgetStrikeBegin>();
    eui::Panel* main = FullPanel(go, "Main");
    w->contMain = main;

    eui::Panel* brief = MakePanel(Obj(main), "Brief", {0.5f, 1}, {0, -70}, {900, 200});
    w->startEffects = Effect(Obj(brief), "StartEffects", {0.5f, 1}, {0, -40}, {620, 120});
    eui::Label* title =
        MakeLabel(Obj(brief), "Title", "", 56, {0.5f, 1}, {0, -40}, {880, 76}, eui::TextAlign::Center, true, true);
    title->color = kGold;
    w->lblMainText = title;
    // The offsets -40 and -120 put the two texts 80 apart, just clear of the title's height of 76;
    // a taller title needs this one moved down.
    eui::Label* text =
        MakeLabel(Obj(brief), "Description", "", 26, {0.5f, 1}, {0, -120}, {820, 80}, eui::TextAlign::Center, false,
                  true);
    text->color = kPale;
    auto* writer = Obj(text)->AddComponent<GUITypeWrite>();
    writer->label = text;
    writer->Delay = 0.03f;
    // The widget keeps the writer and not the label, so description text goes through the typing
    // component, which must have its label set first.
    w->lblDescription = writer;

    eui::Panel* endless = MakePanel(Obj(main), "Endless", {0.5f, 0.5f}, {0, -40}, {400, 140});
    w->objEndless = endless;
    w->waveEffects = Effect(Obj(endless), "WaveEffects", {0.5f, 0.5f}, {0, 0}, {300, 140});
    eui::Label* waves =
        MakeLabel(Obj(endless), "Waves", "", 96, {0.5f, 0.5f}, {0, 0}, {380, 130}, eui::TextAlign::Center, true);
    waves->color = kGold;
    w->lblWaves = waves;

    // Shares its centre with the endless panel, and both are left active here, so showing one
    // means hiding the other through its handle.
    eui::Panel* online = MakePanel(Obj(main), "TeamOnline", {0.5f, 0.5f}, {0, -40}, {900, 380});
    w->objTeamOnline = online;
    w->iconVS = MakeSprite(Obj(online), "VS", "icon vs", {0.5f, 0.5f}, {0, 5}, {84, 84});
    // The rows rest a column's width either side of the middle; the routine slides them there.
    eui::Panel* rows = MakePanel(Obj(online), "Rows", {0.5f, 0.5f}, {0, 60}, {0, 0});
    // Entries 0 to 3 fill the left column and the following ones the right: i = 5 gives x = 230
    // and y = 40 - OnlineRowStep, the second row. The column test and i % 4 must change together
    // if a team grows.
    for (size_t i = 0; i < w->Players.size(); ++i) {
        const bool left = i < 4;
        eui::Panel* row = MakePanel(Obj(rows), "Player " + std::to_string(i), {0.5f, 0.5f},
                                    {left ? -230.0f : 230.0f, 40 - w->OnlineRowStep * static_cast<float>(i % 4)}, {360, 58});
        GUITopPlayer& p = w->Players[i];
        p.Root = row;
        eui::Sprite* hollow = MakeSprite(Obj(row), "BackHollow", "panel", {0.5f, 0.5f}, {}, {368, 66},
                                         eui::SpriteType::Sliced);
        // Drawn behind the back at depth -1 and 12 units larger each way, so it shows as a rim 6
        // units wide.
        hollow->depth = -2;
        p.sprBackHollow = hollow;
        eui::Sprite* back = MakeSprite(Obj(row), "Back", "white", {0.5f, 0.5f}, {}, {356, 54});
        back->depth = -1;
        p.sprBack = back;
        // The league icon sits on the outer side, the name towards the middle.
        p.icnLeague = MakeSprite(Obj(row), "League", "Rank 0", {left ? 0.0f : 1.0f, 0.5f}, {left ? 34.0f : -34.0f, 0},
                                 {48, 48});
        p.lblPlayerName = MakeLabel(Obj(row), "Name", "", 24, {0.5f, 0.5f}, {left ? 36.0f : -36.0f, 0}, {260, 46},
                                    left ? eui::TextAlign::Left : eui::TextAlign::Right, true);
        Obj(row)->SetActive(false);
    }

    eui::Panel* tutorial = FullPanel(Obj(main), "Tutorial", engine::Color(0, 0, 0, 0));
    w->objTutorial = tutorial;
    // The black lives on this child while the container stays transparent; the titles are its
    // children.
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
