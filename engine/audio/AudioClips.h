#pragma once
// Sounds by name ("gun", "lock_beep", "music_hangar"; data/sounds/README.md
// lists them). A name is served, in this order, by a clip already in memory,
// by a file "sounds/<name>.ogg" or "sounds/<name>.wav" in the built-in data
// folder, or by the code that makes it (registered with Register), whose result
// is kept in the persistent folder so later runs read it instead of making it
// again.
#include "engine/audio/AudioClip.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClips {
public:
    using Maker = std::function<std::shared_ptr<AudioClip>()>;

    /// Registers code that makes the sound `name`. `version` names the recipe:
    /// a cached copy made by another version is not used.
    static void Register(std::string name, std::string version, Maker make);
    /// Puts a ready clip under its name (replaces any clip of that name in memory).
    static void Add(AudioClipPtr clip);

    /// The clip, loaded or made on first use; nullptr (logged once) for an unknown name.
    static AudioClipPtr Get(std::string_view name);
    /// Whether Get can serve the name (registered, in memory or a built-in file).
    static bool Has(std::string_view name);
    /// Every registered or added name, sorted.
    static std::vector<std::string> Names();

    /// Loads or makes the named clips now (during a load screen rather than mid-fight).
    static void Preload(const std::vector<std::string>& names);
    /// Drops the clip from memory; voices playing it keep it until they end.
    static void Unload(std::string_view name);

    /// Folder under the persistent folder for made sounds; empty turns caching off (the default).
    static void SetCacheFolder(std::string folder);
    static const std::string& cacheFolder();

    /// Forgets everything (tests).
    static void Clear();
};

} // namespace engine
