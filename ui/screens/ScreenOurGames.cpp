// The our-games popup: one game of the maker at a time, its picture between
// the two arrows, its name, its prize and the install button under it.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "ui/WidgetOurGames.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds the fixed frame once and keeps handles to the parts that change with the game on show:
// picture, waiting text, prize, name and the install area. The arrows and the picture only report
// presses to the widget; no list of games is touched here.
WidgetOurGames* BuildOurGames(GameObject* popups) {
    GameObject* go = GameObject::Create("OurGames", popups);
    auto* w = go->AddComponent<WidgetOurGames>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {1040, 640});
    CloseCross(Obj(box));
    MakeLabel(Obj(box), "Title", "%home_our_games%", 32, {0.5f, 1}, {0, -36}, {600, 46}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;

    // The picture (16:9) in a frame; tapping it opens the game's store page.
    eui::Button* frame = MakeButton(Obj(box), "Picture", "frame", "", {0.5f, 1}, {0, -96}, {656, 372},
                                    Call(w, &WidgetOurGames::btnPicture_Clicked));
    auto* picture = Make<eui::TextureWidget>(Obj(frame), "Texture");
    picture->PinTo({0.5f, 0.5f});
    // Eight units narrower than the frame on each side and six at top and bottom, so the border
    // stays visible around a 16:9 area.
    picture->sizeDelta = {640, 360};
    w->txtPicture = picture;
    // Lies in the middle of the same frame as the picture, so it is kept in `objWaiting` to be
    // switched on its own.
    eui::Label* waiting = MakeLabel(Obj(frame), "Waiting", "%lbl_loading%", 26, {0.5f, 0.5f}, {}, {400, 40},
                                    eui::TextAlign::Center, true, true);
    w->objWaiting = Obj(waiting);
    eui::Panel* prize = MakePanel(Obj(frame), "Prize", {1, 1}, {-16, -16}, {140, 52});
    Back(Obj(prize), "panel", 0.85f);
    MakeSprite(Obj(prize), "Gold", "icon gold", {0, 0.5f}, {12, 0}, {36, 36});
    w->lblPrize = MakeLabel(Obj(prize), "Amount", "+0", 26, {0, 0.5f}, {54, 0}, {80, 40}, eui::TextAlign::Left, true);
    w->lblPrize->color = kGold;
    w->objPrize = Obj(prize);

    // Icon returns the arrow sprite and not the button, so no pointer to the button is kept; its
    // click listener is the only link to the widget.
    Icon(MakeButton(Obj(box), "Left", "button blue", "", {0, 1}, {60, -227}, {76, 110},
                    Call(w, &WidgetOurGames::btnLeft_Clicked)),
         "arrow left", {40, 40});
    Icon(MakeButton(Obj(box), "Right", "button blue", "", {1, 1}, {-60, -227}, {76, 110},
                    Call(w, &WidgetOurGames::btnRight_Clicked)),
         "arrow right", {40, 40});

    w->lblName = MakeLabel(Obj(box), "Name", "", 28, {0.5f, 0}, {0, 118}, {640, 40}, eui::TextAlign::Center, true,
                           true);

    // Under the name: one of the two install buttons, or the installed mark.
    eui::Button* installPrize = MakeButton(Obj(box), "InstallPrize", "button green", "", {0.5f, 0}, {0, 24},
                                           {360, 80}, Call(w, &WidgetOurGames::btnInstall_Clicked));
    // Made by hand instead of through the button's caption, because MakeButton does not hand its
    // label back and this text has to be set later.
    w->lblInstallPrize = MakeLabel(Obj(installPrize), "Label", "", 24, {0.5f, 0.5f}, {0, 2}, {340, 70},
                                   eui::TextAlign::Center, true, true);
    // Both install buttons call the same handler with no argument, so it cannot tell from the call
    // which one was pressed.
    w->btnInstallPrize = installPrize;
    w->btnInstall = MakeButton(Obj(box), "Install", "button blue", "%our_install%", {0.5f, 0}, {0, 24}, {300, 80},
                               Call(w, &WidgetOurGames::btnInstall_Clicked));
    eui::Panel* installed = MakePanel(Obj(box), "Installed", {0.5f, 0}, {0, 30}, {300, 70});
    MakeSprite(Obj(installed), "Check", "icon check", {0, 0.5f}, {30, 0}, {48, 48});
    MakeLabel(Obj(installed), "Label", "%our_installed%", 26, {0, 0.5f}, {92, 0}, {200, 50}, eui::TextAlign::Left,
              true, true)
        ->color = kPale;
    w->objInstalled = Obj(installed);
    // The three alternatives share the bottom centre and would overlap, so all start off and at
    // most one should be on at a time.
    Obj(installPrize)->SetActive(false);
    Obj(w->btnInstall.Get())->SetActive(false);
    Obj(installed)->SetActive(false);
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
