/*
 * Holds typed settings in one map in memory and turns them to and from a text file: a header line,
 * then one line per setting with a type letter, a key and a value split by tabs. The accessors and
 * Save go through Loaded(), which reads the file on first use; changes stay in memory until Save
 * writes the whole map. Load puts aside a file whose header it does not know, and Save refuses to
 * write while that file cannot be moved.
 */
#include "engine/Prefs.h"

#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"

#include <map>
#include <variant>

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;

struct PrefsState {
    // Sorted by key, which fixes the line order in the file and the order of Keys(). The
    // transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    bool unreadableFileInPlace = false; // it could not be kept aside: no save may replace it
};

// Keeps an unreadable file beside its name; false while it is still in the way.
bool MoveUnreadableAside(PrefsState& s, std::string* keptAs) {
    s.unreadableFileInPlace = !Files::SetAside(Prefs::kFileName, false, keptAs);
    return !s.unreadableFileInPlace;
}

PrefsState& S() {
    static PrefsState s;
    return s;
}

// Keeps tabs and line breaks out of keys and values, because Load splits on them. The backslash is
// doubled so that a real backslash followed by t does not come back as a tab.
std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// Undoes Escape. It fails on a backslash at the very end or before an unknown letter; `out` then
// holds a partial text that the caller must drop.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out.push_back(s[i]);
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
        case '\\': out.push_back('\\'); break;
        case 't': out.push_back('\t'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        default: return false;
        }
    }
    return true;
}

PrefsState& Loaded() {
    PrefsState& s = S();
    if (!s.loaded) Prefs::Load();
    return s;
}

// Compared with the whole first line, so changing this text makes Load treat files written before
// as unknown and put them aside.
constexpr std::string_view kHeader = "airfight-prefs 1";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

void Prefs::Load() {
    PrefsState& s = S();
    s.values.clear();
    // Set before the file is read, so a missing or rejected file counts as loaded with empty
    // settings and is not read again on every access.
    s.loaded = true;
    auto text = Files::ReadText(kFileName);
    if (!text) return;
    std::string_view all = *text;
    // A file saved by an editor may start with a byte-order mark and end its
    // lines with CR LF; neither changes what it says.
    if (all.starts_with(kByteOrderMark)) all.remove_prefix(kByteOrderMark.size());
    size_t pos = 0;
    int lineNo = 0, bad = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        // A value's own CR is stored escaped, so a raw one ends a line.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (lineNo++ == 0) {
            if (line != kHeader) {
                // Keep the file for whoever can read it: the next save would replace it.
                std::string kept;
                if (MoveUnreadableAside(s, &kept))
                    Log::Error("Stored settings have an unknown header; kept as " + kept +
                               ", starting with empty settings");
                else
                    Log::Error("Stored settings have an unknown header; starting with empty settings");
                return;
            }
            continue;
        }
        if (line.empty()) continue;
        size_t tab1 = line.find('\t');
        // Without a first tab, npos is passed on as it is; npos + 1 would wrap to 0 and search
        // from the start.
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        std::string key, value;
        // The type is exactly one character, so the first tab must sit at 1. For i, tab, volume,
        // tab, 7 the tabs are at 1 and 8, the key is the 6 characters from 2, and the value starts
        // at 9.
        if (tab2 == std::string_view::npos || tab1 != 1 || !Unescape(line.substr(2, tab2 - 2), key) ||
            !Unescape(line.substr(tab2 + 1), value)) {
            ++bad;
            continue;
        }
        // A key that appears twice keeps its last readable value.
        switch (line[0]) {
        case 'i':
            if (auto v = InvariantText::ParseInt(value)) s.values[key] = *v;
            else ++bad;
            break;
        case 'f':
            if (auto v = InvariantText::ParseFloat(value)) s.values[key] = *v;
            else ++bad;
            break;
        case 's': s.values[key] = value; break;
        default: ++bad;
        }
    }
    if (bad) {
        // The readable lines are in memory and the next save drops the rest: keep the whole file.
        std::string kept;
        Files::SetAside(kFileName, true, &kept);
        Log::Warning("Stored settings: skipped " + std::to_string(bad) + " unreadable line(s)" +
                     (kept.empty() ? std::string() : "; the file is kept as " + kept));
    }
}

std::string Prefs::SetAside(std::string_view key) {
    PrefsState& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return {};
    std::string base = std::string(key) + kDamagedSuffix;
    std::string target = base;
    // The first copy of `profile` goes to `profile-Damaged`, the next to `profile-Damaged-2`, then
    // `-3`.
    for (int n = 2; s.values.find(target) != s.values.end(); ++n) target = base + "-" + std::to_string(n);
    Value value = std::move(it->second);
    s.values.erase(it);
    s.values[target] = std::move(value);
    return target;
}

void Prefs::Reset() {
    S().values.clear();
    S().loaded = false;
    S().unreadableFileInPlace = false;
}

bool Prefs::Save() {
    // Loading first matters here: a Save before any other access would otherwise replace the file
    // with an empty map.
    PrefsState& s = Loaded();
    if (s.unreadableFileInPlace && !MoveUnreadableAside(s, nullptr)) {
        Log::Error("Unable to save stored settings: the unreadable file could not be kept aside");
        return false;
    }
    std::string out(kHeader);
    out.push_back('\n');
    for (const auto& [key, value] : s.values) {
        char type = 's';
        std::string text;
        if (const int* i = std::get_if<int>(&value)) {
            type = 'i';
            text = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            type = 'f';
            char buf[32];
            // Nine significant digits are enough for a 32-bit float to read back as the same
            // value.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
            text = buf;
        } else {
            text = std::get<std::string>(value);
        }
        out.push_back(type);
        out.push_back('\t');
        out += Escape(key);
        out.push_back('\t');
        out += Escape(text);
        out.push_back('\n');
    }
    std::string error;
    if (!Files::WriteAtomic(kFileName, out, &error)) {
        Log::Error("Unable to save stored settings: " + error);
        return false;
    }
    return true;
}

// A setter replaces the stored type along with the value: SetInt on a key that held a string
// leaves an int.
void Prefs::SetInt(std::string_view key, int value) { Loaded().values[std::string(key)] = value; }
void Prefs::SetFloat(std::string_view key, float value) { Loaded().values[std::string(key)] = value; }
void Prefs::SetString(std::string_view key, std::string_view value) {
    Loaded().values[std::string(key)] = std::string(value);
}

// The getters do not convert: a key stored as int 3 gives GetFloat its default, just like an
// absent key.
int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(defaultValue);
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    auto& v = Loaded().values;
    return v.find(key) != v.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto& v = Loaded().values;
    if (auto it = v.find(key); it != v.end()) v.erase(it);
}

// Unlike Reset, the map stays marked as loaded, so the old file is not read back and a Save right
// after writes just the header.
void Prefs::DeleteAll() { Loaded().values.clear(); }

std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> keys;
    for (const auto& [k, v] : Loaded().values) keys.push_back(k);
    return keys;
}

} // namespace engine
