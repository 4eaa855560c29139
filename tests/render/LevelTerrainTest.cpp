// The level's ground height and the swap to downloaded terrain textures.
#include "tests/common/SceneFixture.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Levels.h"
#include "flow/TerrainTextures.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Overrides.h"
#include "engine/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <string>

using namespace engine;
using flow::LevelManager;

namespace {

/// Two tiles side by side: A over x 0..100, B over x 100..200, both 100 long in z.
class LevelTerrain : public testing_support::SceneFixture {
protected:
    // The batch opened here stays open when SetUp returns. Each test can then still change the
    // level, write files or set overrides before it calls Wake.
    void SetUp() override {
        SceneFixture::SetUp();
        Texture2D::decodeImages = false;
        // The hook reads the member on each call, so a test can flip strike after the level is
        // awake and see the change at once.
        LevelManager::IsStrike = [this] { return strike; };
        World::BeginBatch();
        a = MakeTile("A", Vector3(0, 10, 0), 0.0f, 1.0f);   // rises from 0 at x=0 to 50 at x=100
        b = MakeTile("B", Vector3(100, 20, 0), 0.5f, 0.5f); // flat at 25 over its y
        GameObject* go = GameObject::Create("Level");
        lm = go->AddComponent<LevelManager>();
        lm->LevelNo = 2;
        lm->MainTerrains = {a, b};
    }
    // The hook from SetUp captures this fixture, so it is replaced with one that captures nothing
    // before the fixture goes away.
    void TearDown() override {
        LevelManager::IsStrike = [] { return false; };  // as outside a mission
        SceneFixture::TearDown();
    }
    // Builds a tile of 3 by 3 height samples, 100 wide, 50 high and 100 long. Heights are
    // fractions of 50 and are added to the tile's own y, so 0.5 on a tile at y 20 is ground at 45.
    Terrain* MakeTile(const char* name, Vector3 pos, float left01, float right01) {
        auto data = std::make_shared<TerrainData>(3, Vector3(100, 50, 100));
        // Height changes along x only. For tile A the three columns get 0, 0.5 and 1, the same in
        // each z row.
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) data->SetHeight01(x, z, left01 + (right01 - left01) * x / 2.0f);
        for (int l = 0; l < 2; ++l) {
            auto layer = std::make_shared<TerrainLayer>();
            layer->diffuseTexture = std::make_shared<Texture2D>(8, 8);
            // The two layers get different tiling, (10, 20) and (11, 21), so a swap that mixed
            // them up or reset them would show.
            layer->tileSize = Vector2(10.0f + l, 20.0f + l);
            layer->tileOffset = Vector2(1.0f * l, 2.0f * l);
            data->terrainLayers.push_back(layer);
        }
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        return go->AddComponent<Terrain>(data);
    }
    // Ends the batch from SetUp. Textures to compare against must be fetched before this call,
    // because the swap has happened by the time it returns.
    void Wake() { World::EndBatch(); }

    bool strike = true;
    Terrain* a = nullptr;
    Terrain* b = nullptr;
    LevelManager* lm = nullptr;
};

