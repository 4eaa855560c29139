#pragma once
// The full-detail terrain textures that the game fetches from the server, one
// a run while the player is in the hangar, and that the levels swap in when
// they are built: "Lv{level}-{tile}.dat" in the persistent data folder.
#include "engine/Routine.h"

#include "platform/http/Http.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace flow {

/// A texture file counts, for the level that uses it and for the download that
/// would fetch it again, from this many bytes on; anything shorter is not a whole download.
inline constexpr int64_t kTerrainTextureMinBytes = 512000;
/// The levels that have downloadable textures, and the tiles of each.
inline constexpr int kFirstTexturedLevel = 2;
inline constexpr int kLastTexturedLevel = 5;
inline constexpr int kTerrainTilesPerLevel = 4;

/// "Lv{level}-{tile}.dat".
std::string TerrainTextureFile(int level, int tile);
/// Whether the file is there and long enough to count.
bool TerrainTexturePresent(const std::string& file);
/// The first file, in level then tile order, that does not count yet; none when all do.
std::optional<std::string> FirstMissingTerrainTexture();
/// The server address of a texture file (".dat" served as ".jpg").
std::string TerrainTextureUrl(const std::string& file);

/// Fetches the first missing texture and stores it; at most one a run.
class TerrainTextureDownload {
public:
    /// Hands the exchange's one result to `done`.
    using Fetch = std::function<void(const std::string& url, std::function<void(const platform::HttpResult&)> done)>;

    /// Sends through the game server's transport; unset in tests that fetch nothing.
    static Fetch ServerFetch();

    /// The download; sets `*allPresent` when there was nothing left to fetch. An
    /// offline run fetches nothing.
    static engine::Routine Run(Fetch fetch, bool* allPresent = nullptr);
};

} // namespace flow
