#pragma once
// One language of the game: its fonts, pictures, sprite names, text direction
// and five lists of texts. The built-in lists ship in data/dic/Dic{lang}.txt;
// a copy downloaded from the game server replaces them at start-up.
//
// Dictionary file: five lines separated by line feeds, in this order: static
// texts, dynamic texts, database texts, mission scripts, career scripts. Each
// line is a JSON array of {"Name": ..., "Value": ...} objects. In values the
// two characters backslash and "n" stand for a line break.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameLangTypes.h"

class LangWidgets;

class GameLang {
public:
    EnumLangs EnumLang = EnumLangs::en;
    Alignment LangAlign = Alignment::LeftToRight;
    std::vector<std::string> ShowOnlyObjects; ///< names of scene objects meant only for this language
    std::vector<LangFont> Fonts;
    std::vector<LangTexture> Textures;
    std::vector<LangText> StTexts;        ///< static texts of labels
    std::vector<LangText> DyTexts;        ///< texts looked up by the code (`Dic` keys)
    std::vector<LangText> DBTexts;        ///< texts of the common database
    std::vector<LangText> SpNames;        ///< sprite name swaps
    std::vector<LangText> MissionScripts; ///< lines of the tutorial script
    std::vector<LangText> CareerScripts;  ///< career script lines (loaded, not looked up)

    /// The five lists of the dictionary file, in file order.
    static constexpr int kDicLines = 5;
    using TextList = std::vector<LangText> GameLang::*;
    static constexpr std::array<TextList, kDicLines> kDicLists = {
        &GameLang::StTexts, &GameLang::DyTexts, &GameLang::DBTexts, &GameLang::MissionScripts,
        &GameLang::CareerScripts};
    static constexpr std::array<const char*, kDicLines> kDicListNames = {
        "StTexts", "DyTexts", "DBTexts", "MissionScripts", "CareerScripts"};

    /// Loads the downloaded dictionary (unless useLocalDic), then applies fonts,
    /// static texts, sprites and pictures through GameDic::Widgets when the toolkit is there.
    void Init(bool useLocalDic = false);

    /// The device copy: "Dic{0}.txt" in the persistent data folder, enciphered.
    /// Logs "Loading Dictionary File..."; a missing file keeps the built-in lists.
    /// Returns how many lists were replaced.
    int LoadDicFile();
    /// Replaces lists from a plain dictionary text: with three lines or fewer
    /// none; otherwise lines 1 to 5 in order, stopping at the first line that is
    /// missing or is not such an array ("Dic Init Problem! " and the reason is
    /// logged; lists replaced before it stay replaced). A line feed at the very
    /// end and carriage returns before line feeds are not part of any line.
    /// Returns how many lists were replaced.
    int LoadDicText(std::string_view text);
    /// Applies the language to every interface element the toolkit has.
    void Apply(LangWidgets& widgets) const;

    /// Writes the lists in the dictionary file format (authoring only, not used in play).
    std::string SerialieDicFile() const;

    /// "Dic{0}.txt" with the language's name: "Dicfa.txt".
    static std::string DicFileName(EnumLangs lang);
    /// The built-in copy's path inside data/: "dic/Dicfa.txt".
    static std::string BuiltInDicPath(EnumLangs lang);
    /// One line of the file: a JSON array of entries; nothing (and the reason) when it is not one.
    static std::optional<std::vector<LangText>> ParseDicLine(std::string_view line, std::string* error = nullptr);
    /// One list as one line of the file.
    static std::string WriteDicLine(const std::vector<LangText>& list);
    /// Every backslash-"n" pair turned into a line break.
    static std::string ResolveLineBreaks(std::string_view value);
    /// The first entry named `key`, or null.
    static const LangText* Find(const std::vector<LangText>& list, std::string_view key);
    /// The lookup rule: the first entry named `key` gives its value with line
    /// breaks resolved; an empty value, or no entry, gives the key itself.
    static std::string Lookup(const std::vector<LangText>& list, std::string_view key);

    /// Turns the stored device copy into its plain text; on failure nothing and
    /// the reason in `error`. Unset, the game's text cipher (core/Cipher.h) deciphers it.
    using FileDecoder = std::function<std::optional<std::string>(std::string_view stored, std::string& error)>;
    static inline FileDecoder DecodeFile;
    /// The default decoder.
    static std::optional<std::string> Decipher(std::string_view stored, std::string& error);
};