// Makes a file with valid JPEG markers and the given picture size, but filler instead of picture
// data, so it suits only a check of the headers. The fixed parts take 27 bytes; a smaller total
// still gives 27.
std::vector<uint8_t> JpegOfSize(size_t total, int width, int height) {
    std::vector<uint8_t> j = {0xFF, 0xD8};
    auto seg = [&](uint8_t marker, const std::vector<uint8_t>& payload) {
        // The stored length counts its own two bytes and goes high byte first: a payload of 9 is
        // written as 0x00, 0x0B.
        j.insert(j.end(), {0xFF, marker, static_cast<uint8_t>((payload.size() + 2) >> 8), static_cast<uint8_t>((payload.size() + 2) & 0xFF)});
        j.insert(j.end(), payload.begin(), payload.end());
    };
    // Height comes before width in a frame header, each as two bytes: 2048 is 0x08, 0x00.
    seg(0xC0, {8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(width >> 8),
               static_cast<uint8_t>(width & 0xFF), 1, 1, 0x11, 0});
    // Scan data fills the file up to its size, ending with EOI.
    j.insert(j.end(), {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 63, 0});
    while (j.size() + 2 < total) j.push_back(0x55);
    // The fill loop stopped two bytes short to leave room for this marker. For a total of 512000
    // it ends at 511998.
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

// A failed assertion leaves only this helper, and the calling test runs on. The callers point the
// data path at their temporary directory first.
void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(Files::WriteAtomic(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

} // namespace

// The y of the point asked about plays no part: 999 still gives 10. The far edges belong to the
// tile, so x = 200 and z = 100 still find ground, at 0.5 * 50 + 20 = 45.
TEST_F(LevelTerrain, TerrainYAtTileCorners) {
    Wake();
    EXPECT_FLOAT_EQ(lm->TerrainY(Vector3(0, 999, 0)), 10.0f);
    EXPECT_FLOAT_EQ(lm->TerrainY(Vector3(0, 0, 100)), 10.0f);
    EXPECT_FLOAT_EQ(lm->TerrainY(Vector3(200, 0, 0)), 45.0f);
    EXPECT_FLOAT_EQ(lm->TerrainY(Vector3(200, 0, 100)), 45.0f);
    // Bilinear between samples: a quarter of the way across tile A.
    EXPECT_NEAR(lm->TerrainY(Vector3(25, 0, 37)), 10.0f + 12.5f, 1e-4f);
}

TEST_F(LevelTerrain, SharedEdgeTakesTheFirstTile) {
    Wake();
    // x = 100 is tile A's right edge (50 + 10) and tile B's left edge (25 + 20).
    EXPECT_FLOAT_EQ(lm->TerrainY(Vector3(100, 0, 50)), 60.0f);
    // With the list turned round the same point gives the other height, so list order decides and
    // not position.
    lm->MainTerrains = {b, a};
    EXPECT_FLOAT_EQ(lm->TerrainY(Vector3(100, 0, 50)), 45.0f);
}

// A point just past an edge gets 0, not the height of the nearest edge.
TEST_F(LevelTerrain, OutsideTheTilesIsZero) {
    Wake();
    EXPECT_EQ(lm->TerrainY(Vector3(-0.01f, 0, 50)), 0.0f);
    EXPECT_EQ(lm->TerrainY(Vector3(200.01f, 0, 50)), 0.0f);
    EXPECT_EQ(lm->TerrainY(Vector3(50, 0, 100.5f)), 0.0f);
}

TEST_F(LevelTerrain, TheGameModeDecidesByDefault) {
    Wake();
    LevelManager::IsStrike = [] { return GameManager::GameMode == GameMODE::Strike; };
    // Ground at this point is 0.5 * 50 + 10 = 35, so a 0 can come only from the mode. The opening
    // phase does not count as Strike.
    GameManager::GameMode = GameMODE::StrikeBegining;
    EXPECT_EQ(lm->TerrainY(Vector3(50, 0, 50)), 0.0f);
    GameManager::GameMode = GameMODE::Strike;
    EXPECT_GT(lm->TerrainY(Vector3(50, 0, 50)), 0.0f);
    // The mode is static and would otherwise stay at Strike for the tests that follow.
    GameManager::GameMode = GameMODE::Hangar;
}

TEST_F(LevelTerrain, OutsideStrikeIsZero) {
    Wake();
    strike = false;
    EXPECT_EQ(lm->TerrainY(Vector3(50, 0, 50)), 0.0f);
    strike = true;
    EXPECT_GT(lm->TerrainY(Vector3(50, 0, 50)), 0.0f);
}

// The level uses a file from the size on that the download no longer fetches again:
// one byte short is not a whole download, exactly the threshold is.
TEST_F(LevelTerrain, TextureIsUsedFromTheDownloadThresholdOn) {
    testing_support::TempDir dir;
    Files::SetPersistentDataPath(dir.path());
    // The file sizes below are written out as numbers, so a changed threshold must stop the test
    // here.
    ASSERT_EQ(flow::kTerrainTextureMinBytes, 512000);
    WriteFile("Lv2-0.dat", JpegOfSize(511999, 2048, 2048));
    WriteFile("Lv2-1.dat", JpegOfSize(512000, 2048, 2048));
    // Holding the old textures keeps them alive, so a new one cannot land at the same address and
    // pass for the old.
    TexturePtr beforeA = a->terrainData->terrainLayers[0]->diffuseTexture;
    TexturePtr beforeB = b->terrainData->terrainLayers[0]->diffuseTexture;
    Wake();
    EXPECT_EQ(a->terrainData->terrainLayers[0]->diffuseTexture, beforeA) << "511,999 bytes";
    EXPECT_NE(b->terrainData->terrainLayers[0]->diffuseTexture, beforeB) << "512,000 bytes";
    EXPECT_TRUE(std::none_of(logLines.begin(), logLines.end(), [](const std::string& l) { return l.find("Texture Downloaded: Lv2-0.dat") != std::string::npos; }));
}

TEST_F(LevelTerrain, TextureOf512001BytesReplacesEveryLayerKeepingItsTiling) {
    testing_support::TempDir dir;
    Files::SetPersistentDataPath(dir.path());
    auto bytes = JpegOfSize(512001, 2048, 2048);
    ASSERT_EQ(bytes.size(), 512001u);
    WriteFile("Lv2-1.dat", bytes);
    // No file is written for tile 0, so tile A must keep its texture while tile B changes: the
    // number after the dash is the tile's place in MainTerrains.
    TexturePtr keptA = a->terrainData->terrainLayers[0]->diffuseTexture;
    Wake();
    auto& layers = b->terrainData->terrainLayers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->diffuseTexture, layers[1]->diffuseTexture);
    EXPECT_EQ(layers[0]->diffuseTexture->width(), 2048);
    EXPECT_EQ(layers[0]->diffuseTexture->height(), 2048);
    EXPECT_EQ(layers[0]->diffuseTexture->wrapMode, TextureWrapMode::Clamp);
    EXPECT_EQ(layers[1]->tileSize, Vector2(11.0f, 21.0f));
    EXPECT_EQ(layers[1]->tileOffset, Vector2(1.0f, 2.0f));
    EXPECT_EQ(a->terrainData->terrainLayers[0]->diffuseTexture, keptA);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) { return l.find("Texture Downloaded: Lv2-1.dat") != std::string::npos; }));
}

