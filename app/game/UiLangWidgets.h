#pragma once
// The localisation's view of the widget toolkit: every label, sprite and
// picture in memory (inactive ones included) and the swaps GameLang applies.
#include "core/GameLangWidgets.h"

#include "engine/Object.h"

#include <unordered_map>

namespace engine::ui {
class Label;
class Sprite;
class TextureWidget;
} // namespace engine::ui

namespace app {

class UiLangWidgets : public LangWidgets {
public:
    std::vector<LabelInfo> Labels() override;
    void SetLabelFont(WidgetHandle label, const std::string& font) override;
    /// The label keeps the logical text and fixes it (LangFix) once, when it is drawn.
    void SetLabelText(WidgetHandle label, const std::string& text) override;
    std::vector<SpriteInfo> Sprites() override;
    void SetSpriteName(WidgetHandle sprite, const std::string& spriteName) override;
    std::vector<TextureInfo> Textures() override;
    void SetTexture(WidgetHandle picture, const std::string& texture) override;
    void SetObjectActive(const std::string& objectName, bool active) override;

private:
    template <typename T> T* Lookup(std::unordered_map<WidgetHandle, engine::Handle<T>>& table, WidgetHandle h);
    std::unordered_map<WidgetHandle, engine::Handle<engine::ui::Label>> m_labels;
    std::unordered_map<WidgetHandle, engine::Handle<engine::ui::Sprite>> m_sprites;
    std::unordered_map<WidgetHandle, engine::Handle<engine::ui::TextureWidget>> m_textures;
};

} // namespace app
