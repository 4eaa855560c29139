#pragma once
// The small records of localisation that other headers need without the rest:
// the language codes, the text direction and the entries of a dictionary.
#include <array>
#include <optional>
#include <string>
#include <string_view>

/// The languages of the game. The names are used in file names ("Dicfa.txt")
/// and in the stored settings "system_lang" and "override_lang".
enum class EnumLangs { fa = 0, ar = 1, en = 2, fr = 3, it = 4, es = 5, gr = 6, jp = 7, ch = 8, ru = 9 };

inline constexpr int kLangCount = 10;
static_assert(static_cast<int>(EnumLangs::ru) + 1 == kLangCount, "a new language goes last and counts");
/// Every language, in value order.
inline constexpr auto kAllLangs = std::to_array<EnumLangs>({
    EnumLangs::fa, EnumLangs::ar, EnumLangs::en, EnumLangs::fr, EnumLangs::it,
    EnumLangs::es, EnumLangs::gr, EnumLangs::jp, EnumLangs::ch, EnumLangs::ru});
static_assert(kAllLangs.size() == kLangCount, "every language in the list");

/// "fa" for EnumLangs::fa, and so on.
const char* LangName(EnumLangs lang);
/// The language whose name is exactly `name` ("EN" is not "en"), or nothing.
std::optional<EnumLangs> ParseLang(std::string_view name);
/// Persian and Arabic are written right to left in a joined script.
inline bool IsRightToLeft(EnumLangs lang) { return lang == EnumLangs::fa || lang == EnumLangs::ar; }

/// Text direction of a language, used by the typewriter label.
enum class Alignment { LeftToRight = 0, RightToLeft = 1 };

/// One dictionary entry. Keys of static and dynamic texts and of mission script
/// lines are written between percent signs ("%sys_ok%", "%tut_1%"); database keys
/// are the cell texts of the common database. A new entry has an empty value.
struct LangText {
    std::string Name;
    std::string Value;
    bool operator==(const LangText&) const = default;
};

/// A font swap: labels drawn with SrcFont get DesFont.
struct LangFont {
    std::string SrcFont;
    std::string DesFont;
};

/// A picture swap: pictures showing SrcTex get DesTex.
struct LangTexture {
    std::string SrcTex;
    std::string DesTex;
};
