// The reward wheel popup: the wheel with its twelve prizes under a fixed
// pointer on the left; the title, the prize or come-back-later text and the
// one main button (watch a video, spin, OK) on the right.
#include "ui/screens/ScreenBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/WidgetWheelOfFortune.h"
#include "ui/screens/ScreenKit.h"

#include <cmath>
#include <numbers>
#include <string>

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

// The cross goes through the manager's static GoBacK and needs no widget, so it fits any popup
// box. It stands outside an unnamed namespace and therefore has external linkage.
eui::Button* CloseCross(GameObject* box) {
    eui::Button* close = MakeButton(box, "Close", "button red", "", {1, 1}, {-40, -40}, {60, 60},
                                    [] { GUIManager::GoBacK(); });
    Icon(close, "icon close", {34, 34});
    return close;
}

WidgetWheelOfFortune* BuildSpinwheel(GameObject* popups) {
    GameObject* go = GameObject::Create("Spinwheel", popups);
    auto* w = go->AddComponent<WidgetWheelOfFortune>();
    eui::Panel* box = nullptr;
    w->contMain = PopupFrame(go, &box, {1040, 600});
    CloseCross(Obj(box));

    // The wheel: section k sits 30k degrees clockwise of the pointer, so a turn
    // of 30k degrees brings it under the pointer.
    eui::Panel* wheelArea = MakePanel(Obj(box), "Wheel", {0, 0.5f}, {40, -10}, {480, 480});
    // At 560 across in a 480 area, the lamps reach 40 past it on each side, like a halo. The
    // negative depth puts them behind the wheel.
    eui::Sprite* lamps = MakeSprite(Obj(wheelArea), "Lamps", "glow gold", {0.5f, 0.5f}, {}, {560, 560});
    lamps->depth = -2;
    w->backLamps = lamps;
    // The disc, the hub and the prize sections are children of this panel, so turning it carries
    // them along. The pointer is a child of wheelArea and stays put.
    eui::Panel* spinner = MakePanel(Obj(wheelArea), "Spinner", {0.5f, 0.5f}, {}, {460, 460});
    MakeSprite(Obj(spinner), "Disc", "radar back", {0.5f, 0.5f}, {}, {460, 460});
    MakeSprite(Obj(spinner), "Hub", "icon wheel", {0.5f, 0.5f}, {}, {120, 120});
    w->Spinner = Obj(spinner);
    for (int k = 0; k < WidgetWheelOfFortune::SWSections; ++k) {
        // Angles count anticlockwise from the right, so 90 is the top and subtracting goes
        // clockwise: k = 0 gives (0, 160), k = 3 gives (160, 0) and k = 6 gives (0, -160). The
        // step of 30 fits twelve sections, so it has to change together with SWSections.
        const float angle = (90.0f - 30.0f * static_cast<float>(k)) * std::numbers::pi_v<float> / 180.0f;
        const Vector2 at{160.0f * std::cos(angle), 160.0f * std::sin(angle)};
        eui::Panel* section = MakePanel(Obj(spinner), "Section" + std::to_string(k), {0.5f, 0.5f}, at, {96, 80});
        auto& c = w->WheelSections[static_cast<size_t>(k)];
        c.icon = MakeSprite(Obj(section), "Icon", "icon gold", {0.5f, 1}, {}, {44, 44});
        eui::Label* value = MakeLabel(Obj(section), "Value", "0", 20, {0.5f, 0}, {}, {96, 26},
                                      eui::TextAlign::Center, true);
        value->color = kGold;
        c.lblValue = value;
    }
    MakeSprite(Obj(wheelArea), "Pointer", "arrow down", {0.5f, 1}, {0, 18}, {56, 56});

    // The right column.
    eui::Panel* right = MakePanel(Obj(box), "Right", {1, 0.5f}, {-60, -10}, {420, 500});
    MakeLabel(Obj(right), "Title", "%wheel_title%", 36, {0.5f, 1}, {0, -10}, {400, 50}, eui::TextAlign::Center, true,
              true)
        ->color = kGold;
    // The prize and the come-back-later text share the centre point (0, 30) and both are built
    // active, so they cover each other until one is hidden.
    eui::Panel* prize = MakePanel(Obj(right), "Prize", {0.5f, 0.5f}, {0, 30}, {400, 200});
    MakeSprite(Obj(prize), "Glow", "glow gold", {0.5f, 0.5f}, {}, {220, 220})->depth = -1;
    MakeSprite(Obj(prize), "Gift", "icon gift", {0.5f, 0.5f}, {}, {140, 140});
    w->objWinPrize = Obj(prize);
    eui::Label* later = MakeLabel(Obj(right), "ComeBackLater", "%wheel_come_back%", 26, {0.5f, 0.5f}, {0, 30},
                                  {400, 160}, eui::TextAlign::Center, false, true);
    later->color = kPale;
    w->objComebakLater = Obj(later);
    w->objPrizeParticle = Effect(Obj(right), "PrizeParticle", {0.5f, 0.5f}, {0, 30}, {320, 320});

    eui::Panel* row = MakePanel(Obj(right), "MainRow", {0.5f, 0}, {0, 20}, {420, 90});
    eui::Button* main = MakeButton(Obj(row), "Main", "button green", "", {0.5f, 0.5f}, {}, {260, 84},
                                   Call(w, &WidgetWheelOfFortune::btnMain_Clicked));
    w->btnMain = main;
    // Makes one caption in the middle of the main button. The three lie on top of each other, and
    // the lambda returns the object rather than the label so that each can be switched on its own.
    // Capturing main by reference works because the lambda is used up within this function.
    auto caption = [&](const char* name, const char* key) {
        return Obj(MakeLabel(Obj(main), name, key, 24, {0.5f, 0.5f}, {0, 2}, {244, 76}, eui::TextAlign::Center, true,
                             true));
    };
    w->objView = caption("View", "%shop_watch_video%");
    w->objSpin = caption("Spin", "%wheel_spin%");
    w->objOK = caption("OK", "%btn_ok%");
    // The sprite names run against the field names because the arrows point inward: the one to the
    // right of the button shows a left arrow.
    w->arrowRight = MakeSprite(Obj(row), "ArrowRight", "arrow left", {0.5f, 0.5f}, {148, 0}, {40, 40});
    w->arrowLeft = MakeSprite(Obj(row), "ArrowLeft", "arrow right", {0.5f, 0.5f}, {-186, 0}, {40, 40});
    // Drawn from their left edges, both arrows stand about as far off the button.
    w->arrowLeft->pivot = {0, 0.5f};
    // The button reaches from -130 to 130. The right arrow covers 148 to 188, a gap of 18, and the
    // left one -186 to -146, a gap of 16.
    w->arrowRight->pivot = {0, 0.5f};
    go->SetActive(false);
    return w;
}

} // namespace ui::screens
