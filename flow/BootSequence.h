#pragma once
// The boot's own steps once the common database is in: the version gate, the
// profile (loaded or repaired, then announced to the server), and the
// finishing step that puts the profile in place and picks the first scene.
#include "flow/LoadRequest.h"

#include <optional>

class GameClient;
class GameManager;

class BootSequence {
public:
    /// Career mission 15 from check point 0: where a new player starts.
    static LoadRequest TutorialLoad() { return LoadRequest::Story(15, 0); }
    /// A load the run asked for on its command line: the boot goes there instead of the hangar.
    static inline std::optional<LoadRequest> RequestedLoad;
    /// An online operation the run asked for on its command line: the boot goes to the hangar
    /// (never the tutorial) and opens the match search for it there, once.
    static inline std::optional<int> RequestedOnline;

    /// The version gate and the profile; false when the app is too old to start.
    static bool Start(GameManager& gm);
    /// Clean name, top bar, tags, the device fingerprint and the league at start.
    static void Finish(GameManager& gm);
    /// Whether the player goes into the tutorial rather than the hangar.
    static bool TutorialDue(const GameClient& client);
};
