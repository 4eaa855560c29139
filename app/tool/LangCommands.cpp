// Localisation commands: shaping and name cleaning as the game does them, and
// the authoring round trip of the dictionaries (dump to a table, write back).
#include "app/tool/Tool.h"

#include "core/GameDic.h"
#include "core/GameDicKeys.h"
#include "core/GameLang.h"
#include "core/GameLangFonts.h"
#include "core/TextShaper.h"
#include "engine/Files.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// Prints the error itself, so callers only return exit code 2 when the result is empty.
std::optional<EnumLangs> LangArg(const std::string& name) {
    std::optional<EnumLangs> lang = ParseLang(name);
    if (!lang) std::fprintf(stderr, "airfight-tool: unknown language '%s' (fa ar en fr it es gr jp ch ru)\n", name.c_str());
    return lang;
}

// The engine resolves relative names in the persistent folder; a tool's are relative to where it runs.
std::string FromHere(const std::string& path) { return std::filesystem::absolute(path).string(); }

// The position found here is also used to index GameLang::kDicLists, so the names and the lists
// must stay in the same order. Returns -1 for an unknown name; the match is exact.
int ListIndex(std::string_view name) {
    for (size_t i = 0; i < GameLang::kDicListNames.size(); ++i)
        if (name == GameLang::kDicListNames[i]) return static_cast<int>(i);
    return -1;
}

// Prints two lines: the shaped text, then its code points, which show the order and forms that a
// terminal may draw differently.
int LangFixCommand(tool::Args& args) {
    if (args.size() != 2) return tool::Fail("usage: langfix LANG TEXT");
    std::optional<EnumLangs> lang = LangArg(args[0]);
    if (!lang) return 2;
    std::string fixed = TextShaper::LangFix(args[1], *lang);
    std::printf("%s\n%s\n", fixed.c_str(), TextShaper::CodePoints(fixed).c_str());
    return 0;
}

// TEXT must arrive as one argument, so a name with spaces has to be quoted in the shell.
int UnmarkCommand(tool::Args& args) {
    if (args.size() != 1) return tool::Fail("usage: unmark TEXT");
    std::printf("%s\n", TextShaper::Unmark(args[0]).c_str());
    return 0;
}

// The built-in lists of one language, as the game loads them.
GameLang BuiltInLang(EnumLangs code) {
    GameLang lang;
    // Set here because OrderByKeys later reads it to decide whether English source texts may fill
    // the gaps.
    lang.EnumLang = code;
    // A language without a dictionary file is not an error: its lists are simply not loaded, and
    // dic-write can still produce a file of known keys for it.
    if (std::optional<std::string> text = engine::Files::ReadData(GameLang::BuiltInDicPath(code)))
        lang.LoadDicText(*text);
    return lang;
}

// Keeps an entry on one table line with its columns intact. A tab becomes a backslash and a t, a
// line break a backslash and an n; other characters, backslashes included, pass unchanged.
std::string OneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

int DicDumpCommand(tool::Args& args) {
    if (args.size() != 1) return tool::Fail("usage: dic-dump LANG");
    std::optional<EnumLangs> code = LangArg(args[0]);
    if (!code) return 2;
    GameLang lang = BuiltInLang(*code);
    // The list names and the list members are walked by one index, so the first column is a name
    // that ListIndex finds again when the table is read back.
    for (size_t i = 0; i < GameLang::kDicLists.size(); ++i)
        for (const LangText& text : lang.*GameLang::kDicLists[i])
            std::printf("%s\t%s\t%s\n", GameLang::kDicListNames[i], OneLine(text.Name).c_str(),
                        OneLine(text.Value).c_str());
    return 0;
}

// Applies "List<TAB>Key<TAB>Value" lines (the dic-dump form) over the lists.
bool ApplyTable(GameLang& lang, std::string_view table, std::string& error) {
    // Lines are applied as they are read, so on an error the earlier ones have already changed
    // lang. The caller gives up at that point and writes nothing.
    size_t start = 0;
    int lineNo = 0;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        // The last line may lack its line break. The next start then lies one past the end of the
        // table, which ends the loop.
        if (end == std::string_view::npos) end = table.size();
        std::string_view line = table.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines and comments are skipped, so the number in an error matches
        // what an editor shows.
        ++lineNo;
        // Accepts tables saved with CRLF line ends, whose carriage return would otherwise end up
        // in the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        size_t tab1 = line.find('\t');
        // If the first tab is missing, its npos is carried over, so one test covers both tabs.
        // Only the first two tabs separate columns; a further real tab stays part of the value.
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            error = "line " + std::to_string(lineNo) + ": expected List<TAB>Key<TAB>Value";
            return false;
        }
        int list = ListIndex(line.substr(0, tab1));
        if (list < 0) {
            error = "line " + std::to_string(lineNo) + ": unknown list '" + std::string(line.substr(0, tab1)) + "'";
            return false;
        }
        std::string key(line.substr(tab1 + 1, tab2 - tab1 - 1));
        // A tab cannot be typed into the table, so "\t" stands for one; "\n" stays as the file writes it.
        std::string value;
        std::string_view raw = line.substr(tab2 + 1);
        // A backslash followed by t becomes one tab, and the extra increment steps over the t: the
        // four characters a, backslash, t, b give a, tab, b. A backslash at the very end has
        // nothing after it and is copied as it is.
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 't') {
                value += '\t';
                ++i;
            } else {
                value += raw[i];
            }
        }
        // kDicLists holds pointers to members, so this is the list inside lang itself and the
        // edits below change it directly.
        std::vector<LangText>& texts = lang.*GameLang::kDicLists[static_cast<size_t>(list)];
        bool found = false;
        for (LangText& text : texts)
            if (text.Name == key) {
                text.Value = value;
                found = true;
                break;
            }
        // New keys go to the end of the list, and OrderByKeys moves them into place later. If the
        // table names a key twice, the later line wins, since it finds the entry the first one
        // made.
        if (!found) texts.push_back({key, value});
    }
    return true;
}

