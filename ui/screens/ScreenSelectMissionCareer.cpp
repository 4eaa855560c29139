// The story section: the operation's card with the flight school and the operation's info.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetCareerSelectMission.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the story section with a single card in its middle and returns the widget behind it. The
// card shows a title, a description that starts empty, one wide button for the flight school and a
// smaller one for the operation's info. Both buttons call methods of WidgetCareerSelectMission,
// and the section itself keeps no state beyond the panel and the label stored there.
WidgetCareerSelectMission* BuildSelectMissionCareer(GameObject* sections) {
    GameObject* go = GameObject::Create("SelectMissionCareer", sections);
    auto* w = go->AddComponent<WidgetCareerSelectMission>();
    eui::Panel* main = MakePanel(go, "Main", {0.5f, 0.5f}, {0, 0}, {1, 1});
    // Stretch lays the panel out against its parent with an inset of 84, so the size of {1, 1}
    // above is just a start.
    main->Stretch(0, 0, 0, 84);
    w->contMain = main;
    eui::Panel* card = MakePanel(Obj(main), "Card", {0.5f, 0.5f}, {0, 0}, {760, 460});
    Back(Obj(card), "popup");
    MakeLabel(Obj(card), "Title", "%career_title%", 36, {0.5f, 1}, {0, -24}, {600, 56},
              eui::TextAlign::Center, true, true)
        ->color = kGold;
    w->lblDescription = MakeLabel(Obj(card), "Description", "", 24, {0.5f, 1}, {0, -86}, {680, 44},
                                  eui::TextAlign::Center, false, true);
    // The button has no caption of its own; the emblem and the two texts are its children, so they
    // move with it. The texts start at 130, clear of the emblem, which ends at 24 + 88 = 112.
    eui::Button* school =
        MakeButton(Obj(card), "FlightSchool", "button blue", "", {0.5f, 0.5f}, {0, -20}, {620, 150},
                   Call(w, &WidgetCareerSelectMission::btnFlightSchool_Clicked));
    MakeSprite(Obj(school), "Emblem", "icon star", {0, 0.5f}, {24, 0}, {88, 88});
    MakeLabel(Obj(school), "Name", "%career_school%", 30, {0, 1}, {130, -22}, {460, 50}, eui::TextAlign::Left,
              true, true);
    MakeLabel(Obj(school), "Description", "%career_school_desc%", 20, {0, 0}, {130, 22}, {460, 56},
              eui::TextAlign::Left, false, true)
        ->color = kPale;
    MakeButton(Obj(card), "Info", "button gray", "%btn_info%", {0.5f, 0}, {0, 30}, {240, 70},
               Call(w, &WidgetCareerSelectMission::btnInfo_Clicked));
    return w;
}

} // namespace ui::screens
