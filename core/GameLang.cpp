/*
 * Reads and writes one language's text lists, looks texts up in them and puts them on the widgets.
 * A dictionary text has one line per list in the order of kDicLists, each line a JSON array of
 * Name and Value objects. LoadDicFile takes the stored file, decodes it with DecodeFile or
 * Decipher, and passes the plain text to LoadDicText, which replaces the lists one by one through
 * ParseDicLine. A file that cannot be read or decoded leaves the lists as they were, so texts
 * loaded earlier remain in use.
 */
#include "core/GameLang.h"

#include "core/Cipher.h"
#include "core/GameDic.h"
#include "core/GameLangWidgets.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

namespace {
// LangName indexes this table with the enum value, so the order must follow EnumLangs; the
// assertion checks only the length.
constexpr auto kLangNames = std::to_array<const char*>({"fa", "ar", "en", "fr", "it", "es", "gr", "jp", "ch", "ru"});
static_assert(kLangNames.size() == kLangCount, "one name for each language");

// The dictionary text cut into lines the way a text editor shows them: a line
// feed at the very end closes the last line instead of starting an empty one.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The views point into text, which must outlive them. Empty lines inside the text are kept,
    // because a line's position decides its list: "a\r\n\nb\n" gives "a", "" and "b".
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
} // namespace

const char* LangName(EnumLangs lang) {
    int i = static_cast<int>(lang);
    return i >= 0 && i < kLangCount ? kLangNames[static_cast<size_t>(i)] : "";
}

std::optional<EnumLangs> ParseLang(std::string_view name) {
    for (EnumLangs lang : kAllLangs)
        if (name == LangName(lang)) return lang;
    return std::nullopt;
}

std::string GameLang::DicFileName(EnumLangs lang) { return std::string("Dic") + LangName(lang) + ".txt"; }

std::string GameLang::BuiltInDicPath(EnumLangs lang) { return "dic/" + DicFileName(lang); }

// All or nothing: one bad entry rejects the whole line, so a caller never gets a partly read list.
// Entry numbers in the errors start at 0, and fields other than Name and Value are ignored.
std::optional<std::vector<LangText>> GameLang::ParseDicLine(std::string_view line, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::vector<LangText>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    nlohmann::json json = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (json.is_discarded()) return fail("not JSON");
    if (!json.is_array()) return fail("not a JSON array");
    std::vector<LangText> list;
    list.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& entry = json[i];
        if (!entry.is_object()) return fail("entry " + std::to_string(i) + " is not an object");
        auto name = entry.find("Name");
        auto value = entry.find("Value");
        if (name == entry.end() || !name->is_string()) return fail("entry " + std::to_string(i) + " has no text Name");
        if (value == entry.end() || !value->is_string())
            return fail("entry " + std::to_string(i) + " has no text Value");
        list.push_back({name->get<std::string>(), value->get<std::string>()});
    }
    return list;
}

std::string GameLang::WriteDicLine(const std::vector<LangText>& list) {
    // The ordered type writes Name before Value; the plain json type would sort the fields by key.
    // Line feeds inside a text are escaped by the JSON writer, so a list always fits on one line.
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const LangText& text : list) {
        nlohmann::ordered_json entry;
        entry["Name"] = text.Name;
        entry["Value"] = text.Value;
        json.push_back(std::move(entry));
    }
    // Keep the letters as they are (no \u escapes) so the file stays readable;
    // bytes that are not UTF-8 become U+FFFD rather than stopping the writer.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string GameLang::SerialieDicFile() const {
    std::string out;
    for (size_t i = 0; i < kDicLists.size(); ++i) {
        // The line feed goes between lists, not after the last, so line i + 1 holds kDicLists[i],
        // as LoadDicText expects.
        if (i) out += '\n';
        out += WriteDicLine(this->*kDicLists[i]);
    }
    return out;
}

int GameLang::LoadDicText(std::string_view text) {
    std::vector<std::string_view> lines = SplitLines(text);
    // A text of three lines or fewer is refused as a whole, without a log entry, and replaces
    // nothing.
    if (lines.size() <= 3) return 0;
    int replaced = 0;
    for (size_t i = 0; i < kDicLists.size(); ++i) {
        if (i >= lines.size()) {
            engine::Log::Warning(std::string("Dic Init Problem! line ") + std::to_string(i + 1) + " (" +
                                 kDicListNames[i] + ") is missing");
            return replaced;
        }
        std::string error;
        auto list = ParseDicLine(lines[i], &error);
        if (!list) {
            engine::Log::Warning(std::string("Dic Init Problem! line ") + std::to_string(i + 1) + " (" +
                                 kDicListNames[i] + "): " + error);
            return replaced;
        }
        this->*kDicLists[i] = std::move(*list);
        ++replaced;
    }
    return replaced;
}

