/*
 * Turns the arguments into an Options value in one pass from left to right, checking numbers and
 * KEY=VALUE forms as they are read and stopping at the first error. What is not given keeps the
 * struct's default, and an empty optional tells start-up that the option was absent. Rules that
 * tie options together are checked after the pass, so they hold in whatever order the options
 * came. The usage text stands apart from the parser and has to change with it.
 */
#include "app/game/Options.h"

#include "engine/InvariantText.h"

namespace app {

// The text is a literal, so the pointer stays valid and is not to be freed. It repeats defaults
// from Options.h and limits from the parser, such as 1280 x 720 and 1..7 bots.
const char* Usage() {
    return "usage: airfight [options]\n"
           "  --headless            run with no window (fixed 1/60 s frames)\n"
           "  --root DIR            persistent data folder (settings, caches, profile)\n"
           "  --data DIR            built-in data folder (default: the game's data/)\n"
           "  --seed N              seed of the game's random source\n"
           "  --set Object.Field=V  override a value the scene sets (repeatable)\n"
           "  --prefs KEY=VALUE     put a stored setting before start (repeatable;\n"
           "                        i:KEY=5 int, f:KEY=0.5 float, s:KEY=… text;\n"
           "                        without a prefix whole numbers are ints)\n"
           "  --tag KEY=VALUE       set an analytics tag at start-up (repeatable; whole numbers are ints)\n"
           "  --offline             no game server\n"
           "  --script FILE         timed input (see engine/Script.h)\n"
           "  --trace CATS          trace categories, comma-separated, or all\n"
           "  --until CONDITION     stop when KEY=VALUE (or KEY) holds, e.g. section=Home\n"
           "  --max-seconds N       stop after N seconds of unscaled time\n"
           "  --dump-ui             print the visible interface tree at the end\n"
           "  --dump-profile        print the player profile at the end\n"
           "  --scene NAME          start in this scene instead of the first one\n"
           "  --load TEXT           from the boot straight to the load screen with this text:\n"
           "                        1#3 endless mission 3, 0#15#0 the tutorial, 2#1 team battle on scene 1\n"
           "  --autopilot           the player's fighter flies and fights on its own (whole missions headless)\n"
           "  --screenshot FILE     write the frame at --at seconds of game time as a PNG, then quit\n"
           "                        (works with no display: SDL_VIDEODRIVER=offscreen)\n"
           "  --at SECONDS          game time of the screenshot (default 3)\n"
           "  --width N, --height N window size in pixels (default 1280 x 720)\n"
           "  --fullscreen          start in full screen (F11 or Alt+Enter toggles)\n"
           "  --no-vsync            no vsync (frames are still capped at the target rate)\n"
           "  --fps N               the window's frame-rate cap (default: the game's 60; 0: the display's refresh)\n"
           "  --online OP           search an online match at boot (2 team battle, 3 deathmatch, 4 naval\n"
           "                        battle); headless runs then keep real time (see --pace)\n"
           "  --pace X              headless frames run X times faster than real time (1: real time)\n"
           "  --bots N              matches without the network: N generated bots (1..7) join the player\n"
           "  --bots-file FILE      matches without the network: the participants are the records of FILE,\n"
           "                        each {'id':…,'name':…,'team':…,…} followed by '#'; the record with id\n"
           "                        'self' places the player, a bot without a name is filled at random\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Counts by index because value() below moves `i` past the argument it takes.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string inlineValue;
        bool hasInline = false;
        if (a.rfind("--", 0) == 0) {
            // Splits at the first '=' only, so the value may hold more of them:
            // "--set=Light.Range=5" gives `a` "--set" and inlineValue "Light.Range=5". In the form
            // "--set Light.Range=5" the second argument is taken by value() and is not split here.
            if (size_t eq = a.find('='); eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
        }
        // Gives the inline part if there was an '=', otherwise consumes the next argument, so call
        // it once per option: a second call could swallow another argument. "--root=" yields an
        // empty string, not the next argument. A leading dash does not matter, so "--at -1" gets
        // as far as the range check. With nothing left it fills `error` itself, and callers just
        // return nullopt.
        auto value = [&]() -> std::optional<std::string> {
            if (hasInline) return inlineValue;
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--dump-ui") o.dumpUi = true;
        else if (a == "--dump-profile") o.dumpProfile = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--no-vsync") o.vsync = false;
        else if (a == "--fps") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = engine::InvariantText::ParseInt(*v);
            // 0 is accepted and still counts as given, because an optional holding 0 is not empty;
            // start-up then passes it on to the window.
            if (!n || *n < 0 || *n > 1000) {
                error = "--fps needs a whole number of frames a second (0..1000)";
                return std::nullopt;
            }
            o.fps = static_cast<int>(*n);
        }
        else if (a == "--online" || a == "--pace") {
            auto v = value();
            if (!v) return std::nullopt;
            if (a == "--online") {
                auto n = engine::InvariantText::ParseInt(*v);
                if (!n || *n < 2 || *n > 4) {
                    error = "--online needs an online operation: 2 team battle, 3 deathmatch, 4 naval battle";
                    return std::nullopt;
                }
                o.online = static_cast<int>(*n);
            } else {
                auto x = engine::InvariantText::ParseDouble(*v);
                // Written as a negated range so that NaN, which fails both comparisons, is refused
                // too. Headless pacing divides by this factor, so zero must not get through.
                if (!x || !(*x >= 0.1 && *x <= 100)) {
                    error = "--pace needs a factor of real time from 0.1 to 100";
                    return std::nullopt;
                }
                o.pace = *x;
            }
        }
        else if (a == "--bots") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = engine::InvariantText::ParseInt(*v);
            if (!n || *n < 1 || *n > 7) {
                error = "--bots needs a whole number of bots (1..7: a match holds at most 8 participants)";
                return std::nullopt;
            }
            o.bots = static_cast<int>(*n);
        } else if (a == "--bots-file") {
            auto v = value();
            if (!v) return std::nullopt;
            o.botsFile = *v;
        }
        else if (a == "--screenshot" || a == "--at" || a == "--width" || a == "--height") {
            auto v = value();
            if (!v) return std::nullopt;
            if (a == "--screenshot") {
                o.screenshot = *v;
            } else if (a == "--at") {
                auto n = engine::InvariantText::ParseDouble(*v);
                if (!n || *n < 0) {
                    error = "--at needs a number of seconds >= 0";
                    return std::nullopt;
                }
                o.screenshotAt = *n;
            } else {
                auto n = engine::InvariantText::ParseInt(*v);
                // The limits are tested before narrowing to int; the option's name then picks
                // which of the two fields is written.
                if (!n || *n < 16 || *n > 16384) {
                    error = a + " needs a whole number of pixels (16..16384)";
                    return std::nullopt;
                }
                (a == "--width" ? o.width : o.height) = static_cast<int>(*n);
            }
        }
        else if (a == "--root" || a == "--data" || a == "--script" || a == "--trace" || a == "--until" ||
                 a == "--scene" || a == "--load" || a == "--set" || a == "--prefs" || a == "--tag" || a == "--seed" || a == "--max-seconds") {
            // One read serves the whole group. Repeating an option that holds a single value keeps
            // the last one, while --set, --prefs and --tag append, and --trace joins with commas:
            // "--trace time --trace sandbox" gives "time,sandbox".
            auto v = value();
            if (!v) return std::nullopt;
            if (a == "--root") o.root = *v;
            else if (a == "--data") o.data = *v;
            else if (a == "--script") o.script = *v;
            else if (a == "--trace") o.trace += (o.trace.empty() ? "" : ",") + *v;
            else if (a == "--until") o.until = *v;
            else if (a == "--scene") o.scene = *v;
            else if (a == "--load") o.load = *v;
            else if (a == "--set") {
                if (v->find('=') == std::string::npos || v->find('.') == std::string::npos) {
                    error = "--set needs Object.Field=value, not '" + *v + "'";
                    return std::nullopt;
                }
                o.sets.push_back(*v);
            } else if (a == "--prefs") {
                // ApplyPrefs later cuts the text at its first '=' without testing that there is
                // one, so it relies on this check.
                if (v->find('=') == std::string::npos) {
                    error = "--prefs needs KEY=VALUE, not '" + *v + "'";
                    return std::nullopt;
                }
                o.prefs.push_back(*v);
            } else if (a == "--tag") {
                if (v->find('=') == std::string::npos) {
                    error = "--tag needs KEY=VALUE, not '" + *v + "'";
                    return std::nullopt;
                }
                o.tags.push_back(*v);
            } else if (a == "--seed") {
                auto n = engine::InvariantText::ParseInt64(*v);
                // A negative number is refused before the cast, which would wrap -1 to the largest
                // unsigned value.
                if (!n || *n < 0) {
                    error = "--seed needs a whole number >= 0";
                    return std::nullopt;
                }
                o.seed = static_cast<unsigned long long>(*n);
            } else if (a == "--max-seconds") {
                auto n = engine::InvariantText::ParseDouble(*v);
                if (!n || *n <= 0) {
                    error = "--max-seconds needs a number > 0";
                    return std::nullopt;
                }
                o.maxSeconds = *n;
            }
        } else {
            // Quotes args[i] rather than `a`, so the message shows any "=value" part as typed. No
            // value was read on this path, so `i` still points at the option.
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
    }
    // Tests whether the options were given, not what they hold. After the loop, "--bots 3 --online
    // 2" is refused just like "--online 2 --bots 3".
    if (o.online && (o.bots || o.botsFile || o.load)) {
        error = "--online plays a match of the match server; it goes with neither --bots, --bots-file nor --load";
        return std::nullopt;
    }
    // Start-up looks at --bots first and would pass over the file, so the pair is refused here.
    if (o.bots && o.botsFile) {
        error = "--bots and --bots-file each give the match its participants; use one";
        return std::nullopt;
    }
    return o;
}

} // namespace app
