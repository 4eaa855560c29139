/*
 * Plays a timed list of input commands into the engine. Load turns text into commands sorted by
 * time, and ApplyDue, run at each frame start once Install has hooked it up, carries out those
 * whose time has come. A command goes to a registered handler if one has its name, else to the
 * built-in set, which mostly feeds Input. A command that fails is logged with its line number and
 * the script goes on. The command list, the position in it and the pending tap releases are shared
 * static state.
 */
#include "engine/Script.h"

#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Time.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace engine {

namespace {
struct Command {
    double time = 0;
    // Line in the script text, counted from 1, kept because sorting loses the original order and
    // warnings must still point there.
    int line = 0;
    // The command name followed by its arguments; Load makes sure there is at least the name, so
    // reading words[0] is valid.
    std::vector<std::string> words;
};

struct ScriptState {
    std::vector<Command> commands;
    // Index of the first command not yet applied; it only moves forward until Load or Clear sets
    // it back to 0.
    size_t next = 0;
    std::map<std::string, Script::Handler, std::less<>> handlers;
    std::vector<std::string> releaseKeys, releaseButtons; // taps end on the next frame
    // 0 until Install stores the id of the frame-start hook.
    int hook = 0;
};
ScriptState& S() {
    static ScriptState s;
    return s;
}

// Splits at any run of whitespace, so spacing inside a line is not preserved and a trailing
// carriage return disappears.
std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool Builtin(const Command& c, std::string& error) {
    ScriptState& s = S();
    const auto& w = c.words;
    const std::string& cmd = w[0];
    // Checks for a minimum only, not counting the command name itself; extra arguments are
    // ignored.
    auto need = [&](size_t n) {
        if (w.size() - 1 < n) {
            error = cmd + " needs " + std::to_string(n) + " argument(s)";
            return false;
        }
        return true;
    };
    if (cmd == "key") {
        if (!need(1)) return false;
        Input::SetKey(w[1], true);
        // Queued so that the next ApplyDue lets the key go, which makes a tap last from one frame
        // start to the next.
        s.releaseKeys.push_back(w[1]);
    } else if (cmd == "keydown") {
        if (!need(1)) return false;
        Input::SetKey(w[1], true);
    } else if (cmd == "keyup") {
        if (!need(1)) return false;
        Input::SetKey(w[1], false);
    } else if (cmd == "button") {
        if (!need(1)) return false;
        Input::SetButton(w[1], true);
        s.releaseButtons.push_back(w[1]);
    } else if (cmd == "buttondown") {
        if (!need(1)) return false;
        Input::SetButton(w[1], true);
    } else if (cmd == "buttonup") {
        if (!need(1)) return false;
        Input::SetButton(w[1], false);
    } else if (cmd == "axis") {
        if (!need(2)) return false;
        auto v = InvariantText::ParseFloat(w[2]);
        // The comma expression stores the message and then returns false.
        if (!v) return error = "axis value is not a number", false;
        Input::SetAxis(w[1], *v);
    } else if (cmd == "touch") {
        if (!need(4)) return false;
        auto id = InvariantText::ParseInt(w[1]);
        auto x = InvariantText::ParseFloat(w[2]);
        auto y = InvariantText::ParseFloat(w[3]);
        if (!id || !x || !y) return error = "touch needs ID X Y PHASE", false;
        TouchPhase phase;
        if (w[4] == "began") phase = TouchPhase::Began;
        else if (w[4] == "moved") phase = TouchPhase::Moved;
        else if (w[4] == "ended") phase = TouchPhase::Ended;
        else return error = "touch phase is began, moved or ended", false;
        Input::SetTouch(*id, Vector2(*x, *y), phase);
    } else if (cmd == "tilt") {
        if (!need(3)) return false;
        auto x = InvariantText::ParseFloat(w[1]);
        auto y = InvariantText::ParseFloat(w[2]);
        auto z = InvariantText::ParseFloat(w[3]);
        if (!x || !y || !z) return error = "tilt needs X Y Z", false;
        Input::SetAcceleration(Vector3(*x, *y, *z));
    } else if (cmd == "text") {
        std::string text;
        // Joins the words with single spaces, so "text a   b" enters "a b".
        for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        Input::AddText(text);
    } else if (cmd == "quit") {
        Loop::Quit();
    } else {
        return error = "unknown command '" + cmd + "'", false;
    }
    return true;
}
} // namespace

