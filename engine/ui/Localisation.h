#pragma once
// What localisation needs from the toolkit: every label, sprite and picture in
// memory, inactive ones included, and the swaps it applies to them.
#include "engine/GameObject.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace engine::ui {

class Label;
class Sprite;
class TextureWidget;

/// Every widget of a kind on a live object of any loaded scene, inactive ones included.
template <typename T> std::vector<T*> FindAllWidgets() {
    std::vector<T*> out;
    World::ForEach(
        [&](GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        },
        true);
    return out;
}

std::vector<Label*> AllLabels();
/// Sprites, buttons included (a button is a sprite with state looks).
std::vector<Sprite*> AllSprites();
std::vector<TextureWidget*> AllTextures();

/// Gives a label another font by name; false when no such font is registered.
bool SwapFont(Label& label, const std::string& fontName);
/// Renames a sprite (every state look of a button that used the old name follows).
void RenameSprite(Sprite& sprite, const std::string& newName);
/// Swaps a picture for the registered texture of that name; false when there is none.
bool SwapTexture(TextureWidget& widget, const std::string& textureName);

} // namespace engine::ui
