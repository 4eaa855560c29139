/*
 * Maps key and pad button names to axes and buttons, and converts that map to and from text lines.
 * Defaults seeds the shared Current object, LoadGameBindings lays the built-in file and then the
 * player's file over the object it is called on, Rebind edits the lists in memory, and Save writes
 * them out through ToText. Each Apply call turns the lists into Input axis values and button
 * states, asking the caller's predicate which names are held.
 */
#include "engine/InputBindings.h"

#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Overrides.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
// The casts matter because std::isspace is undefined for negative char values, which UTF-8 bytes
// can be. Stripping '\r' here also lets files with Windows line endings parse.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}
// Empty pieces are dropped: "Space, Pad A," gives "Space" and "Pad A", and an empty value gives an
// empty list, which unbinds the control.
std::vector<std::string> SplitKeys(std::string_view s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        std::string k = Trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!k.empty()) out.push_back(k);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}
std::string Join(const std::vector<std::string>& keys) {
    std::string s;
    for (size_t i = 0; i < keys.size(); ++i) s += (i ? "," : "") + keys[i];
    return s;
}
// LoadText uses this for the plain setting names and for True/False; axis and button names are
// compared exactly.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

InputBindings InputBindings::Defaults() {
    InputBindings b;
    // JHorizontal and JVertical are listed without keys, so Apply leaves them alone until
    // something binds them.
    b.axes = {{"Horizontal", {"Left", "A"}, {"Right", "D"}},
              {"Vertical", {"Down", "S"}, {"Up", "W"}},
              {"JHorizontal", {}, {}},
              {"JVertical", {}, {}}};
    b.buttons = {{"Pause", {"Escape", "P", "Pad Start", "Pad Back"}},
                 {"Fire", {"Space", "Left Ctrl", "Pad A", "Pad RB"}},
                 {"Missile", {"M", "Return", "Pad B"}},
                 {"Bomb", {"B", "Pad X"}},
                 {"Support", {"C", "Pad Y"}},
                 {"Throttle", {"Left Shift", "Pad RT"}},
                 {"Brake", {"Tab", "Pad LT"}},
                 {"Evade", {"E", "Pad LB"}},
                 {"Camera", {"V", "Pad Right Stick"}},
                 // The menus: the pad's cross moves the focus, A presses, B goes back.
                 {"MenuUp", {"Pad Up"}},
                 {"MenuDown", {"Pad Down"}},
                 {"MenuLeft", {"Pad Left"}},
                 {"MenuRight", {"Pad Right"}},
                 {"Submit", {"Pad A"}},
                 {"Cancel", {"Pad B"}}};
    return b;
}

AxisBinding* InputBindings::FindAxis(std::string_view name) {
    for (auto& a : axes)
        if (a.axis == name) return &a;
    return nullptr;
}

// Replaces one side and leaves the other; a side of 0 counts as positive. Adding an axis can
// reallocate the vector, so pointers into axes from FindAxis or Keys may go stale.
void InputBindings::BindAxis(std::string_view axis, int side, std::vector<std::string> keys) {
    AxisBinding* a = FindAxis(axis);
    if (!a) {
        axes.push_back({std::string(axis), {}, {}});
        a = &axes.back();
    }
    (side < 0 ? a->negative : a->positive) = std::move(keys);
}

void InputBindings::BindButton(std::string_view button, std::vector<std::string> keys) {
    buttons[std::string(button)] = std::move(keys);
}

