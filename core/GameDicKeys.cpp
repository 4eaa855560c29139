/*
 * Gathers the keys each dictionary list must hold, from key files, the Dic enum or the fixed
 * tutorial table. ForList picks the source by list index, and LoadKeyList and ParseKeyList turn a
 * file into key and English pairs.
 */
#include "core/GameDicKeys.h"

#include "core/GameDic.h"
#include "engine/Files.h"

std::optional<std::vector<DicKeyText>> GameDicKeys::ParseKeyList(std::string_view text, std::string* error) {
    std::vector<DicKeyText> keys;
    size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped lines still count in lineNo, so errors give the line as an editor shows it. A
        // line such as "#x" has no space after the sign and is read as a key line.
        if (line.empty() || line.rfind("# ", 0) == 0 || line == "#") continue;
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) {
            if (error) *error = "line " + std::to_string(lineNo) + ": expected key<TAB>English";
            return std::nullopt;
        }
        // The first tab splits the line, so later tabs stay in the English text.
        keys.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
    }
    return keys;
}

std::optional<std::vector<DicKeyText>> GameDicKeys::LoadKeyList(const char* file, std::string* error) {
    std::optional<std::string> text = engine::Files::ReadData(file);
    if (!text) {
        if (error) *error = std::string(file) + " not found";
        return std::nullopt;
    }
    return ParseKeyList(*text, error);
}

std::vector<DicKeyText> GameDicKeys::ForList(int list) {
    std::vector<DicKeyText> keys;
    switch (list) {
    case 0:
        // No error is asked for here, so a malformed file gives an empty list just as a missing
        // one does, and nothing is logged.
        if (auto ui = LoadKeyList(kUiKeysFile)) keys = std::move(*ui);
        break;
    case 1:
        for (int i = 0; i < kDicCount; ++i) keys.push_back({DicKey(static_cast<Dic>(i)), {}});
        break;
    case 2:
        if (auto db = LoadKeyList(kDbKeysFile)) keys = std::move(*db);
        break;
    case 3:
        for (const char* key : kTutorialKeys) keys.push_back({key, {}});
        break;
    default: break;
    }
    return keys;
}
