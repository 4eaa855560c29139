#pragma once
// Options of this run that game code may consult (set once by the executable
// from its command line), and hooks that run when the run ends.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class RunOptions {
public:
    static inline bool headless = false;
    /// No game server: requests fail at once, as with no network.
    static inline bool offline = false;
    static inline bool dumpUi = false;
    static inline bool dumpProfile = false;
    static inline unsigned long long seed = 1;
    static inline std::string startScene;
    /// Analytics tags to set once the tag store has loaded ("KEY=VALUE").
    static inline std::vector<std::string> tags;

    /// Runs `hook` when the run ends, before objects are destroyed (dumps, summaries).
    static int AddExitHook(std::function<void()> hook);
    static void RunExitHooks();
};

} // namespace engine