// Parses into a local list and replaces the current script only when every line was read, so a
// failed load leaves the earlier script and its position untouched.
bool Script::Load(std::string_view text, std::string& error) {
    ScriptState& s = S();
    std::vector<Command> commands;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A '#' cuts the line wherever it stands, also within the words of a text command.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto words = Split(line);
        if (words.empty()) continue;
        auto t = InvariantText::ParseDouble(words[0]);
        if (!t || words.size() < 2) {
            error = "script line " + std::to_string(lineNo) + ": expected '<seconds> <command> ...'";
            return false;
        }
        Command c;
        c.time = *t;
        c.line = lineNo;
        c.words.assign(words.begin() + 1, words.end());
        commands.push_back(std::move(c));
    }
    // The sort must be stable so that commands with equal times keep their file order: lines at 2,
    // 1 and 2 seconds run as second, first, third.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.time < b.time; });
    s.commands = std::move(commands);
    s.next = 0;
    return true;
}

bool Script::LoadFile(const std::string& path, std::string& error) {
    // A script path is the caller's, relative to the working folder, not a game file.
    std::ifstream in(path, std::ios::binary);
    std::optional<std::string> text;
    if (in) text = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!text) {
        error = "cannot read script " + path;
        return false;
    }
    return Load(*text, error);
}

void Script::ApplyDue(double now) {
    ScriptState& s = S();
    // Earlier taps end before new commands apply, so a key tapped again in this frame is released
    // first and then ends up pressed.
    for (const auto& k : s.releaseKeys) Input::SetKey(k, false);
    for (const auto& b : s.releaseButtons) Input::SetButton(b, false);
    s.releaseKeys.clear();
    s.releaseButtons.clear();
    // The small slack absorbs rounding in the summed frame time: at 0.2999999999 a command due at
    // 0.3 still runs in this frame instead of the next. Several due commands all run in one call.
    while (s.next < s.commands.size() && s.commands[s.next].time <= now + 1e-9) {
        const Command& c = s.commands[s.next++];
        std::string error;
        bool ok;
        // Registered handlers are looked up first, so one can replace a built-in command of the
        // same name. Handlers get the arguments without the name.
        auto it = s.handlers.find(c.words[0]);
        if (it != s.handlers.end()) ok = it->second(std::vector<std::string>(c.words.begin() + 1, c.words.end()), error);
        else ok = Builtin(c, error);
        if (Trace::On("script")) {
            std::string all;
            for (const auto& w : c.words) all += (all.empty() ? "" : " ") + w;
            Trace::Print("script", all + (ok ? "" : " -> " + error));
        }
        if (!ok) Log::Warning("script line " + std::to_string(c.line) + ": " + error);
    }
}

// Also true when no script is loaded. The release of a last tap may still be waiting for the next
// ApplyDue.
bool Script::Finished() { return S().next >= S().commands.size(); }

// Registered commands and the frame hook remain, so another script can be loaded without a new
// Install.
void Script::Clear() {
    ScriptState& s = S();
    s.commands.clear();
    s.next = 0;
    s.releaseKeys.clear();
    s.releaseButtons.clear();
}

void Script::RegisterCommand(std::string name, Handler handler) { S().handlers[std::move(name)] = std::move(handler); }

void Script::Install() {
    ScriptState& s = S();
    // A repeated call must not add a second hook.
    if (s.hook) return;
    // Commands apply before the frame's updates, at the frame's unscaled time.
    s.hook = Loop::AddFrameStartHook([] { ApplyDue(Time::unscaledTime); });
}

} // namespace engine
