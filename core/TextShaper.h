#pragma once
// Text preparation for display and for the game's text formats. The
// interface's navigator (GUIManager) forwards its LangFix, Unmark and
// ReplaceAt here.
//
// LangFix turns Persian and Arabic text from logical order into what a
// left-to-right glyph renderer draws correctly: letters joined into their
// presentation forms (lam-alef ligatures included), diacritics kept after
// their letters, digits left as typed, each line in visual order with a
// right-to-left base direction, and the invisible joining and direction
// characters removed. Shape a text once, just before it is drawn; a text
// that is already shaped must not be shaped again.
#include <string>
#include <string_view>

#include "core/GameLangTypes.h"

class TextShaper {
public:
    /// LangFix in the chosen language (GameDic::Lang); unchanged when none is chosen.
    static std::string LangFix(std::string_view text);
    /// Shapes for fa and ar; any other language gets the text unchanged.
    static std::string LangFix(std::string_view text, EnumLangs lang);

    /// Removes every line feed, ':', ',', ';', '"', '\'' and '#', so a player
    /// name can never break the "#"-joined and JSON-like formats.
    static std::string Unmark(std::string_view text);

    /// A copy of `input` with the character (code point) at `index` replaced;
    /// an index outside the text gives an unchanged copy.
    static std::string ReplaceAt(std::string_view input, int index, char32_t newChar);

    /// UTF-8 to code points; each malformed byte becomes U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    /// Code points to UTF-8; surrogates and values above U+10FFFF become U+FFFD.
    static std::string Encode(std::u32string_view text);
    /// "U+0633 U+0644" for the code points of a text (tools and test messages).
    static std::string CodePoints(std::string_view utf8);
};
