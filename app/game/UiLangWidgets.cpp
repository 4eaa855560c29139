/*
 * Lists the labels, sprites and pictures of the UI toolkit for the localisation and applies text,
 * font, sprite and texture changes to them by handle. Each listing call clears its own table and
 * refills it with instance ID to engine handle, and the setters find their widget again through
 * Lookup. A setter may be given an ID that the last listing did not contain; Lookup then scans the
 * widgets of that type once more. Objects switched on or off are found by name in the world
 * instead, without a table.
 */
#include "app/game/UiLangWidgets.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localisation.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/text/Font.h"

namespace app {

namespace ui = engine::ui;

// Returns null for an ID that even a fresh scan does not turn up, and the handle itself may yield
// null, so callers test the result before use. Each unknown ID costs a full scan.
template <typename T>
T* UiLangWidgets::Lookup(std::unordered_map<WidgetHandle, engine::Handle<T>>& table, WidgetHandle h) {
    auto it = table.find(h);
    if (it == table.end()) {
        // Not listed yet (made after the last listing): look through every widget once.
        for (T* w : ui::FindAllWidgets<T>()) table[w->GetInstanceID()] = w;
        // Searched again because the refill may have rehashed the table, which makes old iterators
        // invalid.
        it = table.find(h);
        if (it == table.end()) return nullptr;
    }
    return it->second.Get();
}

std::vector<LabelInfo> UiLangWidgets::Labels() {
    std::vector<LabelInfo> out;
    m_labels.clear();
    for (ui::Label* l : ui::AllLabels()) {
        m_labels[l->GetInstanceID()] = l;
        out.push_back(LabelInfo{l->GetInstanceID(), l->gameObject()->name, l->font, l->text});
    }
    return out;
}

void UiLangWidgets::SetLabelFont(WidgetHandle label, const std::string& font) {
    ui::Label* l = Lookup(m_labels, label);
    if (!l) return;
    // A missing font only earns a warning; the name is set on the label all the same.
    if (!ui::Fonts::Find(font)) engine::Log::Warning("No font named '" + font + "' for label " + l->Path());
    l->font = font;
}

void UiLangWidgets::SetLabelText(WidgetHandle label, const std::string& text) {
    ui::Label* l = Lookup(m_labels, label);
    if (!l) return;
    l->text = text;
    l->fixText = true;
}

std::vector<SpriteInfo> UiLangWidgets::Sprites() {
    std::vector<SpriteInfo> out;
    m_sprites.clear();
    for (ui::Sprite* s : ui::AllSprites()) {
        m_sprites[s->GetInstanceID()] = s;
        out.push_back(SpriteInfo{s->GetInstanceID(), s->spriteName});
    }
    return out;
}

void UiLangWidgets::SetSpriteName(WidgetHandle sprite, const std::string& spriteName) {
    if (ui::Sprite* s = Lookup(m_sprites, sprite)) ui::RenameSprite(*s, spriteName);
}

std::vector<TextureInfo> UiLangWidgets::Textures() {
    std::vector<TextureInfo> out;
    m_textures.clear();
    for (ui::TextureWidget* t : ui::AllTextures()) {
        m_textures[t->GetInstanceID()] = t;
        out.push_back(TextureInfo{t->GetInstanceID(), t->texture ? t->texture->name : std::string()});
    }
    return out;
}

void UiLangWidgets::SetTexture(WidgetHandle picture, const std::string& texture) {
    ui::TextureWidget* t = Lookup(m_textures, picture);
    if (t && !ui::SwapTexture(*t, texture)) engine::Log::Warning("No picture named '" + texture + "'");
}

void UiLangWidgets::SetObjectActive(const std::string& objectName, bool active) {
    // Matches are gathered before any is switched, so the world is not being walked while objects
    // change state. Every object of that name is switched, not just the first.
    std::vector<engine::GameObject*> found;
    engine::World::ForEach([&](engine::GameObject* go) {
        if (go->name == objectName) found.push_back(go);
    });
    for (engine::GameObject* go : found) go->SetActive(active);
}

} // namespace app
