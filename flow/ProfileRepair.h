#pragma once
// The player's profile as the start step finds it in stored settings: loaded
// as it is, or, when it cannot be read, set aside with its identity and
// replaced by a fresh one.
#include <memory>

class GameClient;

struct StoredProfile {
    std::unique_ptr<GameClient> client;
    /// Whether the server already has a record for it (a readable stored id).
    bool existed = false;
    /// Whether the stored profile was unreadable and has been set aside.
    bool repaired = false;
};

class ProfileRepair {
public:
    /// Loads the stored profile, setting an unreadable one aside (never overwritten) and
    /// telling the player; the result is always a usable profile.
    static StoredProfile LoadOrRepair();
};
