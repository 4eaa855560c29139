// The operations popup: five operation cards (the online ones with their
// connection lamp), the practice against bots below, and a close button.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/WidgetOperations.h"
#include "ui/screens/ScreenKit.h"

#include <string>

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// Builds five cards in one loop, where the index `op` picks the colour, emblem and position and is
// also the number given to the widget on a click. The lists in `w` are filled in that same order,
// so the loop order is part of the contract.
WidgetOperations* BuildOperations(GameObject* popups) {
    GameObject* go = GameObject::Create("Operations", popups);
    auto* w = go->AddComponent<WidgetOperations>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {1120, 560});
    MakeLabel(Obj(box), "Title", "%op_title%", 34, {0.5f, 1}, {0, -22}, {700, 56}, eui::TextAlign::Center,
              true, true)
        ->color = kGold;
    eui::Button* close = MakeButton(Obj(box), "Close", "button red", "", {1, 1}, {-16, -16}, {60, 60},
                                    Call(w, &WidgetOperations::btnClose_Clicked));
    Icon(close, "icon close", {34, 34});

    // One entry for each operation; the loop reads all five, so the two must grow together.
    const char* sprites[] = {"button blue", "button blue", "button green", "button green", "button green"};
    for (int op = 0; op < 5; ++op) {
        // The cards are 200 wide and 216 apart, which leaves gaps of 16. The centres run from -432
        // to 432 and the outer edges reach 532, inside the box's half width of 560.
        const float x = -432.0f + 216.0f * static_cast<float>(op);
        eui::Button* card =
            MakeButton(Obj(box), "Operation" + std::to_string(op), sprites[op], "", {0.5f, 0.5f}, {x, 20},
                       {200, 300}, [w, op] { w->btnOperation_Clicked(op); });
        auto* b = Obj(card)->AddComponent<GUIOperationButton>();
        // The same number the click handler receives, so the card and its press name the same
        // operation.
        b->OperationUID = op;
        b->lblName = MakeLabel(Obj(card), "Name", "", 26, {0.5f, 1}, {0, -24}, {180, 70},
                               eui::TextAlign::Center, true, true);
        MakeSprite(Obj(card), "Emblem",
                   op == 1   ? "icon star"
                   : op >= 2 ? "icon vs"
                             : "icon trophy",
                   {0.5f, 0.5f}, {0, 28}, {64, 64});
        b->lblDescription = MakeLabel(Obj(card), "Description", "", 17, {0.5f, 0}, {0, 94}, {180, 48},
                                      eui::TextAlign::Center, false, true);
        if (op >= 2)
            MakeLabel(Obj(card), "Online", "%op_online%", 18, {0.5f, 0}, {0, 56}, {170, 30},
                      eui::TextAlign::Center, false, true)
                ->color = kPale;
        b->icnLock = Obj(MakeSprite(Obj(card), "Lock", "icon lock", {0.5f, 0}, {0, 12}, {40, 40}));
        if (op >= 2) {
            eui::Sprite* lamp = MakeSprite(Obj(card), "Lamp", "white", {1, 1}, {-14, -14}, {18, 18});
            // Only operations 2 to 4 add a lamp, so this list is shifted: operation 2 is at index
            // 0 and operation 4 at index 2. The other two lists are indexed by `op` itself.
            w->GreenIcons.emplace_back(lamp);
        }
        w->operationButtons.emplace_back(b);
        // Parented to the box and not to the card, so that it can lie behind the card. It shares
        // the card's centre and shows 18 units past each edge.
        w->effects.emplace_back(
            Effect(Obj(box), "Glow" + std::to_string(op), {0.5f, 0.5f}, {x, 20}, {236, 336}, "glow"));
    }
    MakeButton(Obj(box), "Practice", "button orange", "%op_practice%", {0.5f, 0}, {216, 26}, {412, 76},
               Call(w, &WidgetOperations::btnPractice_Clicked));
    w->lblMMScore = MakeLabel(Obj(box), "MMScore", "", 18, {0, 0}, {24, 24}, {200, 30});
    return w;
}

} // namespace ui::screens
