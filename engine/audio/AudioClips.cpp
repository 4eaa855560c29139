/*
 * Keeps sounds in one process-wide registry and serves them by name. Get looks in memory first,
 * then tries the built-in files, then the registered recipe, and stores what it finds so that
 * later calls share the same clip. When a cache folder is set, a recipe's result is also written
 * there as a WAV file and read back on later runs. The registry has no lock, so calls from
 * different threads must not overlap.
 */
#include "engine/audio/AudioClips.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {

namespace {

struct Recipe {
    std::string version;
    AudioClips::Maker make;
};

struct Registry {
    std::map<std::string, AudioClipPtr, std::less<>> loaded;
    std::map<std::string, Recipe, std::less<>> recipes;
    // Names already reported as unknown, so a sound requested every frame logs one warning until
    // Clear.
    std::set<std::string, std::less<>> warned;
    std::string cacheFolder;
};

Registry& R() {
    // Allocated once and never deleted, so code running during static destruction can still use
    // it.
    static Registry* registry = new Registry;
    return *registry;
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

AudioClipPtr FromBuiltIn(const std::string& name) {
    // OGG is tried before WAV. A file that fails to decode is logged and the loop moves on to the
    // next extension.
    for (const char* ext : {".ogg", ".wav"}) {
        const std::string relative = "sounds/" + name + ext;
        auto bytes = Files::ReadData(relative);
        if (!bytes) continue;
        std::string error;
        if (auto clip = AudioClip::FromBytes(Bytes(*bytes), name, &error)) return clip;
        Log::Warning("Audio: cannot read " + relative + ": " + error);
    }
    return nullptr;
}

// The version is part of the file name: "gun" registered with version "2" looks for "gun-2.wav"
// and leaves "gun-1.wav" unread.
std::string CachePath(const Registry& r, const std::string& name, const Recipe& recipe) {
    return r.cacheFolder + "/" + name + "-" + recipe.version + ".wav";
}

AudioClipPtr FromRecipe(Registry& r, const std::string& name, const Recipe& recipe) {
    if (!r.cacheFolder.empty()) {
        const std::string path = CachePath(r, name, recipe);
        if (auto bytes = Files::ReadBytes(path)) {
            if (auto clip = AudioClip::FromWav(*bytes, name)) return clip;
            Log::Warning("Audio: cached sound " + path + " is damaged; making it again");
        }
    }
    std::shared_ptr<AudioClip> clip = recipe.make ? recipe.make() : nullptr;
    if (!clip) return nullptr;
    clip->name = name;
    if (!r.cacheFolder.empty()) {
        // The file holds 16-bit samples while the clip returned now keeps the maker's floats, so
        // later runs can differ from this one by rounding. A failed write is logged and the clip
        // is still returned.
        const std::vector<uint8_t> wav = clip->ToWav(WavFormat::Pcm16);
        std::string error;
        const std::string path = CachePath(r, name, recipe);
        if (!Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()), &error))
            Log::Warning("Audio: cannot keep " + path + ": " + error);
    }
    return clip;
}

} // namespace

void AudioClips::Register(std::string name, std::string version, Maker make) {
    Registry& r = R();
    // Without this, Get would go on serving the clip made by the earlier recipe. It must come
    // before the name is moved from.
    r.loaded.erase(name);
    r.recipes[std::move(name)] = Recipe{std::move(version), std::move(make)};
}

void AudioClips::Add(AudioClipPtr clip) {
    if (!clip) return;
    R().loaded[clip->name] = std::move(clip);
}

AudioClipPtr AudioClips::Get(std::string_view name) {
    Registry& r = R();
    if (auto it = r.loaded.find(name); it != r.loaded.end()) return it->second;
    const std::string key(name);
    AudioClipPtr clip = FromBuiltIn(key);
    if (!clip)
        if (auto it = r.recipes.find(name); it != r.recipes.end()) clip = FromRecipe(r, key, it->second);
    if (!clip) {
        if (r.warned.insert(key).second) Log::Warning("Audio: no sound named \"" + key + "\"");
        // A miss is not remembered, so the next Get searches the files and recipes again.
        return nullptr;
    }
    r.loaded[key] = clip;
    return clip;
}

bool AudioClips::Has(std::string_view name) {
    Registry& r = R();
    if (r.loaded.count(name) || r.recipes.count(name)) return true;
    const std::string key(name);
    return Files::ReadData("sounds/" + key + ".ogg").has_value() || Files::ReadData("sounds/" + key + ".wav").has_value();
}

std::vector<std::string> AudioClips::Names() {
    Registry& r = R();
    std::set<std::string> names;
    for (const auto& [name, clip] : r.loaded) names.insert(name);
    for (const auto& [name, recipe] : r.recipes) names.insert(name);
    return {names.begin(), names.end()};
}

void AudioClips::Preload(const std::vector<std::string>& names) {
    for (const std::string& name : names) Get(name);
}

void AudioClips::Unload(std::string_view name) {
    Registry& r = R();
    if (auto it = r.loaded.find(name); it != r.loaded.end()) r.loaded.erase(it);
}

void AudioClips::SetCacheFolder(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    R().cacheFolder = std::move(folder);
}

const std::string& AudioClips::cacheFolder() { return R().cacheFolder; }

void AudioClips::Clear() {
    Registry& r = R();
    r.loaded.clear();
    r.recipes.clear();
    r.warned.clear();
    r.cacheFolder.clear();
}

} // namespace engine
