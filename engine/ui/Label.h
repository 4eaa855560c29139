#pragma once
// A text: font by name, size, colour, alignment, overflow handling, outline.
// Right-to-left text (Persian, Arabic) arrives shaped and in visual order from
// the localisation's text fixer; the label only aligns and wraps it.
#include "engine/InvariantText.h"
#include "engine/ui/Widget.h"
#include "engine/ui/text/TextLayout.h"

#include <initializer_list>
#include <string>

namespace engine::ui {

enum class Overflow {
    ShrinkContent, ///< keep the rectangle, make the text smaller until it fits
    ClampContent,  ///< keep the rectangle and size, drop the lines that do not fit
    ResizeFreely,  ///< one line per line feed; the rectangle takes the text's size
    ResizeHeight,  ///< wrap at the width; the height takes the text's height
};

enum class VerticalAlign { Top, Middle, Bottom };

class Label : public Widget {
public:
    std::string text;
    /// The font's registered name; localisation swaps fonts by it.
    std::string font = "Default";
    /// In interface units, before the text-scale setting.
    float fontSize = 24.0f;
    TextAlign alignment = TextAlign::Left;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    Overflow overflow = Overflow::ShrinkContent;
    /// Breaks lines at the width (ResizeFreely never wraps).
    bool wrap = true;
    int maxLines = 0;
    float spacingX = 0;
    float lineSpacing = 0;
    /// Visual-order right-to-left text: wrapped lines are taken from the right end.
    bool rightToLeft = false;
    /// Outline around the glyphs, in interface units; 0 draws none.
    float outlineWidth = 0;
    Color outlineColor = Color::black;
    /// Characters shown, from the first; -1 shows all (typewriters reveal with it).
    int visibleCharacters = -1;
    /// The text is in logical order and goes through Settings' text fixer before it is drawn
    /// (set for dictionary texts; texts the game already fixed leave it off).
    bool fixText = false;

    void SetText(std::string value) { text = std::move(value); }
    /// Sets the text from a composite format ("{0:N0}", "Ammo {0}") in the invariant culture.
    void SetFormat(std::string_view format, std::initializer_list<FormatArg> args) { text = Format(format, args); }

    const char* Kind() const override { return "Label"; }
    std::string InspectText() const override;
    Vector2 ResolveSize(Vector2 anchoredSize, float scale) override;
    void Populate(DrawContext& dc) override;

    /// The text's size in interface units at the last layout.
    Vector2 textSize() const;
    /// The pixel size glyphs were last rasterised at (after shrinking).
    int pixelSize() const { return m_pixelSize; }
    /// Lines of the last layout.
    int lineCount() const { return static_cast<int>(m_block.lines.size()); }
    const TextBlock& block() const { return m_block; }
    /// Where a caret after the last character sits, in the widget's local space.
    Vector2 CaretPosition() const;
    /// The text as drawn: `text`, or its fixed form when `fixText` holds.
    const std::string& shownText();
    /// Set, or a dictionary text the fixer shaped into right-to-left display order.
    bool readsRightToLeft();

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        uint64_t fontGeneration = 0;
        int basePixels = 0;
        int boxW = 0, boxH = 0;
        Overflow overflow{};
        TextAlign align{};
        bool wrap = true, rtl = false;
        int maxLines = 0;
        float spacingX = 0, lineSpacing = 0;
        bool operator==(const Key& o) const;
    };
    const Font* ResolveFont() const;
    void Relayout(const Key& key, float scale);
    Rect TextBox() const;

    Key m_key;
    bool m_hasLayout = false;
    std::string m_fixedSource, m_fixed;
    uint64_t m_fixedGeneration = 0;
    bool m_fixedRtl = false;
    TextBlock m_block;
    int m_pixelSize = 0;
    float m_scale = 1.0f;
};

} // namespace engine::ui
