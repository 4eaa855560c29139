#include "core/TextShaper.h"

#include "core/GameDic.h"
#include "engine/ui/text/Utf8.h"

#include <cstdio>
#include <fribidi.h>
#include <vector>

namespace {

// ---- presentation forms typed by players --------------------------------------
//
// A name typed on a keyboard that produces presentation forms (some older
// phones do) would not join: the shaper only joins the base letters. Such
// forms are folded back to their letters first, so they join like the rest.

struct FormRun {
    char32_t first;  // first presentation form of the run
    int count;       // isolated, final[, initial, medial]
    char32_t letter; // the letter they are forms of
};

// Arabic Presentation Forms-B, U+FE80 to U+FEF4, in Unicode order.
constexpr FormRun kFormsB[] = {
    {0xFE80, 1, 0x0621}, {0xFE81, 2, 0x0622}, {0xFE83, 2, 0x0623}, {0xFE85, 2, 0x0624}, {0xFE87, 2, 0x0625},
    {0xFE89, 4, 0x0626}, {0xFE8D, 2, 0x0627}, {0xFE8F, 4, 0x0628}, {0xFE93, 2, 0x0629}, {0xFE95, 4, 0x062A},
    {0xFE99, 4, 0x062B}, {0xFE9D, 4, 0x062C}, {0xFEA1, 4, 0x062D}, {0xFEA5, 4, 0x062E}, {0xFEA9, 2, 0x062F},
    {0xFEAB, 2, 0x0630}, {0xFEAD, 2, 0x0631}, {0xFEAF, 2, 0x0632}, {0xFEB1, 4, 0x0633}, {0xFEB5, 4, 0x0634},
    {0xFEB9, 4, 0x0635}, {0xFEBD, 4, 0x0636}, {0xFEC1, 4, 0x0637}, {0xFEC5, 4, 0x0638}, {0xFEC9, 4, 0x0639},
    {0xFECD, 4, 0x063A}, {0xFED1, 4, 0x0641}, {0xFED5, 4, 0x0642}, {0xFED9, 4, 0x0643}, {0xFEDD, 4, 0x0644},
    {0xFEE1, 4, 0x0645}, {0xFEE5, 4, 0x0646}, {0xFEE9, 4, 0x0647}, {0xFEED, 2, 0x0648}, {0xFEEF, 2, 0x0649},
    {0xFEF1, 4, 0x064A},
};
// The Persian letters of Arabic Presentation Forms-A.
constexpr FormRun kFormsA[] = {
    {0xFB56, 4, 0x067E}, {0xFB7A, 4, 0x0686}, {0xFB8A, 2, 0x0698}, {0xFB8E, 4, 0x06A9},
    {0xFB92, 4, 0x06AF}, {0xFBA4, 2, 0x06C0}, {0xFBFC, 4, 0x06CC},
};
// The lam-alef ligatures U+FEF5 to U+FEFC, two forms each.
constexpr char32_t kLamAlefs[] = {0x0622, 0x0623, 0x0625, 0x0627};
constexpr char32_t kLam = 0x0644;

void FoldForm(char32_t c, std::u32string& out) {
    if (c >= 0xFEF5 && c <= 0xFEFC) {
        out += kLam;
        out += kLamAlefs[(c - 0xFEF5) / 2];
        return;
    }
    if (c >= 0xFE80 && c <= 0xFEF4) {
        for (const FormRun& run : kFormsB)
            if (c >= run.first && c < run.first + static_cast<char32_t>(run.count)) {
                out += run.letter;
                return;
            }
    }
    if (c >= 0xFB50 && c <= 0xFBFF) {
        for (const FormRun& run : kFormsA)
            if (c >= run.first && c < run.first + static_cast<char32_t>(run.count)) {
                out += run.letter;
                return;
            }
    }
    out += c;
}

// ---- what the shaper leaves behind ------------------------------------------------
//
// FriBidi keeps the string length: a lam-alef ligature takes the place of one
// of its two letters and the other becomes U+FEFF (FRIBIDI_CHAR_FILL). The
// joining controls (ZWNJ, ZWJ) and the direction marks and embeddings stay in
// the string as well. All of them have done their work once the line is shaped
// and ordered, and a plain glyph renderer would draw them as boxes.
bool IsFiller(char32_t c) {
    return c == FRIBIDI_CHAR_FILL || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F ||
           c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// One line: bidi levels with a right-to-left base, Arabic joining and
// shaping, then the visual order.
std::u32string ShapeLine(const std::u32string& logical) {
    const auto n = static_cast<FriBidiStrIndex>(logical.size());
    if (n == 0) return logical;
    std::vector<FriBidiChar> str(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(logical.size());
    std::vector<FriBidiBracketType> brackets(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    std::vector<FriBidiArabicProp> joining(logical.size());

    fribidi_get_bidi_types(str.data(), n, types.data());
    fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data())) return logical;

    fribidi_get_joining_types(str.data(), n, joining.data());
    fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
    // Mirroring turns "(" into ")" inside right-to-left runs; the Arabic flags
    // give the presentation forms and the lam-alef ligatures. No digit shaping:
    // digits stay as typed.
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), n, joining.data(), str.data());
    if (!fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), str.data(), nullptr)) return logical;

    std::u32string visual;
    visual.reserve(str.size());
    for (FriBidiChar c : str)
        if (!IsFiller(c)) visual += static_cast<char32_t>(c);
    return visual;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u32string TextShaper::Decode(std::string_view utf8) { return engine::ui::utf8::Decode(utf8); }

std::string TextShaper::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string TextShaper::CodePoints(std::string_view utf8) {
    std::string out;
    char buf[16];
    for (char32_t c : Decode(utf8)) {
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

std::string TextShaper::LangFix(std::string_view text) {
    if (!GameDic::Lang) return std::string(text);
    return LangFix(text, GameDic::Lang->EnumLang);
}

std::string TextShaper::LangFix(std::string_view text, EnumLangs lang) {
    if (!IsRightToLeft(lang)) return std::string(text);
    std::u32string folded;
    for (char32_t c : Decode(text)) FoldForm(c, folded);

    // Each line is its own paragraph; "\r\n" stays a line break.
    std::u32string out;
    out.reserve(folded.size());
    size_t start = 0;
    while (true) {
        size_t end = folded.find(U'\n', start);
        std::u32string line = folded.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        const bool cr = !line.empty() && line.back() == U'\r';
        if (cr) line.pop_back();
        out += ShapeLine(line);
        if (cr) out += U'\r';
        if (end == std::u32string::npos) break;
        out += U'\n';
        start = end + 1;
    }
    return Encode(out);
}

std::string TextShaper::Unmark(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\n': case ':': case ',': case ';': case '"': case '\'': case '#': break;
        default: out += c;
        }
    }
    return out;
}

std::string TextShaper::ReplaceAt(std::string_view input, int index, char32_t newChar) {
    std::u32string text = Decode(input);
    if (index < 0 || static_cast<size_t>(index) >= text.size()) return std::string(input);
    text[static_cast<size_t>(index)] = newChar;
    return Encode(text);
}
