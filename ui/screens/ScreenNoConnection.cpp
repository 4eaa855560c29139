// The no-connection badge: an antenna whose bars fill up while the server cannot be reached.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUINoConnection.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

GUINoConnection* BuildNoConnection(GameObject* root) {
    eui::Panel* layer = FullPanel(root, "NoConnectionLayer");
    layer->depth = kToastDepth;
    // Top centre, under the top bar and the HUD's mode panel, clear of the radar and the reticle.
    eui::Panel* box = MakePanel(Obj(layer), "NoConnection", {0.5f, 1}, {0, -150}, {96, 84});
    Back(Obj(box), "panel", 0.9f);
    auto* badge = Obj(box)->AddComponent<GUINoConnection>();
    // A red mast, then four bars that grow to the right.
    eui::Sprite* mast = MakeSprite(Obj(box), "Mast", "bar fill red", {0, 0}, {22, 38}, {8, 52},
                                   eui::SpriteType::Sliced);
    (void)mast;
    for (int i = 0; i < 4; ++i) {
        const float h = 14.0f + 11.0f * static_cast<float>(i);
        eui::Sprite* bar = MakeSprite(Obj(box), "Bar" + std::to_string(i), "bar fill", {0, 0},
                                      {40.0f + 13.0f * static_cast<float>(i), 12 + h / 2}, {9, h},
                                      eui::SpriteType::Sliced);
        badge->Bars.push_back(Obj(bar));
    }
    Obj(box)->SetActive(false);
    return badge;
}

} // namespace ui::screens
