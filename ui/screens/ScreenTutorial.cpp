// The tutorial's parts of the fighting HUD: the assistant's message box over the
// controls hint at the bottom, the steering hand left of the middle, and the
// hints at the lock (round the reticle) and at the missile button. All start
// hidden; the tutorial switches them.
#include "ui/screens/ScreenBuilders.h"

#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/GUITypeWrite.h"
#include "ui/IncomingMessage.h"
#include "ui/WidgetStrike.h"
#include "ui/WidgetTutorial.h"
#include "ui/screens/ScreenKit.h"

namespace ui::screens {

using namespace ui::kit;
namespace eui = engine::ui;

namespace {

void BuildMessageBox(WidgetStrike* w, GameObject* hud) {
    GameObject* holder = GameObject::Create("IncomingMessage", hud);
    auto* message = holder->AddComponent<IncomingMessage>();
    // Above the controls hint, left of the weapons: nothing of the fight sits there.
    eui::Button* box = MakeButton(holder, "Box", "panel", "", {0.5f, 0}, {-120, 100}, {700, 118},
                                  Call(message, &IncomingMessage::HideMessage));
    box->pivot = {0.5f, 0};
    box->depth = 6;
    message->objBox = Obj(box);

    eui::Panel* face = MakePanel(Obj(box), "Assistant", {0, 0.5f}, {14, 0}, {84, 84});
    Back(Obj(face), "frame gold");
    MakeSprite(Obj(face), "Icon", "icon radar player", {0.5f, 0.5f}, {}, {52, 52})->color = kGold;

    eui::Label* text = MakeLabel(Obj(box), "Text", "", 22, {0, 1}, {112, -10}, {570, 74});
    text->pivot = {0, 1};
    text->color = kPale;
    auto* writer = Obj(text)->AddComponent<GUITypeWrite>();
    writer->label = text;
    writer->Delay = 0.02f;
    message->txtMessage = writer;

    message->lblTap = MakeLabel(Obj(box), "Tap", "%res_continue%", 18, {1, 0}, {-16, 8}, {220, 26},
                                eui::TextAlign::Right, true, true);
    message->lblTap->pivot = {1, 0};
    message->lblTap->color = kGold;
    // The pulse never fades the line out of reading.
    message->curvTap = engine::AnimationCurve{{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
    w->MissionIncomingMessage = message;
}

void BuildHand(WidgetStrike* w, GameObject* hud) {
    eui::Panel* hand = MakePanel(hud, "TutorialHand", {0.5f, 0.5f}, {-380, -40}, {190, 190});
    auto* motion = Obj(hand)->AddComponent<GUITutorialHand>();
    MakeSprite(Obj(hand), "Rim", "gauge", {0.5f, 0.5f}, {}, {170, 170})->alpha = 0.55f;
    MakeSprite(Obj(hand), "Left", "arrow left", {0, 0.5f}, {-6, 0}, {34, 34})->color = kGold;
    MakeSprite(Obj(hand), "Right", "arrow right", {1, 0.5f}, {6, 0}, {34, 34})->color = kGold;
    MakeSprite(Obj(hand), "Up", "arrow up", {0.5f, 1}, {0, 6}, {34, 34})->color = kGold;
    MakeSprite(Obj(hand), "Down", "arrow down", {0.5f, 0}, {0, -6}, {34, 34})->color = kGold;
    eui::Sprite* knob = MakeSprite(Obj(hand), "Knob", "slider thumb", {0.5f, 0.5f}, {}, {70, 70});
    MakeSprite(Obj(knob), "Finger", "icon roll", {0.5f, 0.5f}, {}, {40, 40});
    motion->wdgKnob = knob;
    w->tutHand = Obj(hand);
}

/// A pulsing gold frame round a weapon button, with a glow behind it.
GameObject* SlotHint(GameObject* slot, float size) {
    eui::Panel* hint = MakePanel(slot, "TutorialHint", {0.5f, 0.5f}, {}, {size + 16, size + 16});
    auto* pulse = Obj(hint)->AddComponent<GUITutorialPulse>();
    eui::Sprite* glow = MakeSprite(Obj(hint), "Glow", "glow gold", {0.5f, 0.5f}, {}, {size + 40, size + 40});
    glow->depth = -1;
    eui::Sprite* frame = MakeSprite(Obj(hint), "Frame", "frame gold", {0.5f, 0.5f}, {}, {size + 16, size + 16},
                                    eui::SpriteType::Sliced);
    frame->depth = 2;
    pulse->Widgets = {engine::Handle<eui::Widget>(glow), engine::Handle<eui::Widget>(frame)};
    return Obj(hint);
}

void BuildMissileHints(WidgetStrike* w, GameObject* hud) {
    // Round the reticle: hold the enemy here.
    eui::Panel* lock = MakePanel(hud, "TutorialLockHint", {0.5f, 0.5f}, {}, {150, 150});
    auto* lockPulse = Obj(lock)->AddComponent<GUITutorialPulse>();
    eui::Sprite* ring = MakeSprite(Obj(lock), "Frame", "marker frame", {0.5f, 0.5f}, {}, {120, 120});
    ring->color = kGold;
    lockPulse->Widgets.emplace_back(ring);

    // On the missile button; a fighter without missiles shoots with its gun, so the hint goes there instead.
    GameObject* missile = SlotHint(w->Slot3->gameObject(), 96);
    GameObject* gun = SlotHint(w->Slot1->gameObject(), 118);
    gun->GetComponent<GUITutorialPulse>()->HiddenWhileShown = w->Slot3->gameObject();

    w->tutMissileEffects = {engine::Handle<GameObject>(Obj(lock)), engine::Handle<GameObject>(missile),
                            engine::Handle<GameObject>(gun)};
}

} // namespace

void BuildTutorialParts(WidgetStrike* w, GameObject* hud) {
    BuildHand(w, hud);
    BuildMissileHints(w, hud);
    BuildMessageBox(w, hud);
}

} // namespace ui::screens
