#pragma once
// The menu layer of the main scene: the interface root "_UIRoot" with the
// navigator, every screen built so far, and the navigator's screen tables.
class GUIManager;

namespace engine {
class GameObject;
}
namespace engine::ui {
class Panel;
}

namespace ui {

/// Builds "_UIRoot" under `parent` (a root object when null) and returns its navigator.
GUIManager* BuildMenuLayer(engine::GameObject* parent);

/// The game's logo (its title and star) on a panel that fills `parent`. The
/// loading scene and the splash screen show this same one in the same place,
/// so the player sees one logo that fades in, then out.
engine::ui::Panel* BuildGameLogo(engine::GameObject* parent);

/// Shows the fighting HUD: the navigator's Strike section, or in a scene
/// opened on its own (the ranges) a HUD of its own on its own interface root.
void ShowStrikeHud();

} // namespace ui
