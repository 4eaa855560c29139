/*
 * Holds the process-wide list of named fonts and looks up which face of a font covers a character.
 * The list sits in a function-local static that is built on first use, and its generation number
 * lets callers notice that fonts have changed.
 */
#include "engine/ui/text/Font.h"

#include "engine/ui/text/Utf8.h"

#include <algorithm>

namespace engine::ui {

namespace {
struct FontTable {
    std::vector<std::unique_ptr<Font>> fonts;
    uint64_t generation = 1;
};
FontTable& F() {
    static FontTable t;
    return t;
}
// These steer layout or shaping and need no glyph of their own, so Missing() does not report them.
bool IsLayoutCharacter(char32_t cp) {
    return cp == U'\n' || cp == U'\r' || cp == U'\t' || cp == 0x200C || cp == 0x200D || cp == 0x200E ||
           cp == 0x200F || cp == 0xFEFF;
}
} // namespace

FontFace* Font::Resolve(char32_t codePoint, uint32_t& glyph) const {
    for (const auto& face : faces) {
        glyph = face->GlyphIndex(codePoint);
        if (glyph) return face.get();
    }
    // Glyph 0 with the first face tells the caller that no face has the character; nullptr comes
    // back only for a font without faces.
    glyph = 0;
    return faces.empty() ? nullptr : faces.front().get();
}

bool Font::Has(char32_t codePoint) const {
    for (const auto& face : faces)
        if (face->GlyphIndex(codePoint)) return true;
    return false;
}

void Fonts::Register(std::string name, std::vector<FontFacePtr> faces) {
    FontTable& t = F();
    ++t.generation;
    for (auto& f : t.fonts)
        if (f->name == name) {
            // Replacing the faces in place keeps the Font's address and its position, so pointers
            // from Find() stay valid and the default font stays the same.
            f->faces = std::move(faces);
            return;
        }
    auto font = std::make_unique<Font>();
    font->name = std::move(name);
    font->faces = std::move(faces);
    t.fonts.push_back(std::move(font));
}

const Font* Fonts::Find(std::string_view name) {
    for (const auto& f : F().fonts)
        if (f->name == name) return f.get();
    return nullptr;
}

const Font* Fonts::Default() { return F().fonts.empty() ? nullptr : F().fonts.front().get(); }

std::vector<std::string> Fonts::Names() {
    std::vector<std::string> names;
    for (const auto& f : F().fonts) names.push_back(f->name);
    return names;
}

std::u32string Fonts::Missing(std::string_view fontName, std::string_view text) {
    const Font* font = Find(fontName);
    std::u32string missing;
    for (char32_t cp : utf8::Decode(text)) {
        if (cp == U' ' || cp == 0xA0 || IsLayoutCharacter(cp)) continue;
        // An unknown font name counts as covering nothing, and each character is listed once, in
        // order of first appearance.
        if (!font || !font->Has(cp))
            if (missing.find(cp) == std::u32string::npos) missing.push_back(cp);
    }
    return missing;
}

uint64_t Fonts::Generation() { return F().generation; }

void Fonts::Clear() {
    F().fonts.clear();
    // The number goes on counting instead of restarting, so it cannot match one seen before the
    // clear.
    ++F().generation;
}

} // namespace engine::ui
