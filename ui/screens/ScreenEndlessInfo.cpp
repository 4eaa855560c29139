// The endless mission's info popup, to the right of the map so the selected
// icon and its frame stay in view: picture, name, description, prize and
// difficulty, and the start or the unlock-sooner button.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetEndlessInfo.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the popup with its own full-screen panel in place of the shared popup frame, because the
// box has to sit off centre. The upper part describes the mission; the lower part holds two
// alternatives, start or unlock, which are built on the same spot and both left active. The widget
// gets the object of each alternative and has to hide one of them. The popup's own object is left
// active too.
WidgetEndlessInfo* BuildEndlessInfo(GameObject* popups) {
    GameObject* go = GameObject::Create("EndlessInfo", popups);
    auto* w = go->AddComponent<WidgetEndlessInfo>();
    eui::Panel* main = FullPanel(go, "Main", Color(0, 0, 0, 0.25f));
    // Makes the dimmed panel itself a target for input, so a press beside the box lands here
    // instead of on the map behind it.
    main->raycastTarget = true;
    w->contMain = main;
    // Moves the box 410 to the right and 42 down from the middle of the screen.
    eui::Panel* box = MakePanel(Obj(main), "Box", {0.5f, 0.5f}, {410, -42}, {420, 580});
    Back(Obj(box), "popup");
    eui::Button* close = MakeButton(Obj(box), "Close", "button red", "", {1, 1}, {-12, -12}, {52, 52},
                                    Call(w, &WidgetEndlessInfo::btnClose_Clicked));
    Icon(close, "icon close", {30, 30});
    w->sprSplash = MakeSprite(Obj(box), "Splash", "panel light", {0.5f, 1}, {0, -72}, {380, 150},
                              eui::SpriteType::Sliced);
    // The field is a handle, so Get() fetches the sprite whose object becomes the emblem's parent.
    // The emblem therefore moves and hides with the splash.
    MakeSprite(Obj(w->sprSplash.Get()), "Emblem", "icon star", {0.5f, 0.5f}, {}, {80, 80});
    w->lblName = MakeLabel(Obj(box), "Name", "", 28, {0.5f, 1}, {-24, -14}, {320, 48}, eui::TextAlign::Center,
                           true, true);
    w->lblName->color = kGold;
    w->lblDescription = MakeLabel(Obj(box), "Description", "", 20, {0.5f, 1}, {0, -232}, {380, 64},
                                  eui::TextAlign::Center, false, true);
    eui::Panel* prize = MakePanel(Obj(box), "Prize", {0.5f, 1}, {0, -300}, {380, 48});
    MakeLabel(Obj(prize), "Caption", "%endless_prize%", 20, {0, 0.5f}, {4, 0}, {200, 40},
              eui::TextAlign::Left, true, true);
    // The amount takes the 100 units left of -4, up to -104; the icon ends at -110, which leaves a
    // gap of 6 between them.
    MakeSprite(Obj(prize), "Money", "icon silver", {1, 0.5f}, {-110, 0}, {32, 32});
    w->lblPrize =
        MakeLabel(Obj(prize), "Amount", "0", 24, {1, 0.5f}, {-4, 0}, {100, 40}, eui::TextAlign::Right, true);
    auto* stars = Make<eui::ProgressBar>(Obj(box), "Stars");
    stars->PinTo({0.5f, 1}, {0, -354});
    stars->sizeDelta = {380, 24};
    stars->fillSprite = "bar fill red";
    w->prgStars = stars;

    eui::Button* start = MakeButton(Obj(box), "Start", "button green", "%home_start%", {0.5f, 0}, {0, 24},
                                    {300, 84}, Call(w, &WidgetEndlessInfo::btnStart_Clicked));
    MakeSprite(Obj(start), "Energy", "icon energy", {1, 0.5f}, {-14, 0}, {34, 34});
    w->btnStart = Obj(start);
    // With a height of 176 and an offset of 20, this block reaches 196 above the box's lower edge.
    // The stars bar ends 378 below the top of the 580 high box, so just 6 units separate them; a
    // taller block would run into the bar.
    eui::Panel* unlock = MakePanel(Obj(box), "Unlock", {0.5f, 0}, {0, 20}, {390, 176});
    w->lblUnlockText = MakeLabel(Obj(unlock), "Text", "", 20, {0.5f, 1}, {0, 0}, {380, 76},
                                 eui::TextAlign::Center, false, true);
    // The button gets an empty caption because its text, coin and price are separate children
    // placed side by side.
    eui::Button* sooner = MakeButton(Obj(unlock), "UnlockSooner", "button orange", "", {0.5f, 0}, {0, 4},
                                     {300, 84}, Call(w, &WidgetEndlessInfo::btnUnlockSooner_Clicked));
    MakeLabel(Obj(sooner), "Caption", "%endless_unlock%", 24, {0, 0.5f}, {18, 2}, {150, 44},
              eui::TextAlign::Left, true, true);
    MakeSprite(Obj(sooner), "Gold", "icon gold", {1, 0.5f}, {-108, 0}, {34, 34});
    w->lblUnlockGold =
        MakeLabel(Obj(sooner), "Amount", "0", 24, {1, 0.5f}, {-14, 2}, {90, 44}, eui::TextAlign::Right, true);
    // Despite its name, this field holds the whole unlock panel, so the explaining text and the
    // button are switched together.
    w->btnUnlockSooner = Obj(unlock);
    return w;
}

} // namespace ui::screens
