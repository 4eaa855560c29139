#pragma once
// The game's sound catalogue: every sound name, what it is, and the recipe that
// makes it. RegisterSounds hands the recipes to engine::AudioClips, so game code
// asks for sounds by name and each is made the first time it is needed.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace soundgen {

/// Bumped whenever any recipe changes, so cached copies of old sounds are not used.
constexpr const char* kRecipeVersion = "2";

enum class SoundKind { Effect, Interface, Radio, Music, Jingle };

struct SoundInfo {
    const char* name;
    SoundKind kind;
    /// Plays in a loop (engine drones, music tracks).
    bool loops;
    /// What it is and how it is made, for data/sounds/README.md.
    const char* about;
};

/// Every sound, in catalogue order.
std::span<const SoundInfo> Catalogue();
const SoundInfo* Find(std::string_view name);

/// Makes the named sound; nullptr for an unknown name.
std::shared_ptr<engine::AudioClip> Make(std::string_view name);

/// Registers every recipe with engine::AudioClips. With `cache` the made sounds
/// are kept under "sounds/" in the persistent folder for later runs.
void RegisterSounds(bool cache = true);

/// The table of data/sounds/README.md, made from the catalogue.
std::string CatalogueMarkdown();

} // namespace soundgen