int GameLang::LoadDicFile() {
    engine::Log::Info("Loading Dictionary File...");
    const std::string name = DicFileName(EnumLang);
    if (!engine::Files::Exists(name)) {
        engine::Log::Info("Dic file not founded. Local Dic will be used instead");
        return 0;
    }
    std::optional<std::string> stored = engine::Files::ReadText(name);
    if (!stored) {
        engine::Log::Warning("Dic Init Problem! " + name + " cannot be read");
        return 0;
    }
    std::string error;
    // A DecodeFile hook, when set, takes the place of Decipher entirely; there is no second try
    // with the other.
    std::optional<std::string> plain = DecodeFile ? DecodeFile(*stored, error) : Decipher(*stored, error);
    if (!plain) {
        engine::Log::Warning("Dic Init Problem! " + error);
        return 0;
    }
    int replaced = LoadDicText(*plain);
    engine::Trace::Print("lang", std::string("dictionary ") + name + ": " + std::to_string(replaced) + " lists");
    return replaced;
}

std::optional<std::string> GameLang::Decipher(std::string_view stored, std::string& error) {
    // The transport writes the file as one Base64 text; a line feed after it is not part of it.
    while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.remove_suffix(1);
    Deciphered plain = Cipher::Decrypt(stored);
    if (!plain) {
        // Without a password the cipher's own message stands alone, since the dictionary itself is
        // not what failed.
        error = Cipher::HasPassword() ? "cannot decipher the dictionary: " + plain.error : plain.error;
        return std::nullopt;
    }
    return std::move(plain.text);
}

void GameLang::Apply(LangWidgets& widgets) const {
    for (const LabelInfo& label : widgets.Labels()) {
        if (label.Font.empty()) {
            engine::Log::Warning("##Unlnown Font Object " + label.Name);
        } else {
            // The first matching entry wins, and the break keeps a later entry from setting the
            // font again.
            for (const LangFont& font : Fonts) {
                if (font.SrcFont == label.Font) {
                    widgets.SetLabelFont(label.Handle, font.DesFont);
                    break;
                }
            }
        }
        const std::string& text = label.Text;
        // A label is translated when its whole text is a key between percent signs. The length
        // test keeps a single "%" from matching as both first and last character.
        if (text.size() >= 2 && text.front() == '%' && text.back() == '%') {
            // An entry with no text would blank the label; it keeps its key instead, as lookups do.
            if (const LangText* entry = Find(StTexts, text); entry && !entry->Value.empty())
                widgets.SetLabelText(label.Handle, ResolveLineBreaks(entry->Value));
        }
    }
    for (const SpriteInfo& sprite : widgets.Sprites()) {
        // Unlike a label's text, an empty Value is passed on here as the new sprite name.
        if (const LangText* entry = Find(SpNames, sprite.SpriteName))
            widgets.SetSpriteName(sprite.Handle, entry->Value);
    }
    for (const TextureInfo& picture : widgets.Textures()) {
        for (const LangTexture& swap : Textures) {
            if (swap.SrcTex == picture.Texture) {
                widgets.SetTexture(picture.Handle, swap.DesTex);
                break;
            }
        }
    }
}

void GameLang::Init(bool useLocalDic) {
    // The stored file is loaded before Apply, so the labels get its texts rather than the ones it
    // replaces.
    if (!useLocalDic) LoadDicFile();
    if (GameDic::Widgets) Apply(*GameDic::Widgets);
}

std::string GameLang::ResolveLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // Dictionary texts hold a line break as a backslash and an n, so the four characters a\nb
        // become three. Other backslashes, including one at the very end, are copied unchanged.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// A linear search in which the first of two equal names wins. The pointer refers to an element of
// list and is invalid once that list is replaced.
const LangText* GameLang::Find(const std::vector<LangText>& list, std::string_view key) {
    for (const LangText& text : list)
        if (text.Name == key) return &text;
    return nullptr;
}

std::string GameLang::Lookup(const std::vector<LangText>& list, std::string_view key) {
    const LangText* entry = Find(list, key);
    // An empty Value counts as missing, so an untranslated entry shows its key instead of a blank.
    // The key is returned as given, without resolving line breaks.
    if (!entry || entry->Value.empty()) return std::string(key);
    return ResolveLineBreaks(entry->Value);
}
