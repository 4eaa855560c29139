// The end of the fight: an empty layer over the finishing shot until the results open.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Panel.h"
#include "ui/WidgetStrikeEnding.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;

WidgetStrikeEnding* BuildStrikeEnding(GameObject* sections) {
    GameObject* go = GameObject::Create("StrikeEnding", sections);
    auto* w = go->AddComponent<WidgetStrikeEnding>();
    w->contMain = FullPanel(go, "Main");
    return w;
}

} // namespace ui::screens
