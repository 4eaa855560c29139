#pragma once
// Timed input for test runs (`--script FILE`). One command a line:
//   <seconds> <command> [args...]      ('#' starts a comment)
// Commands: key NAME (tap), keydown NAME, keyup NAME, button NAME (tap),
// buttondown NAME, buttonup NAME, axis NAME VALUE, touch ID X Y began|moved|ended,
// tilt X Y Z, text UTF8..., quit; and those registered by other modules
// (the interface adds click/press/release/type PATH ...).
// Times are unscaled seconds since the start, so pauses do not hold a script up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Script {
public:
    using Handler = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

    /// Parses a script; false with an error naming the line when a line cannot be read.
    static bool Load(std::string_view text, std::string& error);
    static bool LoadFile(const std::string& path, std::string& error);
    /// Applies every command that is due; called at the start of each frame.
    static void ApplyDue(double now);
    static bool Finished();
    static void Clear();
    static void RegisterCommand(std::string name, Handler handler);
    /// Installs ApplyDue as a frame-start hook of the loop.
    static void Install();
};

} // namespace engine
