// Which terrain textures count as downloaded, and the one-a-run download.
#include "tests/common/SceneFixture.h"

#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/RunOptions.h"
#include "flow/TerrainTextures.h"

#include <algorithm>
#include <string>
#include <vector>

using flow::TerrainTextureDownload;

namespace {

// Each test lays out texture files in a temporary folder, runs the download against a canned
// answer, and then looks at the files, the requested urls and the log.
class TerrainTextures : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Files::SetPersistentDataPath(dir.path());
        // A plain component is enough, since the download only needs something to run its
        // coroutine on.
        owner = engine::GameObject::Create("Owner")->AddComponent<engine::Component>();
    }
    void TearDown() override {
        // The offline test sets this static; left on, it would keep later tests from downloading.
        engine::RunOptions::offline = false;
        SceneFixture::TearDown();
    }
    // The content is filler, as only the size decides whether a texture counts.
    static void WriteBytes(const std::string& file, size_t size) {
        ASSERT_TRUE(engine::Files::WriteAtomic(file, std::string(size, 'x')));
    }
    /// Every texture in place but the ones named.
    static void AllPresentBut(const std::vector<std::string>& missing) {
        // Files named as missing are skipped, not deleted, so one written earlier in the same test
        // stays in place.
        for (int level = flow::kFirstTexturedLevel; level <= flow::kLastTexturedLevel; ++level)
            for (int tile = 0; tile < flow::kTerrainTilesPerLevel; ++tile) {
                std::string f = flow::TerrainTextureFile(level, tile);
                if (std::find(missing.begin(), missing.end(), f) == missing.end()) WriteBytes(f, 600000);
            }
    }
    bool Logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    /// Runs the download with a fetch that answers at once.
    void RunDownload(std::string body, int code, bool* allPresent = nullptr) {
        auto fetch = [this, body, code](const std::string& url, std::function<void(const platform::HttpResult&)> done) {
            urls.push_back(url);
            platform::HttpResult r;
            r.Status = code;
            r.Body = body;
            // For any status but 200 the body doubles as the error text, which is how the failure
            // test gets its message into the log.
            if (code != 200) r.Error = body;
            done(r);
        };
        owner->StartCoroutine(TerrainTextureDownload::Run(fetch, allPresent));
        StepFrames(3);
    }

    testing_support::TempDir dir;
    engine::Component* owner = nullptr;
    std::vector<std::string> urls;
};

} // namespace

// A file of exactly the threshold is used by the level, so it must not be fetched again.
TEST_F(TerrainTextures, ThresholdDecidesForTheDownloadToo) {
    struct Case {
        size_t bytes;
        bool present;
    };
    // The limit is 512000 bytes and belongs to the present side: 511999 is still missing, and an
    // empty file does not count although it exists.
    for (Case c : {Case{0, false}, Case{511999, false}, Case{512000, true}, Case{512001, true}}) {
        AllPresentBut({"Lv3-2.dat"});
        WriteBytes("Lv3-2.dat", c.bytes);
        EXPECT_EQ(flow::TerrainTexturePresent("Lv3-2.dat"), c.present) << c.bytes;
        // Every other texture is in place, so the search names this one or finds nothing.
        EXPECT_EQ(flow::FirstMissingTerrainTexture(), c.present ? std::nullopt : std::optional<std::string>("Lv3-2.dat"))
            << c.bytes;
    }
}

TEST_F(TerrainTextures, FetchesTheFirstMissingOneAndStoresIt) {
    // Two are missing, and the lower level comes first: Lv2-3 is fetched while Lv4-0 waits for
    // another run.
    AllPresentBut({"Lv2-3.dat", "Lv4-0.dat"});
    // 520000 bytes is above the limit, so the stored file counts as present afterwards.
    RunDownload(std::string(520000, 'j'), 200);
    ASSERT_EQ(urls.size(), 1u) << "one texture a run";
    // The server's name ends in .jpg, the stored file's in .dat.
    EXPECT_NE(urls[0].find("/files/Textures/Lv2-3.jpg?p="), std::string::npos) << urls[0];
    EXPECT_TRUE(flow::TerrainTexturePresent("Lv2-3.dat"));
    EXPECT_TRUE(Logged("Texture Downloaded: Lv2-3.dat"));
}

TEST_F(TerrainTextures, FailedFetchLogsTheFailureAndStoresNothing) {
    AllPresentBut({"Lv5-1.dat"});
    RunDownload("connection refused", 0);
    EXPECT_TRUE(Logged("KTV## Unable to Download Texture Lv5-1.dat : connection refused"));
    EXPECT_FALSE(engine::Files::Exists("Lv5-1.dat"));
    EXPECT_FALSE(Logged("Texture Downloaded"));
}

TEST_F(TerrainTextures, OfflineRunStartsNoDownload) {
    // No texture is in place here, so only the offline flag can be what holds the download back.
    engine::RunOptions::offline = true;
    RunDownload("", 0);
    EXPECT_TRUE(urls.empty());
    EXPECT_FALSE(Logged("Start Download Texture"));
}

TEST_F(TerrainTextures, NothingToFetchSaysSo) {
    AllPresentBut({});
    // Starts as false, so a true at the end must have been written by the run.
    bool allPresent = false;
    RunDownload("", 200, &allPresent);
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(allPresent);
}
