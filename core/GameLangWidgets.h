#pragma once
// What the language needs from the widget toolkit. The toolkit implements it
// over every interface element in memory, inactive ones included, and hands it
// to GameDic::Widgets; headless runs and tests leave it unset or use a fake.
#include <cstdint>
#include <string>
#include <vector>

/// An interface element, as the toolkit names it; valid until the toolkit's next change of scene.
using WidgetHandle = uint64_t;

/// A text label.
struct LabelInfo {
    WidgetHandle Handle = 0;
    std::string Name; ///< the object's name (for the log)
    std::string Font; ///< name of the label's font; empty when it has none
    std::string Text; ///< the text as set in the scene ("%home_start%")
};

/// A sprite of an atlas.
struct SpriteInfo {
    WidgetHandle Handle = 0;
    std::string SpriteName;
};

/// A picture showing a whole texture.
struct TextureInfo {
    WidgetHandle Handle = 0;
    std::string Texture;
};

class LangWidgets {
public:
    virtual ~LangWidgets() = default;

    virtual std::vector<LabelInfo> Labels() = 0;
    virtual void SetLabelFont(WidgetHandle label, const std::string& font) = 0;
    /// Sets a text in logical order, as the dictionary holds it. A label of a
    /// right-to-left language passes its final text through TextShaper::LangFix
    /// once, just before drawing.
    virtual void SetLabelText(WidgetHandle label, const std::string& text) = 0;

    virtual std::vector<SpriteInfo> Sprites() = 0;
    virtual void SetSpriteName(WidgetHandle sprite, const std::string& spriteName) = 0;

    virtual std::vector<TextureInfo> Textures() = 0;
    virtual void SetTexture(WidgetHandle picture, const std::string& texture) = 0;

    /// Shows or hides every scene object of that name (store and language extras).
    virtual void SetObjectActive(const std::string& objectName, bool active) = 0;
};
