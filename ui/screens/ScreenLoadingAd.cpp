// The overlay that waits for a rewarded video: the screen dims and a turning
// ring says a video is on its way. It takes every press meant for the screens below.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUILoadingAd.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

GUILoadingAd* BuildLoadingAd(GameObject* root) {
    eui::Panel* layer = FullPanel(root, "LoadingAd", Color(0, 0, 0, 0.7f));
    layer->depth = kAdsDepth;
    layer->raycastTarget = true;
    GameObject* go = Obj(layer);
    auto* w = go->AddComponent<GUILoadingAd>();
    eui::Panel* box = MakePanel(go, "Box", {0.5f, 0.5f}, {}, {420, 220});
    Back(Obj(box), "popup");
    // Pinned by its middle: it turns about it.
    w->Ring = Obj(MakeSprite(Obj(box), "Ring", "lock ring", {0.5f, 0.5f}, {0, 25}, {90, 90}));
    MakeLabel(Obj(box), "Label", "%lbl_loading%", 28, {0.5f, 0}, {0, 30}, {380, 44}, eui::TextAlign::Center, true,
              true)
        ->color = kPale;
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
