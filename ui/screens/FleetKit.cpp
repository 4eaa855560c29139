#include "ui/screens/FleetKit.h"

#include "engine/ui/Label.h"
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

eui::Label* PriceTag(GameObject* parent, Vector2 at, Vector2 offset, engine::Handle<GameObject>& gold,
                     engine::Handle<GameObject>& money, float size) {
    gold = Obj(MakeSprite(parent, "Gold", "icon gold", at, {offset.x - 40, offset.y}, {size, size}));
    money = Obj(MakeSprite(parent, "Money", "icon silver", at, {offset.x - 40, offset.y}, {size, size}));
    return MakeLabel(parent, "Price", "0", size * 0.85f, at, {offset.x + 30, offset.y}, {110, size + 6},
                     eui::TextAlign::Left, true);
}

} // namespace ui::fleetkit
