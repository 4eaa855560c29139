/*
 * Builds ready-styled bars and price tags under a given parent; the caller keeps what is returned
 * or written to its handles and sets the real figures later.
 */
#include "ui/screens/FleetKit.h"

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "ui/screens/ScreenKit.h"

namespace ui::fleetkit {

using namespace ui::kit;
namespace eui = engine::ui;

eui::ProgressBar* FigureBar(GameObject* parent, const std::string& name, Vector2 offset, float width) {
    auto* bar = Make<eui::ProgressBar>(parent, name);
    bar->PinTo({0.5f, 1}, offset);
    bar->sizeDelta = {width, 18};
    bar->fillSprite = "bar fill gold";
    return bar;
}

// The measures follow `size`: 30 gives a 150 by 38 pill, 30-unit coins and a price text of 25.5.
eui::Label* PriceTag(GameObject* parent, Vector2 at, Vector2 offset, engine::Handle<GameObject>& gold,
                     engine::Handle<GameObject>& money, float size) {
    // A dark pill behind, so a price in the not-enough colour reads on any button.
    eui::Panel* tag = MakePanel(parent, "PriceTag", at, offset, {size * 5.0f, size + 8});
    Back(Obj(tag), "panel", 0.9f);
    // Both coins sit on the same spot and neither is hidden here, so the caller has to switch one
    // off.
    gold = Obj(MakeSprite(Obj(tag), "Gold", "icon gold", {0, 0.5f}, {6, 0}, {size, size}));
    money = Obj(MakeSprite(Obj(tag), "Money", "icon silver", {0, 0.5f}, {6, 0}, {size, size}));
    return MakeLabel(Obj(tag), "Price", "0", size * 0.85f, {1, 0.5f}, {-8, 0}, {size * 3.7f, size + 4},
                     eui::TextAlign::Center, true);
}

} // namespace ui::fleetkit