// Lines apply as they are read, so a later one wins and a bad one undoes nothing. Settings the
// text doesn't mention keep their values, which lets LoadGameBindings layer two files. Messages
// are appended to error, which isn't cleared here.
bool InputBindings::LoadText(std::string_view text, std::string* error) {
    bool ok = true;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Stepping past size() ends the loop after the last line: for "a\nb", pos becomes 2 and
        // then 4.
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        if (size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        std::string line = Trim(raw);
        if (line.empty()) continue;
        size_t eq = line.find('=');
        auto fail = [&](const std::string& why) {
            ok = false;
            if (error) *error += "line " + std::to_string(lineNo) + " ignored (\"" + line + "\"): " + why + "\n";
        };
        if (eq == std::string::npos) {
            fail("no '='");
            continue;
        }
        std::string key = Trim(std::string_view(line).substr(0, eq));
        std::string value = Trim(std::string_view(line).substr(eq + 1));
        if (IEquals(key, "InvertPitch")) {
            if (IEquals(value, "true")) invertPitch = true;
            else if (IEquals(value, "false")) invertPitch = false;
            else fail("InvertPitch is True or False");
            continue;
        }
        if (IEquals(key, "InputMethod")) {
            inputMethod = value;
            continue;
        }
        if (IEquals(key, "Sensitivity") || IEquals(key, "DeadZone")) {
            char* end = nullptr;
            const float v = std::strtof(value.c_str(), &end);
            const float limit = IEquals(key, "DeadZone") ? 0.9f : 10.0f;
            // The end pointer check rejects trailing text such as "0.5x", and the negated range
            // test also rejects NaN, for which both comparisons are false.
            if (value.empty() || end != value.c_str() + value.size() || !(v >= 0 && v <= limit))
                fail(key + " is a number from 0 to " + (limit < 1 ? "0.9" : "10"));
            else (IEquals(key, "DeadZone") ? deadZone : sensitivity) = v;
            continue;
        }
        size_t dot = key.find('.');
        if (dot == std::string::npos) {
            fail("unknown setting '" + key + "'");
            continue;
        }
        // Splits at the first dot, so a button name may itself contain dots: "Button.A.B" binds
        // "A.B".
        std::string head = key.substr(0, dot), tail = key.substr(dot + 1);
        if (head == "Button") {
            if (tail.empty()) fail("no button name");
            else BindButton(tail, SplitKeys(value));
        } else if (tail == "Negative" || tail == "Positive") {
            BindAxis(head, tail == "Negative" ? -1 : 1, SplitKeys(value));
        } else {
            fail("unknown setting '" + key + "'");
        }
    }
    return ok;
}

// Empty key lists are written too, so reading "Button.Bomb=" back clears keys that the built-in
// file had bound. Sensitivity and dead zone are left out while negative, since LoadText refuses
// negative numbers.
std::string InputBindings::ToText() const {
    std::string s = "# Key bindings: key names as the keyboard reports them, pad buttons as \"Pad A\".\n";
    for (const auto& a : axes) {
        s += a.axis + ".Negative=" + Join(a.negative) + "\n";
        s += a.axis + ".Positive=" + Join(a.positive) + "\n";
    }
    for (const auto& [name, keys] : buttons) s += "Button." + name + "=" + Join(keys) + "\n";
    s += std::string("InvertPitch=") + (invertPitch ? "True" : "False") + "\n";
    if (!inputMethod.empty()) s += "InputMethod=" + inputMethod + "\n";
    if (sensitivity >= 0) s += "Sensitivity=" + std::to_string(sensitivity) + "\n";
    if (deadZone >= 0) s += "DeadZone=" + std::to_string(deadZone) + "\n";
    return s;
}

namespace {
// One log line per ignored line, so a player finds each in the file.
void LogIgnored(std::string_view file, const std::string& error) {
    size_t start = 0;
    while (start < error.size()) {
        size_t end = error.find('\n', start);
        if (end == std::string::npos) end = error.size();
        if (end > start) Log::Warning(std::string(file) + ": " + error.substr(start, end - start));
        start = end + 1;
    }
}
} // namespace

InputBindings& InputBindings::Current() {
    // Built from Defaults on first use; the files take effect only once LoadGameBindings is called
    // on it.
    static InputBindings current = Defaults();
    return current;
}

// The length check keeps a bare "Pad " from counting as a pad button.
bool InputBindings::IsPadName(std::string_view name) { return name.size() > 4 && name.substr(0, 4) == "Pad "; }

