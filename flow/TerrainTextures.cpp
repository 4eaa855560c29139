/*
 * Names the terrain texture files, decides which of them count as present and downloads the first
 * that does not. Run takes that file, builds its address, hands it to the given Fetch and waits
 * while the reply callback stores the body. No progress is kept in memory: the files on disk are
 * the record, so a failed download is simply chosen again by a later call.
 */
#include "flow/TerrainTextures.h"

#include "core/VeltraDebug.h"
#include "engine/Files.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/RunOptions.h"
#include "net/ServerManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace flow {

using engine::Arg;
using engine::Format;

std::string TerrainTextureFile(int level, int tile) {
    return Format("Lv{0}-{1}.dat", {Arg(level), Arg(tile)});
}

bool TerrainTexturePresent(const std::string& file) {
    auto size = engine::Files::Size(file);
    // A missing file has no size and gives false. The limit itself counts: 512000 bytes is
    // present, 511999 is not.
    return size && *size >= kTerrainTextureMinBytes;
}

std::optional<std::string> FirstMissingTerrainTexture() {
    // Checks up to 16 files, from Lv2-0.dat to Lv5-3.dat, and stops at the first gap.
    for (int level = kFirstTexturedLevel; level <= kLastTexturedLevel; ++level)
        for (int tile = 0; tile < kTerrainTilesPerLevel; ++tile) {
            std::string file = TerrainTextureFile(level, tile);
            if (!TerrainTexturePresent(file)) return file;
        }
    return std::nullopt;
}

std::string TerrainTextureUrl(const std::string& file) {
    std::string project = ServerManager::ProjectName;
    // Lowers a local copy, so ProjectName keeps its case. The unsigned char parameter matters
    // because tolower is undefined for negative values.
    std::transform(project.begin(), project.end(), project.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Cuts the last four characters, so "Lv2-0.dat" becomes "Lv2-0.jpg"; the name must end in a
    // three-letter extension.
    const std::string jpg = file.substr(0, file.size() - 4) + ".jpg";
    return Format("{0}/api/{1}/files/Textures/{2}?p={3}",
                  {Arg(ServerManager::ServerBase()), Arg(project), Arg(jpg), Arg(ServerManager::PortNo)});
}

TerrainTextureDownload::Fetch TerrainTextureDownload::ServerFetch() {
    return [](const std::string& url, std::function<void(const platform::HttpResult&)> done) {
        // The callback is called even without a transport, because Run waits until it has been.
        if (!ServerManager::Me) {
            platform::HttpResult none;
            none.Error = "no server transport";
            done(none);
            return;
        }
        ServerManager::SendGET(url, std::move(done));
    };
}

engine::Routine TerrainTextureDownload::Run(Fetch fetch, bool* allPresent) {
    // No game server to ask: the next run with one fetches it.
    if (engine::RunOptions::offline || !fetch) co_return;
    std::optional<std::string> missing = FirstMissingTerrainTexture();
    if (!missing) {
        // The one place the flag is set. An offline run or a download leaves it untouched, even if
        // that download brings the last file, so the caller must initialise it.
        if (allPresent) *allPresent = true;
        co_return;
    }
    const std::string file = *missing;
    const std::string url = TerrainTextureUrl(file);
    engine::Log::Info("Start Download Texture: " + url);
    // The reply may come after this routine has been stopped: share the flag.
    auto done = std::make_shared<bool>(false);
    // Holds its own copies of the flag pointer and the name, nothing from the routine's frame. The
    // flag is raised before the result is examined, so a failed exchange or write also ends the
    // wait.
    fetch(url, [done, file](const platform::HttpResult& r) {
        *done = true;
        if (!r.Ok()) {
            VeltraDebug::UnableTo("Download Texture " + file, r.Error);
            return;
        }
        std::string error;
        if (!engine::Files::WriteAtomic(file, r.Body, &error)) {
            VeltraDebug::UnableTo("Store Texture " + file, error);
            return;
        }
        engine::Log::Info("Texture Downloaded: " + file);
    });
    auto arrived = engine::WaitUntil([done] { return *done; });
    co_await arrived;
}

} // namespace flow
