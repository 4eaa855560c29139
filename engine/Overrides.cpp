/*
 * Keeps two text tables keyed by "Object.Field", one for explicit overrides and one for defaults.
 * Get searches the overrides first, so it does not matter which table is filled first. The Apply
 * methods look up the text, parse it for the field's type and write the field only on success.
 * Nothing is pushed to fields later, so values must be in place before Apply runs.
 */
#include "engine/Overrides.h"

#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::string, std::less<>>& Map() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}
std::map<std::string, std::string, std::less<>>& Defaults() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}
std::string Key(std::string_view object, std::string_view name) {
    return std::string(object) + "." + std::string(name);
}
void Unparsed(std::string_view key, const std::string& value) {
    Log::Warning("--set " + std::string(key) + ": cannot read \"" + value + "\"; keeping the scene value");
}
} // namespace

bool Overrides::Add(std::string_view assignment) {
    // Splits at the first '=', so "A.B=x=y" stores "x=y" under "A.B".
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    std::string_view key = assignment.substr(0, eq);
    // The dot must be in the key; one in the value, as in "AB=1.5", does not count.
    if (key.find('.') == std::string_view::npos) return false;
    Set(key, assignment.substr(eq + 1));
    return true;
}

void Overrides::Set(std::string_view key, std::string_view value) { Map()[std::string(key)] = std::string(value); }

std::optional<std::string> Overrides::Get(std::string_view key) {
    auto& m = Map();
    if (auto it = m.find(key); it != m.end()) return it->second;
    auto& d = Defaults();
    if (auto it = d.find(key); it != d.end()) return it->second;
    return std::nullopt;
}

// Drops the defaults too, so game settings have to be loaded again afterwards.
void Overrides::Clear() {
    Map().clear();
    Defaults().clear();
}

void Overrides::SetDefault(std::string_view key, std::string_view value) {
    Defaults()[std::string(key)] = std::string(value);
}

// Spaces are cut only at the ends of a line. One before the '=' becomes part of the key, and one
// after it part of the value.
void Overrides::LoadDefaults(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Moves on before the skips below, which would otherwise repeat the same line forever.
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        // Lines without a key or '=' are passed over without a warning.
        if (eq == std::string_view::npos || eq == 0) continue;
        SetDefault(line.substr(0, eq), line.substr(eq + 1));
    }
}

void Overrides::LoadGameSettings() {
    if (auto text = Files::ReadData("settings.txt")) LoadDefaults(*text);
    else Log::Warning("No game settings file (data/settings.txt); using built-in defaults");
}

// When the key is absent the field is untouched; when the text cannot be read, as "12x" for an
// int, it is also untouched but a warning is logged.
void Overrides::Apply(std::string_view object, std::string_view name, int& field) {
    std::string key = Key(object, name);
    if (auto v = Get(key)) {
        if (auto p = InvariantText::ParseInt(*v)) field = *p;
        else Unparsed(key, *v);
    }
}

void Overrides::Apply(std::string_view object, std::string_view name, float& field) {
    std::string key = Key(object, name);
    if (auto v = Get(key)) {
        if (auto p = InvariantText::ParseFloat(*v)) field = *p;
        else Unparsed(key, *v);
    }
}

void Overrides::Apply(std::string_view object, std::string_view name, bool& field) {
    std::string key = Key(object, name);
    if (auto v = Get(key)) {
        // ParseBool knows only the two words, so "1" and "0" are handled here, without trimming.
        if (auto p = InvariantText::ParseBool(*v)) field = *p;
        else if (*v == "1" || *v == "0") field = *v == "1";
        else Unparsed(key, *v);
    }
}

void Overrides::Apply(std::string_view object, std::string_view name, std::string& field) {
    // Takes the text as it is, so "A.B=" sets an empty string.
    if (auto v = Get(Key(object, name))) field = *v;
}

} // namespace engine
