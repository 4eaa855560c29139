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
    /// The player's fighter flown by the AI's own flight and weapon logic.
    bool autopilot = false;
    /// Load-screen text the boot goes to instead of the hangar ("1#3", "0#15#0", "2#1").
    std::optional<std::string> load;
    std::optional<std::string> data;
    std::optional<std::string> screenshot; ///< PNG written at `screenshotAt` seconds of game time
    double screenshotAt = 3.0;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Frames a second the window holds to (0: the display's refresh rate); unset, the game's target.
    std::optional<int> fps;
    /// An online operation (2 team battle, 3 deathmatch, 4 naval battle) whose match search opens at boot.
    std::optional<int> online;
    /// Headless frames last this many times less real time than they simulate (1: real time); unset, as fast
    /// as they run. Online runs need it: the other players and the link's watch live in real time.
    std::optional<double> pace;
    /// Matches without the network: this many generated bots join the player.
    std::optional<int> bots;
    /// Matches without the network: the participants come from this file of records.
    std::optional<std::string> botsFile;
};

/// Parses argv; on failure returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

} // namespace app
