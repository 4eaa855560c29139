// The results screen: the outcome's wings and title, two pages that slide (the
// score lines; the earned ammunition), and the buttons to the hangar and to fly again.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetStrikeEnded.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the results screen and returns the WidgetStrikeEnded that runs it. The component is
// created before any button because the click callbacks are bound to it, and each part that
// changes later is stored in one of its handles. Both pages are children of one container, so
// moving that container slides them together, while the title, arrows and bottom buttons hang on
// the main panel and stay still. Values start empty or at zero, and the online table starts
// hidden.
WidgetStrikeEnded* BuildStrikeEnd(GameObject* sections) {
    GameObject* go = GameObject::Create("StrikeEnd", sections);
    auto* w = go->AddComponent<WidgetStrikeEnded>();
    eui::Panel* main = FullPanel(go, "Main", engine::Color(0, 0, 0, 0.45f));
    // The dimming panel catches clicks that miss the buttons, so they do not reach what lies
    // beneath.
    main->raycastTarget = true;
    w->contMain = main;

    eui::Panel* wings = MakePanel(Obj(main), "Wings", {0.5f, 1}, {0, -78}, {620, 104});
    Back(Obj(wings), "panel", 0.95f);
    w->Wings = wings;
    eui::Label* title = MakeLabel(Obj(wings), "Title", "", 48, {0.5f, 0.5f}, {0, 0}, {580, 84},
                                  eui::TextAlign::Center, true, true);
    w->lblTitle = title;

    // Page 0 in the middle, page 1 a page width to the right, off the screen until it slides in.
    constexpr float kPage = 1300;
    // The container's x that brings page 1 to the middle: 1300 - 1300 = 0, with page 0 then at
    // -1300. It must stay the exact opposite of page 1's offset, and the cast drops fractions, so
    // keep kPage a whole number.
    w->ScoreContainerDesPosx = -static_cast<int>(kPage);
    eui::Panel* container = MakePanel(Obj(main), "ScoreContainer", {0.5f, 0.5f}, {0, -16}, {820, 360});
    w->ScoreContainer = container;
    eui::Panel* page0 = MakePanel(Obj(container), "Scores", {0.5f, 0.5f}, {0, 0}, {820, 360});
    // A child of its own and not a backing on page0, so it can be hidden through its handle while
    // the score lines stay.
    eui::Panel* back = MakePanel(Obj(page0), "ScoresBack", {0.5f, 0.5f}, {0, 0}, {820, 360});
    Back(Obj(back), "panel");
    back->depth = -1;
    w->objMainScoresBack = back;

    // Builds one score line on page 0. The value label goes out through the reference and the row
    // comes back as the result, so a caller can both fill a line and hide it whole. The caption is
    // not kept and stays as built.
    auto line = [&](const char* name, const std::string& caption, const char* icon, float y,
                    engine::Handle<eui::Label>& value) {
        eui::Panel* row = MakePanel(Obj(page0), name, {0.5f, 1}, {0, y}, {720, 60});
        MakeSprite(Obj(row), "Icon", icon, {0, 0.5f}, {30, 0}, {48, 48});
        MakeLabel(Obj(row), "Caption", caption, 30, {0, 0.5f}, {240, 0}, {360, 56}, eui::TextAlign::Left, true, true)
            ->color = kPale;
        eui::Label* v = MakeLabel(Obj(row), "Value", "", 34, {1, 0.5f}, {-150, 0}, {280, 56}, eui::TextAlign::Right,
                                  true, true);
        v->color = kGold;
        value = v;
        return engine::Handle<GameObject>(Obj(row));
    };
    // Lines are 64 apart and 60 high, which leaves a gap of 4. A sixth at -366 would fall outside
    // the page's height of 360.
    w->objKills = line("Kills", "%res_kills%", "icon Bot Enemy", -46, w->lblKills);
    w->objDeaths = line("Deaths", "", "icon Bot Support", -110, w->lblDeaths);
    w->objScore = line("Score", "%res_score%", "icon star", -174, w->lblScore);
    w->objPrize = line("Prize", "%res_reward%", "icon silver", -238, w->lblPrize);
    w->objLeaguePrize = line("LeaguePrize", "%lbl_trophies%", "icon trophy", -302, w->lblLeaguePrize);

    eui::Panel* page1 = MakePanel(Obj(container), "Ammo", {0.5f, 0.5f}, {kPage, 0}, {820, 360});
    Back(Obj(page1), "panel");
    eui::Panel* ammo = MakePanel(Obj(page1), "AmmoRow", {0.5f, 0.5f}, {0, 0}, {820, 360});
    w->objAmmoRow = ammo;
    // Pointers to the widget's own handles, so the loop below fills those fields directly. The
    // order here is the order on screen from left to right and must match the icon arrays.
    engine::Handle<eui::Label>* ammoLabels[] = {&w->lblMissile1, &w->lblMissile2, &w->lblMissile3, &w->lblSupport,
                                                &w->lblFix};
    engine::Handle<eui::Sprite>* ammoIcons[] = {&w->iconMissile1, &w->iconMissile2, &w->iconMissile3};
    const char* fixedIcons[] = {"Ammo 15", "Ammo 16"};
    // Five slots 150 apart, centred on the row: x runs -300, -150, 0, 150, 300. Slots 0 to 2 take
    // an entry of ammoIcons; slots 3 and 4 read fixedIcons[0] and fixedIcons[1].
    for (int i = 0; i < 5; ++i) {
        const float x = -300.0f + 150.0f * static_cast<float>(i);
        eui::Sprite* icon = MakeSprite(Obj(ammo), "Icon" + std::to_string(i), i < 3 ? "Ammo 10" : fixedIcons[i - 3],
                                       {0.5f, 0.5f}, {x, 50}, {110, 110});
        // Only the missile icons are kept, since their picture can be changed later; ammoIcons has
        // just three entries, so the test also guards the index.
        if (i < 3) *ammoIcons[i] = icon;
        eui::Label* l = MakeLabel(Obj(ammo), "Count" + std::to_string(i), "", 32, {0.5f, 0.5f}, {x, -60},
                                  {140, 56}, eui::TextAlign::Center, true, true);
        l->color = kGold;
        *ammoLabels[i] = l;
    }

    // Online matches: the two sides under the ammunition, each with its score, kills and deaths.
    eui::Panel* table = MakePanel(Obj(page1), "OnlineTable", {0.5f, 0.5f}, {0, -62}, {800, 230});
    w->objOnlineTable = table;
    eui::Panel* headers = MakePanel(Obj(table), "TeamHeaders", {0.5f, 0.5f}, {0, 0}, {800, 230});
    // Holds only the team names and scores. The kills and deaths icons hang on the table itself,
    // so hiding the headers leaves them in place.
    w->objTeamHeaders = Obj(headers);
    for (int side = 0; side < 2; ++side) {
        const float cx = side == 0 ? -200.0f : 200.0f;
        eui::Label* name = MakeLabel(Obj(headers), side == 0 ? "OurTeam" : "TheirTeam",
                                     side == 0 ? "%hud_blue_team%" : "%hud_red_team%", 24, {0.5f, 0.5f},
                                     {cx - 60, 95}, {250, 34}, eui::TextAlign::Left, true, true);
        name->color = side == 0 ? Color(0.55f, 0.8f, 1, 1) : Color(1, 0.55f, 0.45f, 1);
        eui::Label* score = MakeLabel(Obj(headers), side == 0 ? "OurScore" : "TheirScore", "0", 26, {0.5f, 0.5f},
                                      {cx + 60, 95}, {60, 34}, eui::TextAlign::Center, true);
        score->color = kGold;
        (side == 0 ? w->lblOurScore : w->lblTheirScore) = score;
        // What the two number columns count: kills, deaths.
        MakeSprite(Obj(table), side == 0 ? "KillsIcon0" : "KillsIcon1", "icon Bot Enemy", {0.5f, 0.5f},
                   {cx + 110, 95}, {28, 28});
        MakeSprite(Obj(table), side == 0 ? "DeathsIcon0" : "DeathsIcon1", "icon close", {0.5f, 0.5f},
                   {cx + 165, 95}, {24, 24});
        // Must be a reference: the handles set below have to land in the widget's rows and not in
        // a copy.
        auto& rows = side == 0 ? w->LeftRows : w->RightRows;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows step down by 46 from y = 50, so i = 2 sits at 50 - 92 = -42. A fifth row would
            // be centred at -134, below the table's lower edge at -115.
            eui::Panel* row = MakePanel(Obj(table), (side == 0 ? "Left " : "Right ") + std::to_string(i), {0.5f, 0.5f},
                                        {cx, 50 - 46.0f * static_cast<float>(i)}, {390, 40});
            GUIResultRow& r = rows[i];
            r.Root = row;
            eui::Sprite* back = MakeSprite(Obj(row), "Back", "white", {0.5f, 0.5f}, {}, {386, 38});
            back->depth = -1;
            r.sprBack = back;
            r.lblName = MakeLabel(Obj(row), "Name", "", 22, {0.5f, 0.5f}, {-55, 0}, {250, 36}, eui::TextAlign::Left, true);
            // Offsets 110 and 165 are from the row's centre, which is at cx, so the numbers line
            // up with the icons at cx + 110 and cx + 165. On the right side kills stand at 200 +
            // 110 = 310 in both. Move icons and labels together.
            r.lblKills = MakeLabel(Obj(row), "Kills", "0", 22, {0.5f, 0.5f}, {110, 0}, {50, 36}, eui::TextAlign::Center, true);
            r.lblDeaths =
                MakeLabel(Obj(row), "Deaths", "0", 22, {0.5f, 0.5f}, {165, 0}, {50, 36}, eui::TextAlign::Center, true);
        }
    }
    // Hides the whole table with its rows; a match without teams needs no further step.
    Obj(table)->SetActive(false);

    // At 480 from the middle and 76 wide, the arrow's inner edge is at 442, clear of the page's
    // edge at 410.
    w->btnLeft = MakeButton(Obj(main), "Left", "button blue", "", {0.5f, 0.5f}, {-480, 10}, {76, 96},
                            Call(w, &WidgetStrikeEnded::btnLeft_Clicked));
    Icon(w->btnLeft.Get(), "arrow left", {44, 44});
    w->btnRight = MakeButton(Obj(main), "Right", "button blue", "", {0.5f, 0.5f}, {480, 10}, {76, 96},
                             Call(w, &WidgetStrikeEnded::btnRight_Clicked));
    Icon(w->btnRight.Get(), "arrow right", {44, 44});
    w->btnToHangar = MakeButton(Obj(main), "ToHangar", "button orange", "", {0.5f, 0}, {-190, 48},
                                {340, 80}, Call(w, &WidgetStrikeEnded::btnToHangar_Clicked));
    // The button gets an empty caption and this separate label, so that its text can be set
    // through a handle. The button must be built first, as it is the label's parent.
    w->lblToHangar = MakeLabel(Obj(w->btnToHangar.Get()), "Label", "", 22, {0.5f, 0.5f}, {0, 2}, {324, 72},
                               eui::TextAlign::Center, true, true);
    w->btnPlayAgain = MakeButton(Obj(main), "PlayAgain", "button green", "%res_retry%", {0.5f, 0}, {190, 48},
                                 {340, 80}, Call(w, &WidgetStrikeEnded::btnPlayAgain_Clicked));
    return w;
}

} // namespace ui::screens
