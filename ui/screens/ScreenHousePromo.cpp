// The house promotion: one game of the maker over the whole screen, its name
// on a strip at the bottom, the countdown and the skip or close button at the
// top right. Shown by the desktop's own ad network in place of a video.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "ui/WidgetHousePromo.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

WidgetHousePromo* BuildHousePromo(GameObject* root) {
    // The layer stays on so the ad network finds the screen; its content is off between promotions.
    eui::Panel* layer = FullPanel(root, "HousePromo");
    layer->depth = kAdsDepth + 1;
    auto* w = Obj(layer)->AddComponent<WidgetHousePromo>();
    eui::Panel* main = FullPanel(Obj(layer), "Main", Color(0, 0, 0, 1));
    main->raycastTarget = true;
    GameObject* go = Obj(main);
    w->objMain = go;

    // The picture keeps 16:9 in the middle; taller screens get black above and below.
    eui::Button* game = MakeButton(go, "Game", "none", "", {0.5f, 0.5f}, {}, {1280, 720},
                                   Call(w, &WidgetHousePromo::btnGame_Clicked));
    auto* picture = Make<eui::TextureWidget>(Obj(game), "Texture");
    picture->Stretch();
    w->txtPicture = picture;

    eui::Panel* strip = MakePanel(go, "Strip", {0.5f, 0}, {0, 70}, {1280, 140});
    strip->background = Color(0, 0, 0, 0.55f);
    w->lblName = MakeLabel(Obj(strip), "Name", "", 44, {0, 0.5f}, {60, 0}, {760, 64}, eui::TextAlign::Left, true,
                           true);
    w->lblName->color = kGold;
    MakeButton(Obj(strip), "Store", "button green", "%our_install%", {1, 0.5f}, {-60, 0}, {260, 80},
               Call(w, &WidgetHousePromo::btnGame_Clicked));

    eui::Panel* corner = MakePanel(go, "Corner", {1, 1}, {-30, -30}, {380, 100});
    Back(Obj(corner), "panel", 0.8f);
    auto state = [&](const char* name, const char* key) {
        return Obj(MakeLabel(Obj(corner), name, key, 22, {0, 0.5f}, {16, 0}, {170, 60}, eui::TextAlign::Center,
                             true, true));
    };
    w->objRewardIn = state("RewardIn", "%promo_reward_in%");
    w->objCloseIn = state("CloseIn", "%promo_close_in%");
    w->objRewardReady = state("RewardReady", "%promo_reward_ready%");
    w->lblSeconds = MakeLabel(Obj(corner), "Seconds", "5", 40, {0, 0.5f}, {190, 0}, {60, 60}, eui::TextAlign::Center,
                              true);
    w->lblSeconds->color = kGold;
    eui::Button* close = MakeButton(Obj(corner), "Close", "button red", "", {1, 0.5f}, {-14, 0}, {100, 70},
                                    Call(w, &WidgetHousePromo::btnClose_Clicked));
    w->objSkipCaption = Obj(MakeLabel(Obj(close), "Skip", "%promo_skip%", 20, {0.5f, 0.5f}, {0, 2}, {88, 60},
                                      eui::TextAlign::Center, true, true));
    w->objCloseCaption = Obj(MakeLabel(Obj(close), "CloseLabel", "%btn_close%", 20, {0.5f, 0.5f}, {0, 2}, {88, 60},
                                       eui::TextAlign::Center, true, true));
    w->btnClose = close;
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
