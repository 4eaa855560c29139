#pragma once
// The menu layer of the main scene: the interface root "_UIRoot" with the
// navigator, every screen built so far, and the navigator's screen tables.
class GUIManager;

namespace engine {
class GameObject;
}

namespace ui {

/// Builds "_UIRoot" under `parent` (a root object when null) and returns its navigator.
GUIManager* BuildMenuLayer(engine::GameObject* parent);

} // namespace ui