// Returns a pointer into these bindings, or nullptr for an unknown control; it doesn't create the
// control, unlike BindAxis and BindButton.
std::vector<std::string>* InputBindings::Keys(std::string_view control) {
    const size_t dot = control.find('.');
    if (dot == std::string_view::npos) return nullptr;
    std::string_view head = control.substr(0, dot), tail = control.substr(dot + 1);
    if (head == "Button") {
        auto it = buttons.find(tail);
        return it == buttons.end() ? nullptr : &it->second;
    }
    AxisBinding* a = FindAxis(head);
    if (!a) return nullptr;
    if (tail == "Negative") return &a->negative;
    if (tail == "Positive") return &a->positive;
    return nullptr;
}

// With the defaults, Rebind("Button.Fire", "M") takes M off Missile, removes Space and Left Ctrl
// from Fire, and leaves Fire with Pad A, Pad RB and M. Nothing changes when the control is unknown
// or the name is empty.
bool InputBindings::Rebind(std::string_view control, std::string_view name) {
    std::vector<std::string>* target = Keys(control);
    if (!target || name.empty()) return false;
    const bool pad = IsPadName(name);
    auto drop = [&](std::vector<std::string>& keys) {
        keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const std::string& k) { return k == name; }), keys.end());
    };
    // target stays valid through these drops, which shrink key lists but neither add nor remove
    // axes or buttons.
    for (auto& a : axes) {
        drop(a.negative);
        drop(a.positive);
    }
    for (auto& [n, keys] : buttons) drop(keys);
    target->erase(std::remove_if(target->begin(), target->end(), [&](const std::string& k) { return IsPadName(k) == pad; }),
                  target->end());
    target->push_back(std::string(name));
    return true;
}

void InputBindings::Apply(const std::function<bool(const std::string&)>& held) const {
    auto any = [&](const std::vector<std::string>& keys) {
        for (const auto& k : keys)
            if (held(k)) return true;
        return false;
    };
    for (const AxisBinding& a : axes) {
        // An axis with no keys is skipped, not set to 0, so a value written by other code
        // survives.
        if (a.negative.empty() && a.positive.empty()) continue;
        // Opposite keys cancel: with both sides held the result is 1 - 1 = 0.
        Input::SetAxis(a.axis, (any(a.positive) ? 1.0f : 0.0f) - (any(a.negative) ? 1.0f : 0.0f));
    }
    for (const auto& [name, keys] : buttons) {
        const bool down = any(keys);
        if (down != Input::GetButton(name)) Input::SetButton(name, down);
    }
}

void InputBindings::LoadGameBindings() {
    std::string error;
    if (auto builtIn = engine::Files::ReadData("input.txt"))
        if (!LoadText(*builtIn, &error)) LogIgnored("input.txt (built-in)", error);
    // LoadText appends to error, so without this the built-in file's messages could be logged
    // again under the player's file name.
    error.clear();
    if (auto own = engine::Files::ReadText("input.txt"))
        if (!LoadText(*own, &error)) LogIgnored("input.txt", error);
    PublishSteering();
}

void InputBindings::PublishSteering() const {
    // As game settings: a `--set InputControls.InputMethod=...` on the command line still wins.
    if (!inputMethod.empty()) engine::Overrides::SetDefault("InputControls.InputMethod", inputMethod);
    if (sensitivity >= 0) engine::Overrides::SetDefault("InputControls.Sensitivity", std::to_string(sensitivity));
    if (deadZone >= 0) engine::Overrides::SetDefault("InputControls.DeadZone", std::to_string(deadZone));
    // The game inverts pitch in one place, for every method; "False" leaves the settings' choice.
    if (invertPitch) engine::Overrides::SetDefault("InputControls.InvertPitch", "True");
}

// A failed write is logged and reported as false; the bindings in memory stay as they are.
bool InputBindings::Save() const {
    std::string error;
    if (!engine::Files::WriteAtomic("input.txt", ToText(), &error)) {
        engine::Log::Warning("Could not save input.txt: " + error);
        return false;
    }
    return true;
}

} // namespace engine
