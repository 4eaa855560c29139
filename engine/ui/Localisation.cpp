/*
 * Gathers widgets through the world's objects and changes the font, sprite or texture they refer
 * to; the font and texture swaps look the name up first and leave the widget untouched when it is
 * unknown.
 */
#include "engine/ui/Localisation.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/text/Font.h"

namespace engine::ui {

std::vector<Label*> AllLabels() { return FindAllWidgets<Label>(); }
std::vector<Sprite*> AllSprites() { return FindAllWidgets<Sprite>(); }
std::vector<TextureWidget*> AllTextures() { return FindAllWidgets<TextureWidget>(); }

bool SwapFont(Label& label, const std::string& fontName) {
    // Without this check an unknown name would be stored and the label would draw in the default
    // font.
    if (!Fonts::Find(fontName)) return false;
    label.font = fontName;
    return true;
}

void RenameSprite(Sprite& sprite, const std::string& newName) {
    if (auto* b = dynamic_cast<Button*>(&sprite)) {
        // The looks are compared with the old name, so spriteName must be changed after this loop.
        for (std::string* look : {&b->hoverSprite, &b->pressedSprite, &b->disabledSprite})
            if (*look == sprite.spriteName) *look = newName;
    }
    sprite.spriteName = newName;
}

bool SwapTexture(TextureWidget& widget, const std::string& textureName) {
    TexturePtr t = Textures::Find(textureName);
    if (!t) return false;
    widget.texture = std::move(t);
    return true;
}

} // namespace engine::ui
