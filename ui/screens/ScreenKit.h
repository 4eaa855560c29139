#pragma once
// The builders every screen is made of: panels, sprites, labels, buttons,
// icons and effects, with the house colours and the draw order of the layers.
// The layout is made for 1280 x 720 interface units. The interface root keeps
// that whole rectangle on screen (4:3 gets more height, 21:9 more width), and
// every group is anchored to the edge or the centre it belongs to, so nothing
// overlaps on any shape of screen from 4:3 to 21:9.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/SpriteMesh.h"
#include "engine/ui/text/TextLayout.h"

#include <functional>
#include <string>

namespace ui::kit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

inline constexpr Color kGold{1.0f, 0.84f, 0.35f, 1};
inline constexpr Color kPale{0.86f, 0.91f, 1.0f, 1};
inline constexpr Color kNight{0.04f, 0.06f, 0.10f, 1};

// Draw order under the interface root.
inline constexpr int kSectionsDepth = 0;
inline constexpr int kTopBarDepth = 10;
inline constexpr int kPopupsDepth = 20;
inline constexpr int kToastDepth = 30;
inline constexpr int kFpsDepth = 40;

/// A new object named `name` under `parent` with a T on it.
template <typename T> T* Make(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

GameObject* Obj(engine::ui::Widget* w);

/// A panel of `size` pinned at the anchor point `at`, moved by `offset`.
engine::ui::Panel* MakePanel(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset, Vector2 size);
/// A panel that fills its parent.
engine::ui::Panel* FullPanel(GameObject* parent, const std::string& name, Color background = Color::clear);
engine::ui::Sprite* MakeSprite(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 at,
                               Vector2 offset, Vector2 size,
                               engine::ui::SpriteType type = engine::ui::SpriteType::Simple);
/// A sliced frame that fills its parent, drawn behind its siblings.
engine::ui::Sprite* Back(GameObject* parent, const std::string& sprite, float alpha = 1.0f);
/// An outlined label; `fixText` for dictionary and database texts, which are shaped when drawn.
engine::ui::Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float size,
                             Vector2 at, Vector2 offset, Vector2 box,
                             engine::ui::TextAlign align = engine::ui::TextAlign::Left, bool bold = false,
                             bool fixText = false);
/// A sliced button with a dictionary caption ("%home_start%"); an empty caption gives none.
engine::ui::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite,
                               const std::string& caption, Vector2 at, Vector2 offset, Vector2 size,
                               std::function<void()> onClick);
/// A label whose text may wrap takes its lines from the right end in a right-to-left
/// language. The language is chosen after the screens are built: call it where the text is set.
engine::ui::Label* Wrapping(engine::ui::Label* label);
/// An icon centred on a button, drawn over it.
engine::ui::Sprite* Icon(engine::ui::Widget* on, const std::string& sprite, Vector2 size);
/// A glow behind an icon that plays once each time it is switched on; it starts off.
GameObject* Effect(GameObject* parent, const std::string& name, Vector2 at, Vector2 offset, Vector2 size,
                   const char* sprite = "glow gold");
/// A popup's dimmed backdrop (it takes the presses meant for the screen below)
/// with its box of `size` in the middle; returns the backdrop.
engine::ui::Panel* PopupFrame(GameObject* go, engine::ui::Panel** box, Vector2 size);

/// Calls `method` on the screen while it exists.
template <typename T> std::function<void()> Call(T* screen, void (T::*method)()) {
    return [h = engine::Handle<T>(screen), method] {
        if (T* t = h.Get()) (t->*method)();
    };
}

} // namespace ui::kit
