/*
 * Creates the game objects that the screen builders put together, each with one widget set up in
 * code. Most functions follow one path: make a named child under a parent, set its look, place it
 * by anchor and offset, and return the widget so that the caller can adjust it further. The larger
 * pieces are built from the smaller ones: a button makes its own caption label, an icon is a
 * centred sprite, and a popup is a full panel holding a framed box. Nothing is remembered here
 * between calls.
 */
#include "ui/screens/ScreenKit.h"

#include "core/GameDic.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/MenuWidget.h"

namespace ui::kit {

namespace eui = engine::ui;

// Turns a widget into the parent for the next call. It reads through the pointer at once, so `w`
// must not be null.
GameObject* Obj(eui::Widget* w) { return w->gameObject(); }

eui::Panel* MakePanel(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset, Vector2 size) {
    auto* p = Make<eui::Panel>(parent, name);
    p->PinTo(at, offset);
    p->sizeDelta = size;
    return p;
}

eui::Panel* FullPanel(GameObject* parent, const std::string& name, Color background) {
    auto* p = Make<eui::Panel>(parent, name);
    p->Stretch();
    p->background = background;
    return p;
}

eui::Sprite* MakeSprite(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 at,
                        Vector2 offset, Vector2 size, eui::SpriteType type) {
    auto* s = Make<eui::Sprite>(parent, name);
    s->spriteName = sprite;
    s->type = type;
    s->PinTo(at, offset);
    s->sizeDelta = size;
    return s;
}

eui::Sprite* Back(GameObject* parent, const std::string& sprite, float alpha) {
    auto* s = Make<eui::Sprite>(parent, "Frame");
    s->spriteName = sprite;
    s->type = eui::SpriteType::Sliced;
    s->Stretch();
    s->alpha = alpha;
    // Below zero, so that siblings left at depth 0 cover the frame whenever they are added.
    s->depth = -1;
    return s;
}

eui::Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 at,
                      Vector2 offset, Vector2 box, eui::TextAlign align, bool bold, bool fixText) {
    auto* l = Make<eui::Label>(parent, name);
    l->text = text;
    l->fontSize = size;
    l->font = bold ? "DefaultBold" : "Default";
    l->alignment = align;
    l->PinTo(at, offset);
    l->sizeDelta = box;
    l->fixText = fixText;
    l->outlineWidth = 1.0f;
    l->outlineColor = Color(0, 0, 0, 0.6f);
    return l;
}

eui::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite,
                        const std::string& caption, Vector2 at, Vector2 offset, Vector2 size,
                        std::function<void()> onClick) {
    auto* b = Make<eui::Button>(parent, name);
    b->spriteName = sprite;
    b->type = eui::SpriteType::Sliced;
    b->PinTo(at, offset);
    b->sizeDelta = size;
    // The caption box is inset from the button: a 260 x 76 button gets a 244 x 68 label, raised by
    // 2 units.
    if (!caption.empty())
        MakeLabel(Obj(b), "Label", caption, 22, {0.5f, 0.5f}, {0, 2}, {size.x - 16, size.y - 8},
                  eui::TextAlign::Center, true, true);
    // An empty function is not registered, since calling one would throw. The lambda drops the
    // pointer event so that handlers need no arguments, and owns the moved function for as long as
    // the listener lives.
    if (onClick) b->onClick.AddListener([f = std::move(onClick)](const eui::PointerEvent&) { f(); });
    return b;
}

eui::Label* Wrapping(eui::Label* label) {
    // With no language loaded the null test gives false, so the label falls back to left-to-right.
    label->rightToLeft = GameDic::Lang && IsRightToLeft(GameDic::Lang->EnumLang);
    return label;
}

eui::Sprite* Icon(eui::Widget* on, const std::string& sprite, Vector2 size) {
    return MakeSprite(Obj(on), "Icon", sprite, {0.5f, 0.5f}, {}, size);
}

GameObject* Effect(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset, Vector2 size,
                   const char* sprite) {
    eui::Sprite* s = MakeSprite(parent, name, sprite, at, offset, size);
    s->depth = -1;
    Obj(s)->AddComponent<MenuEffect>();
    Obj(s)->SetActive(false);
    return Obj(s);
}

eui::Panel* PopupFrame(GameObject* go, eui::Panel** box, Vector2 size) {
    eui::Panel* main = FullPanel(go, "Main", Color(0, 0, 0, 0.6f));
    main->raycastTarget = true;
    *box = MakePanel(Obj(main), "Box", {0.5f, 0.5f}, {}, size);
    Back(Obj(*box), "popup");
    return main;
}

} // namespace ui::kit
