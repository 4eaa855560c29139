// The match search popup: the title, a row of planes that light up in turn,
// the spinner with the seconds left, the "connecting" line and Cancel.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIWaiting.h"
#include "ui/WidgetOnlineSearch.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Sets up two alternative states in one box: the "Waiting" group with ring and seconds, and the
// "Connecting" line. Both sit 22 units below the middle, so they must take turns.
WidgetOnlineSearch* BuildOnlineSearch(GameObject* popups) {
    GameObject* go = GameObject::Create("OnlineSearch", popups);
    auto* w = go->AddComponent<WidgetOnlineSearch>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {600, 340});
    MakeLabel(Obj(box), "Title", "%search_title%", 30, {0.5f, 1}, {0, -24}, {540, 44}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;

    // Eight planes, one for each place of a match.
    constexpr int kPlanes = 8;
    constexpr float kStep = 60;
    for (int i = 0; i < kPlanes; ++i) {
        // Centres the row: the middle index is 3.5, so x runs from -210 to 210 and 48-unit icons
        // stand 12 apart. The float divisor matters, since whole-number division would give 3 and
        // push the row 30 units right.
        const float x = (static_cast<float>(i) - (kPlanes - 1) / 2.0f) * kStep;
        w->Planes.emplace_back(MakeSprite(Obj(box), "Plane " + std::to_string(i), "icon radar player", {0.5f, 0.5f},
                                          {x, 52}, {48, 48}));
    }

    GameObject* waiting = GameObject::Create("Waiting", Obj(box));
    auto* ring = MakeSprite(waiting, "Ring", "lock ring", {0.5f, 0.5f}, {0, -22}, {64, 64});
    Obj(ring)->AddComponent<GUIWaiting>();
    // Same place and size as the ring, but its sibling and not its child, so what GUIWaiting does
    // to the ring does not carry over to the number.
    w->lblTimeLeft = MakeLabel(waiting, "TimeLeft", "", 22, {0.5f, 0.5f}, {0, -22}, {64, 64}, eui::TextAlign::Center,
                               true);
    w->objWaiting = waiting;

    GameObject* connecting = GameObject::Create("Connecting", Obj(box));
    MakeLabel(connecting, "Text", "%lbl_loading%", 26, {0.5f, 0.5f}, {0, -22}, {540, 40}, eui::TextAlign::Center, true,
              true)
        ->color = kPale;
    // Off at the start, while "Waiting" stays on, so the popup begins in the countdown state.
    connecting->SetActive(false);
    w->objConnecting = connecting;

    MakeButton(Obj(box), "Cancel", "button red", "%btn_cancel%", {0.5f, 0}, {0, 30}, {220, 70},
               Call(w, &WidgetOnlineSearch::btnCancel_Clicked));
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