// Every known key in its source's order, with what is already there kept;
// entries no source knows follow at the end.
void OrderByKeys(GameLang& lang) {
    for (size_t i = 0; i < GameLang::kDicLists.size(); ++i) {
        std::vector<LangText>& texts = lang.*GameLang::kDicLists[i];
        std::vector<DicKeyText> keys = GameDicKeys::ForList(static_cast<int>(i));
        // The new order is built in a separate list, because the old one is still searched by Find
        // until the loop is done.
        std::vector<LangText> ordered;
        std::set<std::string> placed;
        for (const DicKeyText& key : keys) {
            // insert reports whether the key was new, so a key that its source lists twice is
            // placed once, at its first position.
            if (!placed.insert(key.Key).second) continue;
            const LangText* have = GameLang::Find(texts, key.Key);
            std::string value = have ? have->Value : std::string();
            // Only English falls back to the source text, for a missing entry and for an empty one
            // alike. In other languages the value stays empty, which marks what is still to be
            // translated.
            if (value.empty() && lang.EnumLang == EnumLangs::en) value = key.English;
            ordered.push_back({key.Key, value});
        }
        // The same set now filters the leftovers: keys already placed are skipped, and a repeated
        // unknown key keeps its first entry.
        for (const LangText& text : texts)
            if (placed.insert(text.Name).second) ordered.push_back(text);
        texts = std::move(ordered);
    }
}

// The layers go on in a fixed order: built-in lists, then the table over them, then the sorting,
// which has to come last so that keys added by the table are placed as well.
int DicWriteCommand(tool::Args& args) {
    std::optional<std::string> out = tool::TakeOption(args, "--out");
    std::optional<std::string> table = tool::TakeOption(args, "--texts");
    if (args.size() != 1) return tool::Fail("usage: dic-write LANG [--texts TABLE] [--out FILE]");
    std::optional<EnumLangs> code = LangArg(args[0]);
    if (!code) return 2;
    GameLang lang = BuiltInLang(*code);
    if (table) {
        std::optional<std::string> text = engine::Files::ReadText(FromHere(*table));
        if (!text) return tool::Fail("cannot read " + *table);
        std::string error;
        if (!ApplyTable(lang, *text, error)) return tool::Fail(*table + ": " + error);
    }
    OrderByKeys(lang);
    std::string file = lang.SerialieDicFile() + "\n";
    if (!out) {
        // Written by length and not as a C string, and with nothing else on stdout, so the output
        // can be redirected straight into a dictionary file.
        std::fwrite(file.data(), 1, file.size(), stdout);
        return 0;
    }
    std::string error;
    if (!engine::Files::WriteAtomic(FromHere(*out), file, &error)) return tool::Fail("cannot write " + *out + ": " + error);
    // Status goes to stderr, as the result itself is in the file.
    std::fprintf(stderr, "wrote %s\n", out->c_str());
    return 0;
}

// Prints what each face resolves to, and returns 1 if any face found a different number of files
// than it lists, so a script can check an installation.
int FontsCommand(tool::Args& args) {
    if (!args.empty()) return tool::Fail("usage: fonts");
    int missing = 0;
    for (const auto& [face, files] : LangFontFiles::BuiltInFaces()) {
        std::vector<std::string> found = LangFontFiles::Resolve(face);
        std::printf("%s:", face.c_str());
        for (const std::string& path : found) std::printf(" %s", path.c_str());
        std::printf("\n");
        // Counts faces, not files: a face that lists three files and finds one adds 1.
        if (found.size() != files.size()) ++missing;
    }
    return missing ? 1 : 0;
}

// Constructing these objects during static initialisation is what hands each name, help line and
// handler to the tool; the order among them carries no meaning here.
tool::Registrar langfix{{"langfix", "langfix LANG TEXT       shape TEXT for display as LANG; prints it and its code points",
                         LangFixCommand}};
tool::Registrar unmark{{"unmark", "unmark TEXT             TEXT without the characters a player name may not hold",
                        UnmarkCommand}};
tool::Registrar dicDump{{"dic-dump", "dic-dump LANG           the built-in dictionary as List<TAB>Key<TAB>Value lines",
                         DicDumpCommand}};
tool::Registrar dicWrite{{"dic-write",
                          "dic-write LANG [--texts TABLE] [--out FILE]  write the dictionary file: built-in lists, "
                          "TABLE lines over them, every known key (new ones empty)",
                          DicWriteCommand}};
tool::Registrar fonts{{"fonts", "fonts                   the font files each face resolves to", FontsCommand}};

} // namespace