TEST_F(LevelTerrain, BrokenDownloadKeepsTheBuiltInTexture) {
    testing_support::TempDir dir;
    Files::SetPersistentDataPath(dir.path());
    // At 600000 bytes the junk is past the size threshold, so only the check of its content can
    // turn it down.
    std::vector<uint8_t> junk(600000, 0x42);
    WriteFile("Lv2-0.dat", junk);
    TexturePtr before = a->terrainData->terrainLayers[0]->diffuseTexture;
    Wake();
    EXPECT_EQ(a->terrainData->terrainLayers[0]->diffuseTexture, before);
}

TEST_F(LevelTerrain, LevelOneNeverSwaps) {
    testing_support::TempDir dir;
    Files::SetPersistentDataPath(dir.path());
    WriteFile("Lv1-0.dat", JpegOfSize(700000, 2048, 2048));
    // The file is large enough and has valid markers, which leaves the level number as the one
    // reason not to use it.
    lm->LevelNo = 1;
    TexturePtr before = a->terrainData->terrainLayers[0]->diffuseTexture;
    Wake();
    EXPECT_EQ(a->terrainData->terrainLayers[0]->diffuseTexture, before);
}

TEST_F(LevelTerrain, WeatherComesFromTheSettingsOverride) {
    // Set before Wake, since the weather is expected to be in place once the level is awake.
    Overrides::Set("LevelManager.Weather", "Night");
    Wake();
    EXPECT_EQ(lm->Weather, flow::WeatherCondition::Night);
    EXPECT_LT(RenderSettings::ambientLight.r, 0.2f);
    // Overrides are shared state and would otherwise reach later tests.
    Overrides::Clear();
}

// Runs without the fixture, so it resets the engine itself.
TEST(LevelScenes, EveryLevelBuildsItsTilesAndManager) {
    testing_support::ResetEngine();
    Texture2D::decodeImages = false;
    for (int level : {1, 2, 3, 4, 5, 15}) {
        flow::LevelOptions o;
        o.preview = false;
        flow::LevelScene s = flow::BuildLevel(level, o);
        ASSERT_NE(s.manager, nullptr);
        EXPECT_EQ(LevelManager::Me, s.manager);
        EXPECT_EQ(s.manager->LevelNo, level);
        ASSERT_EQ(s.manager->MainTerrains.size(), 4u);
        // Tile 1 lies to the right of tile 0 and tile 2 above it. The links are checked from both
        // sides, as each tile holds its own.
        Terrain* t0 = s.manager->MainTerrains[0].Get();
        Terrain* t1 = s.manager->MainTerrains[1].Get();
        Terrain* t2 = s.manager->MainTerrains[2].Get();
        EXPECT_EQ(t1->leftNeighbor(), t0);
        EXPECT_EQ(t0->rightNeighbor(), t1);
        EXPECT_EQ(t0->topNeighbor(), t2);
        EXPECT_EQ(t2->bottomNeighbor(), t0);
        // Empties the world so the next level is built without the tiles and manager of this one.
        World::Clear();
    }
}

TEST_F(LevelTerrain, TerrainDetailFollowsTheQualityLevel) {
    auto* detail = a->gameObject()->AddComponent<flow::TerrainDetail>();
    detail->heightmapPixelError = 6.0f;
    detail->basemapDistance = 1234.0f;
    detail->draw = false;
    int saved = Screen::qualityLevel;
    // Must be set before Wake, when the detail component passes its values on to the terrain. With
    // draw off, the tree and detail distances become 0, but pixel error and basemap distance still
    // apply.
    Screen::qualityLevel = 0;
    Wake();
    EXPECT_FLOAT_EQ(a->heightmapPixelError, 9.0f); // 1.5 times at the lowest quality
    EXPECT_FLOAT_EQ(a->basemapDistance, 1234.0f);
    EXPECT_EQ(a->treeDistance, 0.0f);
    EXPECT_EQ(a->detailObjectDistance, 0.0f);
    Screen::qualityLevel = 2;
    // A second batch lets the pixel error be set after AddComponent but before the component wakes
    // and uses it.
    World::BeginBatch();
    auto* d2 = b->gameObject()->AddComponent<flow::TerrainDetail>();
    d2->heightmapPixelError = 6.0f;
    World::EndBatch();
    EXPECT_FLOAT_EQ(b->heightmapPixelError, 3.0f); // half at the highest
    EXPECT_FLOAT_EQ(b->treeDistance, 20000.0f);
    Screen::qualityLevel = saved;
}
