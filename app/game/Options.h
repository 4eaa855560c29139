#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<std::string> root;
    std::optional<unsigned long long> seed;
    std::vector<std::string> sets;  ///< Object.Field=value
    std::vector<std::string> prefs; ///< KEY=VALUE (i:KEY=… int, f:KEY=… float, s:KEY=… text)
    std::vector<std::string> tags;  ///< analytics tags KEY=VALUE set at start-up
    bool offline = false;
    std::optional<std::string> script;
    std::string trace;
    std::optional<std::string> until;
    std::optional<double> maxSeconds;
    bool dumpUi = false;
    bool dumpProfile = false;
    std::optional<std::string> scene;
    std::optional<std::string> data;
    std::optional<std::string> screenshot; ///< PNG written at `screenshotAt` seconds of game time
    double screenshotAt = 3.0;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Frames a second the window holds to (0: the display's refresh rate); unset, the game's target.
    std::optional<int> fps;
    /// Matches without the network: this many generated bots join the player.
    std::optional<int> bots;
    /// Matches without the network: the participants come from this file of records.
    std::optional<std::string> botsFile;
};

/// Parses argv; on failure returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

} // namespace app
