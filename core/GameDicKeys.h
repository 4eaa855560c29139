#pragma once
// Every key the dictionaries must have a text for, by list: the `Dic` keys of
// the code, the static texts of the screens (data/ui-text-keys.txt), the text
// cells of the built-in common database (data/db-text-keys.txt) and the lines
// of the tutorial script. The dictionary lint and `airfight-tool dic-write` read
// them from here, so a new key is added in one place.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A key and its English text (the text to translate from; empty when the English dictionary holds it).
struct DicKeyText {
    std::string Key;
    std::string English;
};

class GameDicKeys {
public:
    /// The tutorial's messages and objectives (career mission 15).
    static constexpr std::array<const char*, 12> kTutorialKeys = {
        "%tut_1%", "%tut_2%", "%tut_3%", "%tut_4%", "%tut_5%", "%tut_6%", "%tut_7%", "%tut_8%",
        "%tut_obj_1%", "%tut_obj_2%", "%tut_obj_3%", "%tut_obj_4%"};

    static constexpr const char* kUiKeysFile = "ui-text-keys.txt";
    static constexpr const char* kDbKeysFile = "db-text-keys.txt";

    /// Reads "key<TAB>English" lines; blank lines and lines starting with "# " are skipped.
    /// Nothing (and the line at fault) when a line has no tab or an empty key.
    static std::optional<std::vector<DicKeyText>> ParseKeyList(std::string_view text, std::string* error = nullptr);
    /// A key list of data/; nothing when the file is not there or does not parse.
    static std::optional<std::vector<DicKeyText>> LoadKeyList(const char* file, std::string* error = nullptr);

    /// The keys one list of the dictionary must hold (index as in GameLang::kDicLists);
    /// career scripts have none. Lists whose key file is missing are empty.
    static std::vector<DicKeyText> ForList(int list);
};
